#include "WalkFixture.h"
#include "WindowChecks.h"

#include "core/tables/Tables.h"
#include "documents/engine/DocumentHeader.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "purchasing/invoicewindow/frmFactureFour.h"
#include "shell/menus/MenuTree.h"

#include <QScreen>

#include <algorithm>

#include <QLineEdit>
#include <QMenuBar>
#include <QTableWidget>
#include <iostream>

namespace {

const char* actionName(menus::Action a)
{
    switch (a) {
    case menus::Action::List:
        return "list";
    case menus::Action::Window:
        return "window";
    default:
        return "entry";
    }
}

// Keys a window answers itself, without pressing the button, whose action
// shows nothing as the walk leaves the window: no job site loaded yet, the
// default rate already in place, the folder chooser answered by nobody.
const char* const kSilentKeys[] = {
    "frmSuiviConso: \"&Valider;F2\"",       "frmSuiviConso: \"C&ommandes;F6\"",
    "frmSuiviConso: \"&Récapitulatif;F7\"", "frmSuiviConso: \"&Historique;F8\"",
    "frmSuiviMO: \"&Valider;F2\"",          "frmTvaEncais: \"&Défaut;F3\"",
    "frmPrmCompta: \"&Parcourir;F4\"",
    // The export definition named 1 is saved without a word.
    "FrmExport: \"&Valider;F3\"",          "FrmExport: \"En&register;F3\"",
};

bool silentKey(const QString& fault)
{
    for (const char* k : kSilentKeys)
        if (fault.startsWith(QString::fromUtf8(k)) && fault.contains(QStringLiteral(" does nothing ")))
            return true;
    return false;
}

// Errors that are the right answer to the walk's first act, "1" typed into
// the first field, and to the keys after it.
const walk::ExpectedError kExpectedMessages[] = {
    {"n'existe pas", "no record of the demonstration bears the code 1"},
    {"ne fait référence ni à un article", "no article or work of the library bears the code 1"},
    {"Code inconnu !", "no article, family or work bears the code 1"},
};
const walk::ExpectedError kExpectedKeys[] = {
    {"frmPrmPaye: \"&Valider;F2\"", "1 is no payroll folder: \"Répertoire non valide !\""},
    {"frmDevisTransfert: \"&Valider;F2\"",
     "1 goes into the estimate field: the folder stays blank, where no import file is found and no export can go"},
    {"frmSuiviMO: \"&Complément;F6\"", "the complement needs the job site or employee code, which 1 is not"},
};

bool expectedError(const QString& key, const QStringList& shown)
{
    for (const walk::ExpectedError& e : kExpectedKeys)
        if (key == QString::fromUtf8(e.what))
            return true;
    return std::all_of(shown.begin(), shown.end(), [](const QString& text) {
        return std::any_of(std::begin(kExpectedMessages), std::end(kExpectedMessages),
                           [&](const walk::ExpectedError& e) { return text.contains(QString::fromUtf8(e.what)); });
    });
}

} // namespace

// The first start on an empty folder: the demonstration company opens with
// nothing to answer but its tip, and the estimates menu is offered.
TEST_F(WalkTest, TheFirstStartOpensTheDemonstrationCompany)
{
    EscapeAnswers answers;
    frmMenu& w = start();
    EXPECT_EQ(currentFolderName().toUpper(), QStringLiteral("SOC01"));
    EXPECT_EQ(currentCompanyName(), QStringLiteral("Société Démonstration"));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Société Démonstration"))) << w.windowTitle().toStdString();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(programEnds, 0);
}

