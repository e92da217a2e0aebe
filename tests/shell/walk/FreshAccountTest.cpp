/*
 * Drives the application as a user whose home is empty and whose machine has no printers, and
 * checks that documents and lists still reach a file through "PDF (fichier)", or the fax queue.
 * The fixture redirects the environment and the printer source before the application starts, and
 * puts them back afterwards. Each test starts the main window, installs responders that answer the
 * print dialog and the file request in place of the user, then sends keys and clicks to real
 * windows. The responders and timers run inside those key events, so they must be in place before
 * the key that prints. What they record is checked against the company database, the file written
 * or the fax database.
 */
#include "InvoiceWalk.h"
#include "WindowChecks.h"

#include "core/messages/OpenFileRequest.h"
#include "core/tables/Tables.h"
#include "documents/engine/DocumentHeader.h"
#include "documents/header/frmDFEntete.h"
#include "fax/FaxService.h"
#include "fax/window/frmRechNumFax.h"
#include "platform/dao/Engine.h"
#include "platform/dao/RowReader.h"
#include "support/WaitUntil.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/print/InstalledPrinters.h"
#include "platform/profile/Profile.h"
#include "printing/Edition.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/printers/PrinterSettings.h"
#include "support/PdfReadBack.h"

#include <QAction>
#include <QFileInfo>
#include <QStandardPaths>
#include <QToolBar>

#include <sys/stat.h>

namespace {

// An account never used: its home and configuration folders empty, the
// configuration one not even made, and a machine without printers.
class FreshAccountTest : public WalkTest {
protected:
    void SetUp() override
    {
        // The base comes first because the home folder below is made under its root.
        WalkTest::SetUp();
        home = root.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        // The old values are read before either variable is overwritten, since TearDown can
        // restore just what is kept here.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            saved.append({name, qgetenv(name)});
        qputenv("HOME", QFile::encodeName(home));
        // This folder is named but not created, so the application has to make it itself when it
        // first writes its settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        printing::setWindowsSettingsPath(QString());
        // The source returns an empty list, so any printer the tests find listed is one the
        // application supplies itself.
        platformprint::setPrinterSource([] { return QList<platformprint::InstalledPrinter>(); });
        printing::installPrinterOutput();
    }
    void TearDown() override
    {
        // The walk is ended first, while the temporary home and the empty printer list are still
        // in force. The settings below are process-wide, so leaving one changed would leak into
        // the tests that run next.
        WalkTest::TearDown();
        platformprint::setPrinterSource(nullptr);
        printing::setEditionPrinter(printing::PrinterEntry());
        printing::setWindowsSettingsPath(QString());
        // A null value means the variable did not exist, and it is removed again. A variable that
        // existed but was empty gives an empty, non-null value and is set back to empty.
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

    QString home;
    // The names are string literals, so keeping bare pointers to them is enough. The values are
    // copies, unaffected by the later qputenv.
    QList<std::pair<const char*, QByteArray>> saved;
};

// The permission bits of a file, without the file type: a regular file's 0100644 gives 0644. A
// file that cannot be read by stat gives 0, which differs from the mode expected under a usual
// mask.
mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The mode an ordinary new file gets from this process, worked out rather than fixed, because it
// depends on who runs the tests. With a mask of 022, 0666 & ~022 is 0644.
mode_t newFileMode()
{
    // umask can be read only by setting it, so it is set to 0 and put back at once. The mask
    // belongs to the whole process.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// The example estimate printed through "PDF (fichier)": the printer is
// listed, the file is proposed under the document's and the customer's
// name, written readable as the user's other files, and its folder is
// proposed again next time.
TEST_F(FreshAccountTest, TheFirstEstimatePrintsToAPdfFileThroughThePdfPrinter)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    // With no printer installed, the PDF one is already the chosen printer after the start,
    // without any choice by the user.
    EXPECT_EQ(printing::editionPrinter().name, QStringLiteral("PDF (fichier)"));
    const QString settings = printing::windowsSettingsPath();
    EXPECT_TRUE(settings.startsWith(home + QStringLiteral("/.config/"))) << settings.toStdString();
    EXPECT_TRUE(profile::keys(settings, QStringLiteral("Devices")).contains(QStringLiteral("PDF (fichier)")));

    // The expected code and name are read from the first estimate in code order, so the test does
    // not depend on which estimates the example holds. The inner block releases the recordset
    // before the windows open.
    QString first, customer;
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Code, Nom FROM Devis ORDER BY Code"),
                                                   dao::dbOpenSnapshot);
        ASSERT_FALSE(rs->Eof());
        first = rs->Fields(0).Value().toString();
        customer = rs->Fields(1).Value().toString();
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
    // The code was selected whole, so typing replaces it. Tab leaves the field, then F2 goes on to
    // the body window; the key goes to whatever has the focus after Tab.
    QTest::keyClicks(code, first);
    QTest::keyClick(code, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : header, Qt::Key_F2);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QWidget* body = shownWindow("frmDFCorps");
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    QApplication::setActiveWindow(body->window());

