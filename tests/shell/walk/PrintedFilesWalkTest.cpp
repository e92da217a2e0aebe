/*
 * Drives the program's windows by key and mouse to check what a print to a file asks for and what
 * it writes. The fixture points the home folder below the test's own root and puts an empty list
 * in place of the installed printers, then undoes both. One test cancels the file request and
 * compares the proposed name with one built from the company's database; the other answers with a
 * path and reads the PDF's text back. The scoped responders must stand before the key or click
 * that raises their request.
 */
#include "InvoiceWalk.h"

#include "core/messages/OpenFileRequest.h"
#include "core/tables/Tables.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/print/InstalledPrinters.h"
#include "printing/Edition.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/printers/PrinterSettings.h"
#include "support/PdfReadBack.h"

#include <QMenu>

namespace {

// Documents and lists printed to "PDF (fichier)". The file name a print
// proposes for a document of the
// demonstration, printed from its body (Ctrl+F3) and from its footer
// ("Imprimer", F2): the same name both ways, its kind and its customer in
// it. The footer proposed "Facture FA26006.pdf" for a credit note.
class PrintedFilesWalkTest : public WalkTest {
protected:
    void SetUp() override
    {
        // The base comes first: the lines below build on its root folder.
        WalkTest::SetUp();
        home = root.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
        // The old values are kept before the first qputenv overwrites them; TearDown has no other
        // source for them.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            saved.append({name, qgetenv(name)});
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        printing::setWindowsSettingsPath(QString());
        // With no installed printer reported, the result does not depend on the machine running
        // the test.
        platformprint::setPrinterSource([] { return QList<platformprint::InstalledPrinter>(); });
        printing::installPrinterOutput();
    }
    void TearDown() override
    {
        // The base is torn down while HOME still names the test's folder, so nothing it closes
        // meets the real one.
        WalkTest::TearDown();
        platformprint::setPrinterSource(nullptr);
        printing::setEditionPrinter(printing::PrinterEntry());
        printing::setWindowsSettingsPath(QString());
        // qgetenv gives a null array for a variable that was not set, so null means unset again,
        // while a variable set to an empty value gets its empty value back.
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    // The document opened from its menu ("QuotDev" or "QuotFac") and printed
    // from its body, or from its footer: the file name proposed, "" when
    // none was asked for.
    QString proposedName(const char* menu, const QString& code, bool fromFooter)
    {
        // These live until the function returns, so that messages raised on the way are answered
        // and can be read at the end.
        EscapeAnswers answers;
        ModalCloser closer;
        modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest& r) {
            return printing::PrintDialogRequest::Choice{true, QLatin1Char(printing::kOutputPrinter), r.numero, 1};
        });
        QString proposed;
        // Cancelled: the name is all this test reads.
        modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
            // Only the last part of the path is kept, so the folder proposed plays no part in the
            // comparison.
            proposed = QFileInfo(r.initialFile).fileName();
            return QString();
        });
        window->action(QString::fromLatin1(menu), 0)->trigger();
        QCoreApplication::processEvents();
        auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
        // ASSERT_ macros need a function returning void. A step that fails here returns its own
        // words instead, which match no expected name and so show in the caller's EXPECT_EQ how
        // far the walk went.
        if (!header)
            return QStringLiteral("no header");
        QApplication::setActiveWindow(header->window());
        ctl::StdSais* field = header->field(HeaderField::Code);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, code);
        // Tab leaves the field, so the code typed is taken before F2 asks for the body.
        QTest::keyClick(field, Qt::Key_Tab);
        // Focus may rest on no widget after the Tab; the key then goes to the header itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : header, Qt::Key_F2);
        if (!waitUntil([] { return shownWindow("frmDFCorps") != nullptr; }))
            return QStringLiteral("no body");
        QWidget* body = shownWindow("frmDFCorps");
        QApplication::setActiveWindow(body->window());
        QWidget* target = body->focusWidget() ? body->focusWidget() : body;
        if (!fromFooter) {
            QTest::keyClick(target, Qt::Key_F3, Qt::ControlModifier);
        } else {
            // F2 serves twice: from the body it opens the footer, and in the footer it prints.
            QTest::keyClick(target, Qt::Key_F2);
            if (!waitUntil([] { return shownWindow("frmDFPied") != nullptr; }))
                return QStringLiteral("no footer");
            QWidget* footer = shownWindow("frmDFPied");
            QApplication::setActiveWindow(footer->window());
            QTest::keyClick(footer->focusWidget() ? footer->focusWidget() : footer, Qt::Key_F2);
        }
        EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
        // The same document is opened again by the next call, which has to start from the menu
        // with no window left over.
        closeAllButMain();
        return proposed;
    }

    static QString customerOf(const QString& table, const QString& code)
    {
        // Stays empty when no row has this code; the caller asserts on that before it builds a
        // name.
        QString name;
        dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT Nom FROM %1 WHERE Code = '%2'").arg(table, code),
                      [&](const dao::RowReader& row) { name = row.Value(0).toString(); });
        return name;
    }

    QString home;
    QList<std::pair<const char*, QByteArray>> saved;
};

} // namespace

