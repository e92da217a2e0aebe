/*
 * These tests drive the estimate windows by key presses, from the header window to the body and on
 * to printing, and read the result back from a PDF file or the preview window. The fixture sets up
 * a workstation, a layout database and a printer driver, and answers message and print dialogs by
 * itself so that nothing waits for a user. Much of this goes through settings shared by the whole
 * process, holding pointers to the fixture's members, so TearDown takes it apart in a set order:
 * windows first, then services, then databases and the task file. Messages are gathered in texts,
 * which the tests expect to stay empty.
 */
#include "ExampleFixture.h"

#include "company/lifecycle/BasesSociete.h"
#include "core/forms/FormTable.h"
#include "core/forms/InstallWindowHooks.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/messages/WindowHooks.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodySettings.h"
#include "documents/header/HeaderHooks.h"
#include "documents/header/frmDFEntete.h"
#include "lists/views/SavedViews.h"
#include "platform/print/InstalledPrinters.h"
#include "platform/print/QtPrinter.h"
#include "printing/Edition.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutStore.h"
#include "printing/layouts/LayoutText.h"
#include "printing/preview/frmVisu.h"
#include "printing/printers/PrinterSettings.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "security/rights/Rights.h"
#include "security/rights/Works.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace printing;

namespace {

// A file that cannot be opened reads as empty text, just as an empty file does.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The example company seen from one workstation, with the estimate layout
// delivered with the program and a printer that writes a PDF file: what a
// new user has on the first start.
class WindowTest : public ExampleTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: the steps below use its dir and base.
        ExampleTest::SetUp();
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        security::LibereDroits();
        poste.directory = dir.path() + QLatin1Char('/');
        // The context must be current before the user is registered and the task folder chosen,
        // since both work on the workstation in use.
        onPoste = std::make_unique<ScopedTaskContext>(poste);
        // A fatal failure in SetUp skips the test body but still runs TearDown, which may
        // therefore meet a half-built fixture.
        ASSERT_TRUE(InscritUtilisateur(26));
        taskfile::writeUserLog(poste.own.letter, QStringLiteral("Bureau"));
        DefinitDossierTaches(QStringLiteral("SOC01"));
        ASSERT_TRUE(security::AjouteTravail(-1));
        lists::CreeTablesVues(base.get());
        // The text of each message is kept and the answer is 1, so no message box blocks a test.
        // The responder captures this and is popped in TearDown.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            return 1;
        });
        frmDFCorps::installWindow();
        installWindowHooks();
        // A workstation that has opened a body before: its standard column
        // layout is written (the first opening's own steps are the body
        // window's to test).
        EcritParametre(body::stationSection(), body::settingsPrefix(true) + QStringLiteral("Colonnage 0"),
                       body::kStandardLayout);

        // The layout database is created empty from its schema, opened, and then given the one
        // layout read from the text file.
        schema::writeDatabase(schema::layoutDatabase(), dir.filePath(QStringLiteral("PrmEdt.mdb")));
        layouts = OuvreBase({dir.filePath(QStringLiteral("PrmEdt.mdb"))});
        QStringList faults;
        const QString folder = QStringLiteral(PRINT_DATA "standard/");
        const Layout devis = parseLayoutText(readText(folder + QStringLiteral("DEVIS-1.txt")), folder, faults);
        ASSERT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(EnregistreParamEdition(layouts.get(), devis, QRect(0, 0, 800, 2000)), 1);
        setBaseEditions(layouts);
        headings = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
        pdf = dir.filePath(QStringLiteral("devis.pdf"));
        EngineServices& s = engineServices();
        // The services outlive the test but get the address of members here, language and later
        // output. TearDown replaces them before those members are destroyed.
        s.language = &language;
        // The heading types are searched in order and the first match is returned. An unknown type
        // gives an empty optional, not a default record.
        s.loadEditionType = [this](const QString& type) {
            for (const SourceType& t : headings.types)
                if (t.code == type)
                    return std::optional<EditionType>(t.record);
            return std::optional<EditionType>();
        };
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
        s.device = output.pageDevice();
        // The answer accepts the dialog and hands back the number it was asked with. As sortie is
        // read at each call, a test can switch from printer to screen between two key presses
        // without installing another responder.
        dialog = std::make_unique<modal::ScopedResponder<PrintDialogRequest>>([this](const PrintDialogRequest& r) {
            return PrintDialogRequest::Choice{true, sortie, r.numero, 1};
        });
    }
    void TearDown() override
    {
        dialog.reset();
        // The preview is a window of its own, so it is closed separately from the header window.
        if (frmVisu* preview = previewWindow())
            preview->FinForm();
        // The pointer is null if the window never opened or is already gone, and deleting null
        // does nothing.
        delete form.data();
        QCoreApplication::processEvents();
        // Objects given to deleteLater are destroyed when this event type is delivered. Asking for
        // it by name ends them here, while the hooks and databases they may use are still in
        // place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        engineServices() = EngineServices();
        windowhooks::install(windowhooks::Hooks());
        // The shared reference is dropped before the database behind it is closed.
        setBaseEditions(nullptr);
        FermeBase(layouts);
        body::windowHooks() = body::BodyWindowHooks();
        header::hooks() = header::HeaderHooks();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        // The task file is closed while its workstation context is still the current one.
        FermeFichierTaches();
        onPoste.reset();
        security::LibereDroits();
        setSharedSettingsPath(QString());
        ExampleTest::TearDown();
    }

    // The estimate in its header window, then F2: its body.
    frmDFCorps* openEstimate(const QString& code)
    {
        // A null window means the opening was refused. The caller then gets null, and its
        // assertion prints the messages gathered so far.
        form = frmDFEntete::Ouvre(nullptr, QStringLiteral("DEVCLI"), 1, code);
        if (!form)
            return nullptr;
        form->activateWindow();
        // Key presses go to the focus widget, and the application has none until one of its
        // windows is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.data(), Qt::Key_F2);
        // The body is looked up from its header window and is null if F2 opened none, so callers
        // must assert the result before they use corps.
        corps = frmDFCorps::of(form);
        if (corps) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(corps));
        }
        return corps;
    }
    void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The key goes to the focused widget if it belongs to the body window, otherwise to the
        // grid: after a preview, for instance, the focus may lie in another window. openEstimate
        // must have succeeded before.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != corps.data())
            target = corps->grid();
        QTest::keyClick(target, k, mods);
    }
    QString pdfText()
    {
        QProcess p;
        // The -layout option keeps labels and amounts on one line as on the page, which the search
        // for totals relies on, and the last argument sends the text to standard output. If the
        // tool is missing the result is empty and the searches fail.
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Declared before onPoste, which is built from it, so it is destroyed after it.
    TaskFileContext poste;
    std::unique_ptr<ScopedTaskContext> onPoste;
    QStringList texts;
    // Both pointers turn null by themselves when their window is destroyed, so they may be tested
    // after a close.
    QPointer<frmDFEntete> form;
    QPointer<frmDFCorps> corps;
    std::shared_ptr<dao::Database> layouts;
    HeadingsSource headings;
    language::LayoutLanguage language;
    QString pdf;
    // The printer is built when the driver asks for it, not here. That is why pdf can still be
    // empty at this point and receive its path in SetUp.
    PrinterOutput output{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        return platformprint::wrap(std::move(p));
    }};
    QChar sortie = QLatin1Char(kOutputPrinter);
    std::unique_ptr<modal::ScopedResponder<PrintDialogRequest>> dialog;
};