    // The printer is chosen with the layout number the request itself carries, and one copy's
    // worth of the last value, 1.
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest& r) {
        return printing::PrintDialogRequest::Choice{true, QLatin1Char(printing::kOutputPrinter), r.numero, 1};
    });
    const QString documents = home + QStringLiteral("/Documents/");
    ASSERT_TRUE(QDir().mkpath(documents));
    QStringList proposed;
    QString answer;
    // While answer is empty the request is recorded and given an empty reply, so a print can be
    // used just to see what is proposed. Once answer holds a name, the full path in the documents
    // folder is returned. The lambda reads it by reference, so it can change between prints.
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        proposed << r.initialFile;
        return answer.isEmpty() ? answer : documents + answer;
    });
    // The focused widget is used only if it lies in the body's window; otherwise Ctrl+F3 would go
    // to another window and print nothing from this one.
    const auto print = [&] {
        QWidget* target = QApplication::focusWidget() && QApplication::focusWidget()->window() == body->window()
                              ? QApplication::focusWidget()
                              : body;
        QTest::keyClick(target, Qt::Key_F3, Qt::ControlModifier);
    };
    print();
    ASSERT_EQ(proposed.size(), 1) << answers.texts.join(QLatin1Char('|')).toStdString();
    const QString name = QFileInfo(proposed[0]).fileName();
    // simplified() trims the customer's name and reduces inner runs of spaces to one, so the file
    // name is expected in that form even if the database holds stray spaces.
    EXPECT_EQ(name, QStringLiteral("Devis ") + first + QStringLiteral(" - ") + customer.simplified() + QStringLiteral(".pdf"));

    // The second print accepts the proposed name, and this time a file is expected. It also gives
    // the application a folder to remember.
    answer = name;
    print();
    const QString pdf = documents + name;
    ASSERT_TRUE(QFile::exists(pdf)) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(modeOf(pdf), newFileMode());
    EXPECT_TRUE(pdfTextOnce(pdf).contains(first));

    // The folder chosen is proposed again, even in a new session.
    answer.clear();
    // The settings path is reset before the third print, so the folder has to come from what was
    // stored and not from the path held in memory.
    printing::setWindowsSettingsPath(QString());
    print();
    ASSERT_EQ(proposed.size(), 3);
    // Index 2 is the third request, one for each print. absolutePath() gives no trailing slash, so
    // one is added to match documents.
    EXPECT_EQ(QFileInfo(proposed[2]).absolutePath() + QLatin1Char('/'), documents);
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// One "Rédaction de facture" window going from invoice to invoice (Esc back
// to its header, the next number, F2), each printed by Ctrl+F3 through
// "PDF (fichier)": each file is proposed under its own number and customer,
// the credit note's too; the second faxed to the stand-in fax server: the
// addressee window shows its own customer's name and number, and that is
// the number the fax is queued for.
TEST_F(FreshAccountTest, EveryDocumentPrintedFromOneWindowIsNamedAndFaxedAsItsOwn)
{
    const QString server = qEnvironmentVariable("FAX_SERVER_PROGRAM");
    ASSERT_FALSE(server.isEmpty());
    fax::setServerProgram(server);
    // Stopped however the test ends: a server left running holds the walk.
    const std::unique_ptr<void, void (*)(void*)> stopServer(&programEnds, [](void*) {
        // A unique_ptr skips its deleter for a null pointer, so the address given serves only to
        // be non-null. Being declared before the windows' responders and timer, it is destroyed
        // after them.
        fax::stopFaxService();
        fax::setServerProgram(QString());
    });
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    // The service becomes available some time after the start, so up to ten seconds are allowed
    // before any fax is tried.
    ASSERT_TRUE(waitUntil([] { return faxState().available; }, 10000));
    struct Document {
        const char* code;
        const char* customer;
        const char* fax;
    };
    // The numbers are out of order, and the first and last share a customer, so a name or number
    // carried over from the previous document shows up as a mismatch.
    const Document documents[] = {{"FA26005", "Jolly Bernard", "02 41 62 90 04"},
                                  {"FA26001", "Grellier Patrick", "02 41 30 88 55"},
                                  {"FA26004", "Bernier Alain", "02 41 62 35 11"},
                                  {"FA26006", "Jolly Bernard", "02 41 62 90 04"}};
    // The numbers are stored before any invoice is opened, with their spaces; the addressee window
    // and the queue are compared without them.
    for (const Document& d : documents)
        companyDatabase()->Execute(QStringLiteral("UPDATE Facture SET Fax = '%1' WHERE Code = '%2'")
                                       .arg(QLatin1String(d.fax), QLatin1String(d.code)));

    EscapeAnswers answers;
    // The responder reads this by reference on each request, which lets the second invoice be
    // printed and then faxed with the same Ctrl+F3.
    QChar output = QLatin1Char(printing::kOutputPrinter);
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        return printing::PrintDialogRequest::Choice{true, output, r.numero, 1};
    });
    QStringList proposed;
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        proposed << QFileInfo(r.initialFile).fileName();
        return QString();
    });
    QString addressee;
    // It starts with a text because empty means no fault: if the addressee window never appears,
    // the check at the end still fails.
    QString ownerFault = QStringLiteral("not asked");
    // The key that faxes may not return until the addressee window is answered, so a timer looks
    // for that window from inside its loop. Once addressee is filled, later ticks do nothing, so
    // it is answered a single time.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* window = qobject_cast<frmRechNumFax*>(QApplication::activeModalWidget());
        if (!window || !addressee.isEmpty())
            return;
        addressee = window->SAISIE[0]->Text() + QStringLiteral(" | ") + window->SAISIE[1]->Text();
        // "Paramètres d'envoi" belongs to the body that prints, not to the
        // main window.
        ownerFault = walk::ownerFault(window, shownWindow("frmDFCorps"));
        QTest::keyClick(window, Qt::Key_F2);
    });
    answer.start(10);

    QWidget* body = openInvoiceBody(w, QString::fromLatin1(documents[0].code));
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
    ASSERT_TRUE(header);
    // The first invoice is already open, so its pass goes straight to printing. The later ones go
    // back through the header, which is what could leave the former document's data in the window.
    for (int i = 0; i < 4; ++i) {
        const Document& d = documents[i];
        if (i > 0) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : body, Qt::Key_Escape);
            QCoreApplication::processEvents();
            // Both conditions are needed: the header must be back and the body gone before a new
            // number is typed.
            ASSERT_TRUE(waitUntil([&] { return header->isVisible() && !body->isVisible(); }));
            QApplication::setActiveWindow(header->window());
            ctl::StdSais* code = header->field(HeaderField::Code);
            code->setFocus();
            code->selectAll();
            QTest::keyClicks(code, QString::fromLatin1(d.code));
            QTest::keyClick(code, Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : header, Qt::Key_F2);
            ASSERT_TRUE(waitUntil([&] { return body->isVisible(); })) << d.code;
            QApplication::setActiveWindow(body->window());
        }
        ASSERT_EQ(shownWindow("frmDFCorps"), body) << "one body window";
        // Emptied on each pass, so that the size of 1 below counts this invoice's request alone.
        proposed.clear();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : body, Qt::Key_F3,
                        Qt::ControlModifier);
        ASSERT_EQ(proposed.size(), 1) << d.code << answers.texts.join(QLatin1Char('|')).toStdString();
        // FA26006 is a credit note, named as one.
        const QString kind = i == 3 ? QStringLiteral("Avoir") : QStringLiteral("Facture");
        // For the second pass this gives "Facture FA26001 - Grellier Patrick.pdf".
        EXPECT_EQ(proposed[0], QStringLiteral("%1 %2 - %3.pdf").arg(kind, QLatin1String(d.code), QString::fromUtf8(d.customer)));
        if (i == 1) {
            output = QLatin1Char(printing::kOutputFax);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : body, Qt::Key_F3,
                            Qt::ControlModifier);
            // Put back before the next pass, or the remaining invoices would be faxed and propose
            // no file.
            output = QLatin1Char(printing::kOutputPrinter);
            // For this invoice the expected text is "Grellier Patrick | 0241308855".
            EXPECT_EQ(addressee, QStringLiteral("%1 | %2").arg(QString::fromUtf8(d.customer),
                                                               QString::fromLatin1(d.fax).remove(QLatin1Char(' '))));
        }
    }
    answer.stop();
    auto faxes = dao::OpenDatabase(data + QStringLiteral("Fax.mdb"));
    EXPECT_TRUE(ownerFault.isEmpty()) << ownerFault.toStdString();
    auto rs = faxes->OpenRecordset(QStringLiteral("SELECT NumFax, NomTiers, TitreFax, IdTiers FROM ListeFax"),
                                   dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rs->Fields(0).Value().toString().remove(QLatin1Char(' ')), QStringLiteral("0241308855"));
    // Both sides are compared in capitals, so the case in which the queue stores the name does not
    // matter.
    EXPECT_EQ(rs->Fields(1).Value().toString().toUpper(), QStringLiteral("GRELLIER PATRICK"));
    EXPECT_EQ(rs->Fields(2).Value().toString(), QStringLiteral("Facture 'FA26001'"));
    // The queue keeps whom the fax goes to.
    QString customerCode;
    dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT CodeClient FROM Facture WHERE Code = 'FA26001'"),
                  [&](const dao::RowReader& row) { customerCode = row.Value(0).toString(); });
    EXPECT_FALSE(customerCode.isEmpty());
    EXPECT_EQ(rs->Fields(3).Value().toString(), customerCode);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof()) << "one fax";
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// A list prints where documents print: the articles list, F3, "Imprimante
// Soignée", on a machine whose one printer is "PDF (fichier)", asks its file
// and writes the articles there. It said "Aucune imprimante n'est installée."
TEST_F(FreshAccountTest, TheArticlesListPrintsToThePdfPrinter)
{
    frmMenu& w = start();
    ASSERT_FALSE(currentFolderName().isEmpty());
    ASSERT_EQ(printing::editionPrinter().name, QStringLiteral("PDF (fichier)"));
    EscapeAnswers answers;
    ModalCloser closer;
    // The list's first delivered layout, as the print dialog offers it.
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest&) {
        return printing::PrintDialogRequest::Choice{true, QLatin1Char(printing::kOutputPrinter), 1, 1};
    });
    const QString documents = home + QStringLiteral("/Documents/");
    ASSERT_TRUE(QDir().mkpath(documents));
    QStringList proposed;
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        proposed << r.initialFile;
        // The name is given without an extension, while the file is looked for as articles.pdf:
        // printing has to add it.
        return documents + QStringLiteral("articles");
    });
    w.action(QStringLiteral("FicArt"), 0)->trigger();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    lists::frmZUVListe* list = nullptr;
    // The same window class can show different lists, so the type is checked too, and hidden
    // windows are passed over.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(t); l && l->isVisible() && l->GetType() == QLatin1String("ELEMART"))
            list = l;
    ASSERT_TRUE(list);
    QApplication::setActiveWindow(list);
    // The key goes to the list's page, not to the window around it.
    QTest::keyClick(list->page(), Qt::Key_F3);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(proposed.size(), 1) << answers.texts.join(QLatin1Char('|')).toStdString();
    const QString pdf = documents + QStringLiteral("articles.pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(modeOf(pdf), newFileMode());
    const QString text = pdfTextOnce(pdf);
    for (const char* printed : {"CIM35", "Ciment gris CEM II 32,5 sac de 35 kg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(printed))) << printed << " not in:\n" << text.toStdString();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QDir(documents).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no temporary file left";
}

// The preview's print button prints there too: the articles list, F3, the
// screen, then the preview's print, writes the articles to the file asked.
// It opened the system's print dialog.
TEST_F(FreshAccountTest, TheArticlesListPreviewPrintsToThePdfPrinter)
{
    frmMenu& w = start();
    ASSERT_EQ(printing::editionPrinter().name, QStringLiteral("PDF (fichier)"));
    EscapeAnswers answers;
    ModalCloser closer;
    QStringList openedByPrint;
    closer.onMet = [&openedByPrint](QWidget* modal) {
        // Qt's print module is the plugin's, not linked here.
        if (!modal->inherits("QPrintPreviewDialog"))
            return;
        // The button is found by its label, translated in Qt's own context, so the search follows
        // the language the application runs in.
        const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QToolBar* bar : modal->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (action->text() == printText) {
                    // The closer that met the preview waits for it: a window
                    // the click opens is left by another.
                    ModalCloser inner;
                    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
                    // Names of the windows met during the click are kept; none is expected, since
                    // the print must not ask through a dialog of its own.
                    openedByPrint << inner.met;
                }
    };
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([](const printing::PrintDialogRequest&) {
        // The screen is chosen here, so the file request can come only after the preview's own
        // print button is used.
        return printing::PrintDialogRequest::Choice{true, QLatin1Char(printing::kOutputScreen), 1, 1};
    });
    const QString documents = home + QStringLiteral("/Documents/");
    ASSERT_TRUE(QDir().mkpath(documents));
    int asked = 0;
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest&) {
        ++asked;
        return documents + QStringLiteral("articles");
    });
    w.action(QStringLiteral("FicArt"), 0)->trigger();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    lists::frmZUVListe* list = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(t); l && l->isVisible() && l->GetType() == QLatin1String("ELEMART"))
            list = l;
    ASSERT_TRUE(list);
    QApplication::setActiveWindow(list);
    QTest::keyClick(list->page(), Qt::Key_F3);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(closer.met.contains(QStringLiteral("QPrintPreviewDialog"))) << closer.met.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(openedByPrint.isEmpty()) << openedByPrint.join(QLatin1Char('|')).toStdString();
    // This also proves the button was found and clicked: without a click the count would stay at
    // 0.
    EXPECT_EQ(asked, 1);
    const QString pdf = documents + QStringLiteral("articles.pdf");
    ASSERT_TRUE(QFile::exists(pdf)) << closer.met.join(QLatin1Char('|')).toStdString();
    const QString text = pdfTextOnce(pdf);
    for (const char* printed : {"CIM35", "Ciment gris CEM II 32,5 sac de 35 kg"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(printed))) << printed << " not in:\n" << text.toStdString();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
}