// Every entry of every menu, taken in turn on the demonstration data as a
// new user trying the program would, and left with Esc: none may end in an
// error report, and every window it opened closes again. Each window it
// opens lies on the screen, in front of the main window (its child), and
// the keys written on its buttons, by their French names, press them.
TEST_F(WalkTest, EveryMenuEntryOpensAndClosesOnTheDemonstrationData)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    QStringList seen;
    int visited = 0;
    for (const menus::MenuEntry& e : menus::menuEntries()) {
        if (e.action != menus::Action::List && e.action != menus::Action::Window && e.action != menus::Action::EntryPoint)
            continue;
        QAction* a = w.action(e.array, e.index);
        if (!a || !a->isVisible() || !a->isEnabled())
            continue;
        ++visited;
        EscapeAnswers answers;
        ModalCloser closer;
        a->trigger();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QStringList faults;
        for (QWidget* opened : walk::openWindows(&w, w.zone))
            faults << walk::placeFaults(opened, &w) << walk::englishKeyNames(opened);
        for (const QPointer<QWidget>& opened : [&] {
                 QList<QPointer<QWidget>> all;
                 for (QWidget* o : walk::openWindows(&w, w.zone))
                     all << o;
                 return all;
             }())
            if (opened && opened->isVisible()) {
                walk::typeIntoFirstField(opened);
                if (!opened || !opened->isVisible())
                    continue;
                const auto said = [&] { return int(answers.texts.size() + closer.met.size()); };
                const auto errors = [&] { return answers.errors; };
                for (const QString& f : walk::keyFaults(opened, said, errors, expectedError))
                    if (!silentKey(f))
                        faults << f;
            }
        EXPECT_TRUE(faults.isEmpty()) << e.name().toStdString() << " (" << e.caption.toStdString()
                                      << "): " << faults.join(QLatin1Char('|')).toStdString();
        const QStringList stayed = closeAllButMain();
        EXPECT_TRUE(answers.errorReports().isEmpty())
            << e.name().toStdString() << " (" << e.caption.toStdString() << "): "
            << answers.errorReports().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(stayed.isEmpty()) << e.name().toStdString() << " left open: " << stayed.join(',').toStdString();
        ASSERT_FALSE(currentFolderName().isEmpty()) << e.name().toStdString() << " closed the company";
        seen << QStringLiteral("%1 %2 %3: %4 %5")
                    .arg(e.name(), QString::fromLatin1(actionName(e.action)), e.caption, closer.met.join(QLatin1Char(',')),
                         answers.texts.join(QLatin1Char('|')).left(160));
    }
    EXPECT_GT(visited, 50);
    EXPECT_EQ(programEnds, 0);
    if (::testing::Test::HasFailure() || qEnvironmentVariableIsSet("WALK_LOG"))
        std::cout << seen.join(QLatin1Char('\n')).toStdString() << std::endl;
}

// The windows a menu window opens from the keys its buttons show lie on the
// screen too, modal ones included.
TEST_F(WalkTest, WindowsOpenedFromAMenuWindowsKeysLieOnTheScreen)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    for (const menus::MenuEntry& e : menus::menuEntries()) {
        if (e.action != menus::Action::Window && e.action != menus::Action::EntryPoint)
            continue;
        QAction* a = w.action(e.array, e.index);
        if (!a || !a->isVisible() || !a->isEnabled())
            continue;
        EscapeAnswers answers;
        ModalCloser closer;
        QStringList faults;
        closer.onMet = [&](QWidget* modal) {
            for (const QString& f : walk::placeFaults(modal))
                faults << QStringLiteral("modal ") + f;
        };
        a->trigger();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QList<QPointer<QWidget>> opened;
        for (QWidget* o : walk::openWindows(&w, w.zone))
            opened << o;
        for (const QPointer<QWidget>& o : opened)
            if (o && o->isVisible()) {
                if (qEnvironmentVariableIsSet("WALK_LOG"))
                    std::cout << e.name().toStdString() << " " << walk::windowName(o).toStdString() << std::endl;
                faults << walk::openedWindowFaults(o);
            }
        if (qEnvironmentVariableIsSet("WALK_LOG"))
            std::cout << "  met " << closer.met.join(QLatin1Char(',')).toStdString() << std::endl;
        EXPECT_TRUE(faults.isEmpty()) << e.name().toStdString() << " (" << e.caption.toStdString()
                                      << "): " << faults.join(QLatin1Char('|')).toStdString();
        closeAllButMain();
        ASSERT_FALSE(currentFolderName().isEmpty()) << e.name().toStdString() << " closed the company";
    }
}