// An amount as the layout prints it: "16 742,58".
QString french(double montant)
{
    // Spaces go in from the right, every three digits: for 16742 the first position is 5 - 3 = 2,
    // giving "16 742", and the next, -1, ends the loop. For 1234567 the positions are 4 and 1,
    // giving "1 234 567". The amount is taken to be positive and already rounded to cents.
    QString entier = QString::number(static_cast<qint64>(montant));
    for (qsizetype i = entier.size() - 3; i > 0; i -= 3)
        entier.insert(i, QLatin1Char(' '));
    return entier + QLatin1Char(',') + QString::number(montant, 'f', 2).right(2);
}

} // namespace

TEST_F(WindowTest, TheExtensionEstimateOpensPrintsAndPreviews)
{
    installPreview();
    ASSERT_TRUE(openEstimate(QStringLiteral("DV26002"))) << texts.join(QLatin1Char('|')).toStdString();
    const body::LineStore& store = corps->document().store();
    QStringList sections;
    int ouvrages = 0;
    for (const LigneDocument& l : store.lines()) {
        if (l.Type == QLatin1Char('T'))
            sections << l.Libelle;
        // The comparison yields 0 or 1, so this counts the lines of type O.
        ouvrages += l.Type == QLatin1Char('O');
    }
    EXPECT_EQ(sections.mid(0, 3), (QStringList{QString::fromUtf8("Gros œuvre"), QStringLiteral("Terrassement et fondations"),
                                                QString::fromUtf8("Maçonnerie")}));
    EXPECT_EQ(ouvrages, 13);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();

    press(Qt::Key_F3, Qt::ControlModifier);
    QString imprime = pdfText();
    // Non-breaking spaces, ordinary and narrow, become plain ones, since the expected texts and
    // french() use plain spaces.
    imprime.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    // The footer prints the totals the example stored.
    auto devis = rows(QStringLiteral("SELECT TotalTTC, NetAPayer FROM Devis WHERE Code = 'DV26002'"));
    const QStringList attendus{QStringLiteral("DV26002"), QStringLiteral("Grellier"), QString::fromUtf8("Maçonnerie"),
                               QString::fromUtf8("Mur en blocs béton de 20"), QStringLiteral("Remise commerciale 3 %")};
    for (const QString& attendu : attendus)
        EXPECT_TRUE(imprime.contains(attendu)) << attendu.toStdString() << "\n" << imprime.toStdString();
    // The label must be followed by spaces and then the exact amount at the end of a line, so 16
    // 742,58 is not found inside 1 016 742,58. The multiline option makes the dollar sign match at
    // each line end, and the amount holds no character special to a regular expression.
    for (const auto& [libelle, montant] : {std::pair{QStringLiteral("Total TTC"), devis->Fields(0).Value().toDouble()},
                                           std::pair{QString::fromUtf8("Net à payer"), devis->Fields(1).Value().toDouble()}})
        EXPECT_TRUE(imprime.contains(QRegularExpression(libelle + QStringLiteral(" +") + french(montant) + QLatin1Char('$'),
                                                        QRegularExpression::MultilineOption)))
            << libelle.toStdString() << " " << french(montant).toStdString();
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();

    // The file of the first printing is removed, so its absence further down proves that the
    // preview wrote none.
    QFile::remove(pdf);
    sortie = QLatin1Char(kOutputScreen);
    press(Qt::Key_F3, Qt::ControlModifier);
    frmVisu* apercu = previewWindow();
    ASSERT_TRUE(apercu);
    EXPECT_TRUE(apercu->isVisible());
    EXPECT_EQ(apercu->GetPageCourante(), 1);
    EXPECT_FALSE(QFile::exists(pdf)) << "a preview prints nothing";
    EXPECT_FALSE(corps->document().modified()) << "printing an estimate as it was stored changes nothing";
}

