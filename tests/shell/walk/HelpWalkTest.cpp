#include "WalkFixture.h"

#include "core/tables/Tables.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodyColumns.h"
#include "documents/header/frmDFEntete.h"
#include "documents/invoicechoicewindow/frmFactureCreer.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "printing/Edition.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>

// The steps the delivered help gives, followed as a new user follows them.

// Named apart: the unity build may put other walks' helpers in the same unit.
namespace helpsteps {

QVariant stored(const QString& sql)
{
    auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// The menu paths the help names: "<b>Quotidien</b> &gt; <b>Factures</b> ...".
QList<QStringList> helpMenuPaths(const QString& html)
{
    static const QRegularExpression path(QStringLiteral("<b>[^<]+</b>(?: &gt; <b>[^<]+</b>)+"));
    static const QRegularExpression item(QStringLiteral("<b>([^<]+)</b>"));
    QList<QStringList> paths;
    for (auto m = path.globalMatch(QString(html).replace(QLatin1Char('\n'), QLatin1Char(' '))); m.hasNext();) {
        QStringList steps;
        for (auto i = item.globalMatch(m.next().captured(0)); i.hasNext();)
            steps << i.next().captured(1);
        paths << steps;
    }
    return paths;
}

// The entry of the menu bar at the end of `steps`, if there is one.
QAction* menuEntry(QMenuBar* bar, const QStringList& steps)
{
    QList<QAction*> level = bar->actions();
    QAction* found = nullptr;
    for (const QString& step : steps) {
        found = nullptr;
        for (QAction* a : level)
            if (withoutMnemonic(a->text()) == step)
                found = a;
        if (!found)
            return nullptr;
        level = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

// Quotidien > Factures > Rédaction de facture, Tab out of the proposed
// number, then in "Nouvelle facture" the row chosen (0 direct, 1 transfer of
// an estimate, 2 next progress invoice) with the source's code, F2.
frmDFEntete* startInvoice(frmMenu& w, int row, const QString& source, frmDFEntete* reused = nullptr)
{
    frmDFEntete* header = reused;
    if (!header) {
        w.action(QStringLiteral("QuotFac"), 0)->trigger();
        QCoreApplication::processEvents();
        header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
        if (!header)
            return nullptr;
    }
    QApplication::setActiveWindow(header->window());
    ctl::StdSais* code = header->field(HeaderField::Code);
    if (!waitUntil([&] { return code->hasFocus(); }))
        return nullptr;
    bool chosen = false;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* choix = qobject_cast<frmFactureCreer*>(QApplication::activeModalWidget());
        if (!choix || chosen || QGuiApplication::focusWindow() != choix->windowHandle())
            return;
        chosen = true;
        choix->Choix->setCurrentRow(row);
        QTest::keyClick(choix->Choix, Qt::Key_F2);
        if (row == 0)
            return;
        QTest::keyClicks(choix->Code, source);
        QTest::keyClick(choix->Code, Qt::Key_F2);
    });
    chooser.start(10);
    QTest::keyClick(code, Qt::Key_Tab);
    const bool done = waitUntil([&] { return chosen && !QApplication::activeModalWidget(); });
    chooser.stop();
    if (!done)
        return nullptr;
    // The offscreen platform activates no window once a modal one is gone.
    if (!QApplication::activeWindow())
        QApplication::setActiveWindow(header->window());
    return header;
}

// F2 where the cursor stands in the header: its body.
frmDFCorps* validateHeader(frmDFEntete* header)
{
    QWidget* here = QApplication::focusWidget();
    QTest::keyClick(here && here->window() == header->window() ? here : header, Qt::Key_F2);
    if (!waitUntil([] { return shownWindow("frmDFCorps") != nullptr; }))
        return nullptr;
    return qobject_cast<frmDFCorps*>(shownWindow("frmDFCorps"));
}

} // namespace helpsteps


// Every menu path the help gives leads to an entry of the menu bar, with
// the captions the help writes.
using HelpWalkTest = WalkTest;

TEST_F(HelpWalkTest, EveryMenuPathTheHelpGivesIsInTheMenuBar)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    QFile help(data + QStringLiteral("Pradel.htm"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly)) << "delivered into the data directory";
    const QList<QStringList> paths = helpsteps::helpMenuPaths(QString::fromUtf8(help.readAll()));
    ASSERT_GE(paths.size(), 15);
    for (const QStringList& p : paths)
        EXPECT_TRUE(helpsteps::menuEntry(w.menuBar(), p)) << p.join(QStringLiteral(" > ")).toStdString();
    // A path the menus lack is caught.
    EXPECT_FALSE(helpsteps::menuEntry(w.menuBar(), {QStringLiteral("Quotidien"), QStringLiteral("Situation")}));
}