TEST_F(PrintedFilesWalkTest, TheBodyAndTheFooterNameAnEstimateAnInvoiceAndACreditNoteAlike)
{
    start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    // A credit note is opened from the invoice menu and read from the same table, so only its kind
    // differs: FA26006 must give "Avoir FA26006 - ", the customer's name, then ".pdf".
    const struct {
        const char* menu;
        const char* code;
        const char* table;
        const char* kind;
    } pieces[] = {{"QuotDev", "DV26001", "Devis", "Devis"},
                  {"QuotFac", "FA26004", "Facture", "Facture"},
                  {"QuotFac", "FA26006", "Facture", "Avoir"}};
    for (const auto& p : pieces) {
        const QString code = QString::fromLatin1(p.code);
        const QString customer = customerOf(QString::fromLatin1(p.table), code);
        ASSERT_FALSE(customer.isEmpty()) << p.code;
        const QString expected = QString::fromLatin1(p.kind) + QLatin1Char(' ') + code + QStringLiteral(" - ")
                                 + customer + QStringLiteral(".pdf");
        EXPECT_EQ(proposedName(p.menu, code, false), expected) << "body, " << p.code;
        EXPECT_EQ(proposedName(p.menu, code, true), expected) << "footer, " << p.code;
    }
}

// Lettres-types, Métrés-types and Codes postaux have no print button: they
// print from their menu, a right click on the list and "Imprimer la liste",
// on the printer at once, as every list does.
TEST_F(PrintedFilesWalkTest, TheListsWithoutAPrintButtonPrintFromTheirMenu)
{
    start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    // The two rows give these lists a known text to look for in the PDF. The postal codes get no
    // insert: 49300 has to be in the company already.
    companyDatabase()->Execute(QStringLiteral("INSERT INTO LettreType (Code, Libelle) VALUES ('RELANCE', 'Relance')"));
    companyDatabase()->Execute(QStringLiteral("INSERT INTO MetreType (Code, Libelle) VALUES ('MURS', 'Murs')"));
    EscapeAnswers answers;
    const struct {
        const char* array;
        int index;
        const char* type;
        const char* row;
    } lists[] = {{"Init", 4, "LETTYP", "RELANCE"}, {"Init", 5, "METTYP", "MURS"}, {"InitOpt", 6, "CODEP", "49300"}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.type);
        window->action(QString::fromLatin1(l.array), l.index)->trigger();
        QCoreApplication::processEvents();
        lists::frmZUVListe* list = nullptr;
        // The three lists share one window class, so the type tells which one has opened.
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<lists::frmZUVListe*>(t);
                    found && found->isVisible() && found->GetType() == QLatin1String(l.type))
                    list = found;
            return list != nullptr;
        }));
        QApplication::setActiveWindow(list);
        // Brings the list to the row whose code is looked for in the PDF below.
        if (QLatin1String(l.type) == QLatin1String("CODEP"))
            list->ChercherPremier(QStringLiteral("CP"), QString::fromLatin1(l.row));
        // One file name per list: a PDF left by an earlier pass cannot satisfy the check of this
        // one.
        const QString pdf = home + QStringLiteral("/Documents/") + QString::fromLatin1(l.type) + QStringLiteral(".pdf");
        // Counted rather than flagged, so that a second request for the same print fails too.
        int asked = 0;
        modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest&) {
            ++asked;
            return pdf;
        });
        // The menu is worked from a timer because the click that opens it may not return until it
        // closes.
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the key is sent: printing may run events, and another tick would act
            // on the menu again.
            chooser.stop();
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("Imprimer la &liste"))
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // Must run before the click, or nothing would be there to answer a menu that blocks.
        chooser.start(10);
        QTest::mouseClick(list->page(), Qt::RightButton, Qt::NoModifier, QPoint(30, list->page()->height() / 2));
        // Leaves time for the timer to find the menu and for the print to finish if the click
        // returned at once.
        QTest::qWait(300);
        EXPECT_EQ(asked, 1) << answers.texts.join('|').toStdString();
        ASSERT_TRUE(QFile::exists(pdf)) << answers.texts.join('|').toStdString();
        EXPECT_TRUE(pdfTextOnce(pdf).contains(QString::fromLatin1(l.row))) << pdfTextOnce(pdf).toStdString();
        EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join('|').toStdString();
        closeAllButMain();
    }
}