// A machine with no printer set up: the estimate goes to a PDF file through
// the program's own printer, under a name the document gives.
TEST_F(WindowTest, WithNoPrinterTheEstimateGoesToAPdfFileOfItsName)
{
    setWindowsSettingsPath(dir.filePath(QStringLiteral("win.ini")));
    // The list of printers is emptied before the output is installed and the edition printer is
    // looked up, so the choice falls on the PDF printer.
    platformprint::setPrinterSource([] { return QList<platformprint::InstalledPrinter>(); });
    installPrinterOutput();
    EXPECT_EQ(editionPrinter().name, QStringLiteral("PDF (fichier)"));
    ASSERT_TRUE(openEstimate(QStringLiteral("DV26002"))) << texts.join(QLatin1Char('|')).toStdString();

    QStringList proposed;
    QString answer;
    // The responder reads answer at each call: empty stands for a cancelled dialog, a path for a
    // chosen file. It is declared after the two variables it refers to, so it is gone before them.
    modal::ScopedResponder<OpenFileRequest> files([&](const OpenFileRequest& r) {
        proposed << r.initialFile;
        return answer;
    });
    // Cancelled: nothing written, nothing said.
    press(Qt::Key_F3, Qt::ControlModifier);
    ASSERT_EQ(proposed.size(), 1);
    const QString name = QFileInfo(proposed[0]).fileName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Devis DV26002 - ")) && name.endsWith(QStringLiteral(".pdf")))
        << name.toStdString();
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    // Hidden and .part files are listed too, so a partial file left behind would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
              QStringList());

    answer = dir.filePath(name);
    press(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
              QStringList{name});
    // pdfText reads the file named by pdf, which must now be the one just written.
    pdf = answer;
    QString imprime = pdfText();
    imprime.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    auto devis = rows(QStringLiteral("SELECT TotalTTC FROM Devis WHERE Code = 'DV26002'"));
    for (const QString& attendu : {QStringLiteral("DV26002"), QStringLiteral("Grellier"), french(devis->Fields(0).Value().toDouble())})
        EXPECT_TRUE(imprime.contains(attendu)) << attendu.toStdString() << "\n" << imprime.toStdString();
    // The next file is proposed in the folder last used.
    answer.clear();
    // This third dialog is cancelled again, but its proposed name has been recorded by then.
    press(Qt::Key_F3, Qt::ControlModifier);
    ASSERT_EQ(proposed.size(), 3);
    EXPECT_EQ(QFileInfo(proposed[2]).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());

    // TearDown does not reset these three process-wide settings, so the test puts them back
    // itself.
    platformprint::setPrinterSource(nullptr);
    setEditionPrinter(PrinterEntry());
    setWindowsSettingsPath(QString());
}