// "Les avoirs": a direct invoice whose Type is set to Avoir in its header
// is saved as a credit note; its lines need no negative quantity.
TEST_F(HelpWalkTest, ACreditNoteMadeAsTheHelpSaysIsACreditNote)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    frmDFEntete* header = helpsteps::startInvoice(w, 0, QString());
    ASSERT_TRUE(header) << answers.texts.join(QLatin1Char('|')).toStdString();
    const QString code = header->field(HeaderField::Code)->Text();
    EXPECT_EQ(code, "FA26007");
    ctl::StdSais* type = header->field(HeaderField::Etat);
    ASSERT_TRUE(type->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return type->hasFocus(); }));
    QTest::keyClick(type, Qt::Key_A);
    EXPECT_EQ(type->Text(), "A");
    ctl::StdSais* client = header->field(HeaderField::CodeClient);
    client->setFocus();
    QTest::keyClicks(client, QStringLiteral("JOLLY"));
    QTest::keyClick(client, Qt::Key_Tab);
    frmDFCorps* body = helpsteps::validateHeader(header);
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(body->windowTitle().startsWith(QStringLiteral("Avoir")) && body->windowTitle().contains(QStringLiteral("[FA26007")))
        << body->windowTitle().toStdString();
    EXPECT_TRUE(helpsteps::stored(QStringLiteral("SELECT Avoir FROM Facture WHERE Code = 'FA26007'")).toBool());
    EXPECT_EQ(helpsteps::stored(QStringLiteral("SELECT CodeClient FROM Facture WHERE Code = 'FA26007'")).toString(), "JOLLY");
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// "Les situations de travaux": the first progress invoice is a transfer of
// the estimate, the next one a "Situation intermédiaire" on the previous
// invoice, whose body shows the "% Avancement" column the help names.
TEST_F(HelpWalkTest, ProgressInvoicesMadeAsTheHelpSaysFormOneChain)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    frmDFEntete* first = helpsteps::startInvoice(w, 1, QStringLiteral("DV26010"));
    ASSERT_TRUE(first) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(first->windowTitle(), "Facture [Transfert de devis]");
    ASSERT_TRUE(helpsteps::validateHeader(first)) << answers.texts.join(QLatin1Char('|')).toStdString();
    closeAllButMain();

    frmDFEntete* next = helpsteps::startInvoice(w, 2, QStringLiteral("FA26007"));
    ASSERT_TRUE(next) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(next->windowTitle(), "Facture [Situation intermédiaire]");
    frmDFCorps* body = helpsteps::validateHeader(next);
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    const struct {
        const char* sql;
        QVariant expected;
    } checks[] = {
        {"SELECT DevOrig FROM Facture WHERE Code = 'FA26007'", "DV26010"},
        {"SELECT NumOrdre FROM Facture WHERE Code = 'FA26007'", 1},
        {"SELECT facsuiv FROM Facture WHERE Code = 'FA26007'", "FA26008"},
        {"SELECT FacPrec FROM Facture WHERE Code = 'FA26008'", "FA26007"},
        {"SELECT DevOrig FROM Facture WHERE Code = 'FA26008'", "DV26010"},
        {"SELECT NumOrdre FROM Facture WHERE Code = 'FA26008'", 2},
    };
    for (const auto& c : checks)
        EXPECT_EQ(helpsteps::stored(QString::fromLatin1(c.sql)).toString(), c.expected.toString()) << c.sql;
    QLabel* progress = body->Titre[size_t(body::kProgressColumn)];
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->text(), "% Avancement");
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// "Les listes": the search column named at the bottom of a list is its
// sort column, the label of articles and the name of customers; typing the
// start of a label and Enter stands on that article.
TEST_F(HelpWalkTest, AListSearchesTheColumnTheHelpSays)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    const struct {
        const char* array;
        const char* column;
    } cases[] = {{"FicArt", "Libellé"}, {"FicCli", "Nom"}};
    for (const auto& c : cases) {
        w.action(QString::fromLatin1(c.array), 0)->trigger();
        QCoreApplication::processEvents();
        auto* list = qobject_cast<lists::frmZUVListe*>(shownWindow("frmZUVListe"));
        ASSERT_TRUE(list) << c.array;
        auto* column = list->findChild<QToolButton*>(QStringLiteral("BtnRech0"));
        ASSERT_TRUE(column);
        EXPECT_EQ(column->text().trimmed(), QString::fromUtf8(c.column)) << c.array;
        if (QLatin1String(c.array) == QLatin1String("FicArt")) {
            QApplication::setActiveWindow(list);
            QWidget* page = QApplication::focusWidget() ? QApplication::focusWidget() : list;
            QTest::keyClicks(page, QStringLiteral("Colle"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(list->GetID().toString().startsWith(QStringLiteral("CLC"))) << list->GetID().toString().toStdString();
        }
        closeAllButMain();
    }
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// After an invoice transferred from an estimate is finished (its footer's
// print dialog left), the same header starts the next invoice: its Type is
// open, so the next one can be a credit note without reopening the window.
TEST_F(HelpWalkTest, TheHeaderReusedAfterATransferLetsTheNextOneBeACreditNote)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    EscapeAnswers answers;
    modal::ScopedResponder<printing::PrintDialogRequest> leavePrinting(
        [](const printing::PrintDialogRequest&) { return printing::PrintDialogRequest::Choice{}; });
    frmDFEntete* header = helpsteps::startInvoice(w, 1, QStringLiteral("DV26010"));
    ASSERT_TRUE(header) << answers.texts.join(QLatin1Char('|')).toStdString();
    frmDFCorps* body = helpsteps::validateHeader(header);
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    QApplication::setActiveWindow(body->window());
    QTest::keyClick(body->focusWidget() ? body->focusWidget() : body, Qt::Key_F2);
    ASSERT_TRUE(waitUntil([] { return shownWindow("frmDFPied") != nullptr; }))
        << answers.texts.join(QLatin1Char('|')).toStdString();
    QWidget* footer = shownWindow("frmDFPied");
    QApplication::setActiveWindow(footer->window());
    QTest::keyClick(footer->focusWidget() ? footer->focusWidget() : footer, Qt::Key_F2);
    ASSERT_TRUE(waitUntil([&] { return header->isVisible() && header->windowTitle() == "Facture [Créer]"; }))
        << header->windowTitle().toStdString() << " " << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(header->field(HeaderField::Code)->Text(), "FA26008");
    EXPECT_TRUE(header->field(HeaderField::Etat)->isEnabled());

    ASSERT_TRUE(helpsteps::startInvoice(w, 0, QString(), header)) << answers.texts.join(QLatin1Char('|')).toStdString();
    ctl::StdSais* type = header->field(HeaderField::Etat);
    ASSERT_TRUE(type->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return type->hasFocus(); }));
    QTest::keyClick(type, Qt::Key_A);
    ctl::StdSais* client = header->field(HeaderField::CodeClient);
    client->setFocus();
    QTest::keyClicks(client, QStringLiteral("JOLLY"));
    QTest::keyClick(client, Qt::Key_Tab);
    ASSERT_TRUE(helpsteps::validateHeader(header)) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(helpsteps::stored(QStringLiteral("SELECT Avoir FROM Facture WHERE Code = 'FA26008'")).toBool());
    EXPECT_FALSE(helpsteps::stored(QStringLiteral("SELECT Avoir FROM Facture WHERE Code = 'FA26007'")).toBool());
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}