// The supplier invoice's footer, opened by F2 from a typed invoice, lies on
// the screen (it was 1267 px wide on a 1280 px screen, past its edge).
TEST_F(WalkTest, TheSupplierInvoiceFooterOpensOnTheScreen)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    QString supplier;
    QString article;
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Code FROM Fournisseur ORDER BY Code"),
                                                   dao::dbOpenSnapshot);
        // The demonstration has no supplier yet: the user made one first.
        if (rs->Eof())
            companyDatabase()->Execute(
                QStringLiteral("INSERT INTO Fournisseur (Code, Nom) VALUES ('NEGOCE', 'Négoce du Bâtiment')"));
        supplier = rs->Eof() ? QStringLiteral("NEGOCE") : rs->Fields(0).Value().toString();
        rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Code FROM ElementArt ORDER BY Code"),
                                              dao::dbOpenSnapshot);
        if (!rs->Eof())
            article = rs->Fields(0).Value().toString();
    }
    EscapeAnswers answers;
    ModalCloser closer;
    w.action(QStringLiteral("Quot"), 3)->trigger();
    QCoreApplication::processEvents();
    auto* invoice = qobject_cast<frmFactureFour*>(shownWindow("frmFactureFour"));
    ASSERT_TRUE(invoice);
    QApplication::setActiveWindow(invoice);
    const auto type = [](QWidget* into, const QString& text) {
        into->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        if (auto* line = qobject_cast<QLineEdit*>(into))
            line->selectAll();
        QTest::keyClicks(into, text);
    };
    ctl::StdSais* reference = invoice->field(InvoiceField::Reference);
    type(reference, QStringLiteral("F-2026-17"));
    QTest::keyClick(reference, Qt::Key_Tab);
    ctl::StdSais* fournisseur = invoice->field(InvoiceField::Fournisseur);
    type(fournisseur, supplier);
    QTest::keyClick(fournisseur, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QTableWidget* grid = invoice->Grille;
    const auto typeCell = [&](int column, const QString& text) {
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentCell(0, column);
        grid->editItem(grid->item(0, column));
        QCoreApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        type(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // The demonstration may have no article: a line of text and price then.
    if (!article.isEmpty()) {
        typeCell(int(purchasing::ColonneFacture::Reference), article);
    } else {
        typeCell(int(purchasing::ColonneFacture::Libelle), QStringLiteral("Sable 0/4"));
        typeCell(int(purchasing::ColonneFacture::Prix), QStringLiteral("12"));
    }
    typeCell(int(purchasing::ColonneFacture::Quantite), QStringLiteral("3"));

    // The footer waits in its own loop: it is checked and left from there.
    QStringList faults;
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* footer = shownWindow("frmPiedFacFour");
        if (!footer || seen)
            return;
        seen = true;
        faults << walk::placeFaults(footer);
        footer->close();
    });
    watch.start(20);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : invoice, Qt::Key_F2);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    watch.stop();
    EXPECT_TRUE(seen) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// The first thing a contractor tries: Quotidien > Devis > Rédaction de devis,
// the first estimate of the demonstration typed in, then F2: the body opens
// on that estimate, wholly on the screen, and nothing goes wrong on the way.
TEST_F(WalkTest, TheFirstDemonstrationEstimateOpensWithItsBody)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    QString first;
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Code FROM Devis ORDER BY Code"),
                                                   dao::dbOpenSnapshot);
        ASSERT_FALSE(rs->Eof()) << "the demonstration has estimates";
        first = rs->Fields(0).Value().toString();
    }
    EscapeAnswers answers;
    ModalCloser closer;
    w.action(QStringLiteral("QuotDev"), 0)->trigger();
    QCoreApplication::processEvents();
    auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
    ASSERT_TRUE(header);
    QApplication::setActiveWindow(header->window());
    ctl::StdSais* code = header->field(HeaderField::Code);
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, first);
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_TRUE(header->windowTitle().contains(first)) << header->windowTitle().toStdString();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : header, Qt::Key_F2);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QWidget* body = shownWindow("frmDFCorps");
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(body->window()->windowTitle().contains(first)) << body->window()->windowTitle().toStdString();
    const QRect area = body->window()->screen()->availableGeometry();
    const QRect frame = body->window()->frameGeometry();
    // CTest runs the walk on the 1280x800 and 1600x1000 screens; a smaller
    // one cannot hold the body's columns.
    if (area.width() >= 1280) {
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                      << " on " << area.width() << "x" << area.height() << " min "
                                      << body->window()->minimumWidth() << "x" << body->window()->minimumHeight();
    }
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// The editions the demonstration company delivers a layout for: their
// entries open without telling the user that no layout was defined.
TEST_F(WalkTest, EditionsWithADeliveredLayoutOpenWithoutTheNoLayoutMessage)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    const struct {
        const char* array;
        int index;
    } entries[] = {{"Quot", 5}, {"QuotCdeFou", 2}, {"Suiv", 3},      {"Suiv", 5},      {"Suiv", 9},
                   {"Suiv", 10}, {"SuivAnaMo", 0}, {"SuivAnaMo", 1}, {"UtilIntBat", 0},
                   {"FinancJour", 0}, {"FinancJour", 1}, {"FinancJour", 2},
                   {"FicCli", 1}};
    for (const auto& e : entries) {
        QAction* a = w.action(QString::fromLatin1(e.array), e.index);
        ASSERT_TRUE(a) << e.array << e.index;
        EscapeAnswers answers;
        ModalCloser closer;
        a->trigger();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        closeAllButMain();
        for (const QString& text : answers.texts)
            EXPECT_FALSE(text.contains(QStringLiteral("Aucun paramétrage"))) << e.array << e.index << ": "
                                                                             << text.toStdString();
    }
}
