/*
 * Tests printing and repagination from a document body window, end to end. SetUp stores the
 * delivered estimate layout in a temporary database, points the global engine services at fixture
 * members, writes a 100-line document and opens its body. The tests then drive the window with
 * keys and clicks, and a responder answers the print dialog in the user's place. Results are read
 * back from three sides: the text of the PDF file, the pagination held by the body, and the pixels
 * of the grid image where page rules are drawn. The engine services and the layout base are global
 * state, so TearDown has to clear them before the fixture's members go.
 */
#include "BodyWindowFixture.h"

#include "company/lifecycle/BasesSociete.h"
#include "core/forms/InstallWindowHooks.h"
#include "core/messages/WindowHooks.h"
#include "documents/bodywindow/BodyIconBar.h"
#include "documents/bodywindow/CellEntry.h"
#include "documents/editor/LineStore.h"
#include "platform/print/QtPrinter.h"
#include "printing/Edition.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutStore.h"
#include "printing/layouts/LayoutText.h"
#include "printing/preview/frmVisu.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/FormTexts.h"
#include "support/RecordingPanel.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

using namespace printing;

// Googletest finds this by argument-dependent lookup in the namespace of QString, the global one.
// Inside the anonymous namespace below, that lookup would miss it and failures would not show the
// text in this form.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A file that cannot be opened gives the same empty string as an empty file, so a wrong path shows
// up only in what the caller makes of empty text.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The file name is the type followed by "-1.txt", so DEVIS reads standard/DEVIS-1.txt. Parse
// faults are reported with EXPECT, because ASSERT cannot be used in a function that returns a
// value; the test is marked failed but the layout is still returned.
Layout deliveredLayout(const QString& type)
{
    QStringList faults;
    const QString folder = QStringLiteral(PRINT_DATA "standard/");
    Layout l = parseLayoutText(readText(folder + type + QStringLiteral("-1.txt")), folder, faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    return l;
}

// The careful printer, pressing Esc once the edition reaches a page.
class EscOnPage : public OutputDriver {
public:
    // The wrapped driver is held by reference and must outlive this object. Apart from the key
    // posted in startPage, calls are forwarded unchanged.
    EscOnPage(OutputDriver& inner, int page) : inner_(inner), page_(page) {}
    // Becomes null by itself if the widget is destroyed; without a target no key is posted.
    QPointer<QWidget> target;

    bool startDocument(PrintEngine& e) override { return inner_.startDocument(e); }
    bool startPage(PrintEngine& e) override
    {
        // The key is posted, not sent: it waits in the queue until events are next processed, so
        // this page still starts normally and the interruption comes through the same path as a
        // real key press. The event queue takes ownership of the event.
        if (e.pageNumber() == page_ && target)
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        return inner_.startPage(e);
    }
    void drawBlock(PrintEngine& e, int block, QPoint origin, const QStringList& values) override
    {
        inner_.drawBlock(e, block, origin, values);
    }
    bool endPage(PrintEngine& e) override { return inner_.endPage(e); }
    void endDocument(PrintEngine& e) override { inner_.endDocument(e); }
    void fillEmpty(PrintEngine& e, const EmptySpace& s) override { inner_.fillEmpty(e, s); }
    void abort() override { inner_.abort(); }
    PageDevice* pageDevice() override { return inner_.pageDevice(); }

private:
    OutputDriver& inner_;
    int page_;
};

// The body of an estimate of 100 priced lines, "Ligne 001" to "Ligne 100",
// that the estimate layout delivered with the program lays out on three A4
// pages; the careful printer writes a PDF file.
class BodyPrintWindowTest : public BodyWindowTest {
protected:
    static constexpr int kLines = 100;

    BodyPrintWindowTest() : BodyWindowTest({"Suivi"}) {}

    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installWindowHooks();
        schema::writeDatabase(schema::layoutDatabase(), dir.filePath(QStringLiteral("PrmEdt.mdb")));
        layouts = OuvreBase({dir.filePath(QStringLiteral("PrmEdt.mdb"))});
        // The layout is expected to be stored under number 1, which is the number the dialog
        // request carries and the one the refusal test deletes.
        ASSERT_EQ(EnregistreParamEdition(layouts.get(), deliveredLayout(QStringLiteral("DEVIS")), QRect(0, 0, 800, 2000)), 1);
        setBaseEditions(layouts);
        QStringList faults;
        headings = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
        pdf = dir.filePath(QStringLiteral("devis.pdf"));
        EngineServices& s = engineServices();
        s.language = &language;
        // Looks the type up in headings at call time and gives an empty optional for an unknown
        // code. Both returns spell out the optional type because the lambda's return type is
        // deduced and the two must agree.
        s.loadEditionType = [this](const QString& type) {
            for (const SourceType& t : headings.types)
                if (t.code == type)
                    return std::optional<EditionType>(t.record);
            return std::optional<EditionType>();
        };
        // The services keep the address of a fixture member, which is why TearDown resets them.
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output);
        // As on a workstation: the layout without output measures with the printer.
        s.device = output.pageDevice();

        document(QStringLiteral("Devis"), QStringLiteral("D0002"),
                 {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", false}, {"DossierEuro", false}});
        std::vector<LigneDocument> ls;
        // The number is padded to three digits, so 7 gives "Ligne 007". firstLineOf searches for
        // exactly three digits and depends on this.
        for (int n = 1; n <= kLines; ++n)
            ls.push_back(priced(u'F', QStringLiteral("Ligne %1").arg(n, 3, 10, QLatin1Char('0')), 1, 10));
        lines(QStringLiteral("D0002"), ls);
        // Records each request for the tests to inspect, then answers with the layout number it
        // was given and one copy. chosenOutput is read when the dialog is asked for, so a test may
        // change it after SetUp.
        dialog = std::make_unique<modal::ScopedResponder<PrintDialogRequest>>([this](const PrintDialogRequest& r) {
            asked.push_back(r);
            return PrintDialogRequest::Choice{true, chosenOutput, r.numero, 1};
        });
        // Opened last, once the layout, the services and the document lines are in place.
        ASSERT_TRUE(openBody(QStringLiteral("D0002")));
    }
    void TearDown() override
    {
        dialog.reset();
        // A test may leave the preview open. It is closed while the services and the layout base
        // it was made with are still there.
        if (frmVisu* preview = previewWindow())
            preview->FinForm();
        QCoreApplication::processEvents();
        // Drops the pointers to language, output and the page device, as well as the lambda that
        // captured this, before those members are destroyed.
        engineServices() = EngineServices();
        windowhooks::install(windowhooks::Hooks());
        // The global reference to the layout base is given up before the base is closed.
        setBaseEditions(nullptr);
        FermeBase(layouts);
        BodyWindowTest::TearDown();
    }

    // The pages of the PDF file, as text.
    QStringList pdfPages()
    {
        QProcess p;
        // The final "-" sends the text to standard output. If pdftotext is not installed or the
        // PDF does not exist, there is no output and the list comes back empty, so the page count
        // checks fail instead of being skipped.
        p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so three pages split into four pieces, the
        // last one empty. A last page that is really blank is dropped too.
        while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    // The designation of the first document line printed on a page.
    static QString firstLineOf(const QString& page)
    {
        // Gives an empty string when the page has no such text. A changed line such as "Ligne 002
        // modifiée" is reduced to "Ligne 002".
        return QRegularExpression(QStringLiteral("Ligne \\d{3}")).match(page).captured(0);
    }
    // The designations of the lines the body marks as starting a page.
    QStringList pageStarts()
    {
        QStringList out;
        // The pagination identifies lines by NumBuf, not by position, so each one is searched for
        // in the store. Page 1 has no entry: three pages give two designations, and page n starts
        // at index n - 2.
        for (qint32 n : corps->pagination().starts())
            for (const LigneDocument& l : corps->document().store().lines())
                if (l.NumBuf == n)
                    out << l.Libelle;
        return out;
    }
    // Dark pixels along the top edge of a grid row, right of the row header.
    int rulePixels(int row, QRgb colour)
    {
        const QImage& image = corps->grid()->image();
        // Rows count from 1, so row 3 has its top edge at twice the row height.
        const int y = (row - 1) * corps->grid()->rowHeight();
        int count = 0;
        // The mask leaves out the alpha byte, so only red, green and blue are compared. The tests
        // take more than 100 matching pixels as a rule and 0 as none.
        for (int x = BodyGrid::kRowHeaderWidth + 2; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++count;
        return count;
    }
    // Goes to a page as a user would: the old number is selected so that typing replaces it, and
    // Tab leaves the field, which makes the body act on the number. Events are processed before
    // and after so that focus changes have taken effect when the next step runs.
    void typePage(const QString& text)
    {
        corps->NumPage->setFocus();
        QCoreApplication::processEvents();
        corps->NumPage->selectAll();
        QTest::keyClicks(corps->NumPage, text);
        QTest::keyClick(corps->NumPage, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void repaginate() { QTest::mouseClick(corps->PanIcone->Icone[body::kIconRepaginate], Qt::LeftButton); }
    QString designation() const { return corps->document().store().line(line()).Libelle; }
    // Puts the line of that designation on screen, as high as the lines
    // below allow; its row.
    int showLine(const QString& libelle)
    {
        const auto& ls = corps->document().store().lines();
        for (size_t i = 0; i < ls.size(); ++i)
            if (ls[i].Libelle == libelle) {
                // Screen lines count from 1 and the store's vector from 0, hence the + 1. The full
                // refresh redraws the whole grid, so that rulePixels reads an image that matches
                // the new position.
                body::ScreenChange c = corps->screen().place(int(i) + 1, 1);
                c.full = true;
                corps->refresh(c);
                // Near the end of the document the line cannot reach the top row, so its real row
                // is asked for instead of assuming 1.
                return corps->screen().rowOf(int(i) + 1);
            }
        // Rows start at 1, so 0 means that no line has this designation; callers check for it
        // before they count pixels.
        return 0;
    }

    std::shared_ptr<dao::Database> layouts;
    HeadingsSource headings;
    language::LayoutLanguage language;
    QString pdf;
    // The lambda reads pdf when it runs, not when this member is initialised. The path is still
    // empty at construction and is set in SetUp before the page device is first asked for.
    PrinterOutput output{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        return platformprint::wrap(std::move(p));
    }};
    // The answer the dialog responder gives for the output; the preview tests switch it to the
    // screen before they press Ctrl+F3.
    QChar chosenOutput = QLatin1Char(kOutputPrinter);
    std::vector<PrintDialogRequest> asked;
    // Held by pointer so that its life starts in SetUp and ends first in TearDown.
    std::unique_ptr<modal::ScopedResponder<PrintDialogRequest>> dialog;
};

TEST_F(BodyPrintWindowTest, CtrlF3SavesAModifiedDocumentOpensTheDialogAndPrintsItsLines)
{
    // The store is changed directly, without going through cell entry, so the modified flag has to
    // be set by hand for the print command to have something to save.
    corps->document().store().at(2).Libelle = QStringLiteral("Ligne 002 modifiée");
    corps->document().setModified(true);
    press(Qt::Key_F3, Qt::ControlModifier);

    EXPECT_EQ(value(QStringLiteral("SELECT Libelle FROM DevisLigne WHERE Code = 'D0002' AND NumLig = 2")).toString(),
              QStringLiteral("Ligne 002 modifiée"));
    EXPECT_FALSE(corps->document().modified());
    // The messages collected so far are printed on failure, since a refusal shown to the user is
    // the likely reason for a missing dialog.
    ASSERT_EQ(asked.size(), 1u) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(asked[0].typeParam, QStringLiteral("DEVIS"));
    EXPECT_EQ(asked[0].numero, 1);
    EXPECT_FALSE(asked[0].mode.isNull());
    EXPECT_EQ(asked[0].exemplaires, std::optional<int>(1));
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 3) << pages.join(QStringLiteral("\n----\n")).toStdString();
    const QString all = pages.join(QLatin1Char('\n'));
    // The expected texts hold accented letters and a degree sign, so they are converted from UTF-8
    // and not from Latin-1.
    for (const char* expected : {"DEVIS N° D0002", "Ligne 001", "Ligne 002 modifiée", "Ligne 050", "Ligne 100"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;
    // The edition leaves its pagination: the lines that start pages 2 and 3 on paper.
    EXPECT_EQ(pageStarts(), (QStringList{firstLineOf(pages[1]), firstLineOf(pages[2])}));
    EXPECT_TRUE(corps->PanPage->isVisible());
}

TEST_F(BodyPrintWindowTest, RepaginatingDrawsTwoPageRulesWhereThePrintedPagesStartAndShowsThreePages)
{
    EXPECT_FALSE(corps->PanPage->isVisible());
    repaginate();

    ASSERT_TRUE(corps->PanPage->isVisible()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(corps->PanIcone->latched(body::kIconRepaginate));
    EXPECT_EQ(corps->NbPage->text(), QStringLiteral("3"));
    EXPECT_EQ(corps->NumPage->Text().toInt(), 1);
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Repagination en cours ... (Esc pour interrompre)")));
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing is output";
    // Copied before printing, because the edition leaves a pagination of its own in the body and
    // would replace the one under test.
    const QStringList starts = pageStarts();
    ASSERT_EQ(starts.size(), 2);

    // The same pages as on paper.
    press(Qt::Key_F3, Qt::ControlModifier);
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(starts, (QStringList{firstLineOf(pages[1]), firstLineOf(pages[2])}));

    // A rule above the first line of page 3, none above the next line.
    typePage(QStringLiteral("3"));
    // Page 3 is the second entry, since the list begins with page 2.
    EXPECT_EQ(designation(), starts[1]);
    const int row = corps->screen().currentRow();
    EXPECT_GT(rulePixels(row, qRgb(0, 0, 0)), 100);
    EXPECT_EQ(rulePixels(row + 1, qRgb(0, 0, 0)), 0);
    EXPECT_EQ(rulePixels(row - 1, qRgb(0, 0, 0)), 0);
}

TEST_F(BodyPrintWindowTest, ThePageFieldGoesToAPageAndRefusesOneBeyondThePagination)
{
    repaginate();
    const QStringList starts = pageStarts();
    ASSERT_EQ(starts.size(), 2);

    typePage(QStringLiteral("3"));
    EXPECT_EQ(designation(), starts[1]);
    EXPECT_EQ(corps->NumPage->Text().toInt(), 3);
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Recherche de la page 3 en cours ...")));

    typePage(QStringLiteral("1"));
    EXPECT_EQ(line(), 1);

    // Walking down: the field follows the page of the current line.
    corps->Cellule->setFocus();
    for (int n = 1; n < kLines && designation() != starts[0]; ++n)
        press(Qt::Key_Down);
    EXPECT_EQ(corps->NumPage->Text().toInt(), 2);
    // One line above the start of page 2 is the last line of page 1, so the field must change on
    // exactly this step.
    press(Qt::Key_Up);
    EXPECT_EQ(corps->NumPage->Text().toInt(), 1);

    texts.clear();
    const int before = line();
    // The pagination has three pages, so 4 is the first number to be refused. The refusal must
    // leave the focus in the field and the current line where it was.
    typePage(QStringLiteral("4"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], decoded(QStringLiteral("!#Numéro de page inexistant !")));
    EXPECT_EQ(titles.last(), QStringLiteral("Pages"));
    EXPECT_EQ(QApplication::focusWidget(), corps->NumPage);
    EXPECT_EQ(line(), before);
}

TEST_F(BodyPrintWindowTest, InsertingALineHidesThePagePanelUntilTheNextRepagination)
{
    // The line operations stand in here: F9 inserts an empty line.
    body::windowHooks().action = [](frmDFCorps* w, body::BodyAction a) {
        if (a != body::BodyAction::InsertLine)
            return false;
        // The current line is the one below the start of page 2, so the new line goes in after the
        // page start. The line that carried the rule keeps its designation and can be found again
        // by it.
        w->document().store().OpereLigne(body::kInsertBefore, w->screen().currentLine());
        body::ScreenChange all;
        all.full = true;
        w->refresh(all);
        return true;
    };
    repaginate();
    ASSERT_TRUE(corps->PanPage->isVisible());
    typePage(QStringLiteral("2"));
    const QString start = designation();
    press(Qt::Key_Down);
    corps->Cellule->setFocus();
    press(Qt::Key_F9);

    EXPECT_EQ(corps->document().store().count(), kLines + 1);
    EXPECT_FALSE(corps->PanPage->isVisible());
    EXPECT_FALSE(corps->PanIcone->latched(body::kIconRepaginate));
    // The old rule stays, in the colour of a pagination not confirmed.
    int row = showLine(start);
    ASSERT_GT(row, 0);
    // Black marks a confirmed pagination and mid grey a stale one, so the same row is checked for
    // both colours.
    EXPECT_EQ(rulePixels(row, qRgb(0, 0, 0)), 0);
    EXPECT_GT(rulePixels(row, qRgb(0x80, 0x80, 0x80)), 100);

    repaginate();
    EXPECT_TRUE(corps->PanPage->isVisible());
    // The one extra empty line does not push the document to a fourth page.
    EXPECT_EQ(corps->NbPage->text(), QStringLiteral("3"));
    // The page start is read again instead of reusing start, as the inserted line may have moved
    // the break.
    row = showLine(pageStarts().value(0));
    ASSERT_GT(row, 0);
    EXPECT_GT(rulePixels(row, qRgb(0, 0, 0)), 100);
}

TEST_F(BodyPrintWindowTest, APageBreakToggledOrADesignationRebuiltAlsoMakeThePaginationStale)
{
    body::installCellEntry();
    // The line operations stand in for Ctrl+P; the designation window
    // gives back a text as short as the one it had.
    bool toggled = false;
    body::windowHooks().action = [&](frmDFCorps* w, body::BodyAction a) {
        if (a != body::BodyAction::TogglePageBreak)
            return false;
        // Flips the flag straight in the store and does not touch the pagination; making it stale
        // is left to the window once the hook has returned true.
        LigneDocument& l = w->document().store().at(w->screen().currentLine());
        l.Drapeaux.SautPage = !l.Drapeaux.SautPage;
        toggled = true;
        return true;
    };
    body::windowHooks().designationEditor = [](frmDFCorps*, const QString&) -> std::optional<QString> {
        return QStringLiteral("Ligne 005 bis");
    };
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"page break", Qt::Key_P, Qt::ControlModifier}, {"designation", Qt::Key_F4, Qt::NoModifier}};
    // Both cases share one window. Repaginating at the top of each pass brings the panel back, so
    // that its disappearance can be put down to this pass's key.
    for (const auto& c : cases) {
        repaginate();
        ASSERT_TRUE(corps->PanPage->isVisible()) << c.what;
        typePage(QStringLiteral("1"));
        for (int n = 0; n < 4; ++n)
            press(Qt::Key_Down);
        // Tab is pressed at most ten times, and the assertion below catches a column that was not
        // reached.
        for (int n = 0; n < 10 && column() != body::kDesignationColumn; ++n)
            press(Qt::Key_Tab);
        ASSERT_EQ(column(), body::kDesignationColumn) << c.what;
        press(c.key, c.modifiers);
        EXPECT_FALSE(corps->PanPage->isVisible()) << c.what;
        // The number of lines is unchanged, so the pagination did not become stale through an
        // insertion.
        EXPECT_EQ(corps->document().store().count(), kLines) << c.what;
    }
    EXPECT_TRUE(toggled);
    EXPECT_EQ(corps->document().store().line(5).Libelle, QStringLiteral("Ligne 005 bis"));
}

TEST_F(BodyPrintWindowTest, EscDuringThePrintStopsTheEditionAndRemovesThePageRules)
{
    repaginate();
    const QStringList starts = pageStarts();
    ASSERT_EQ(starts.size(), 2);
    // Wraps the fixture's PDF output: page 1 is printed normally and Esc is posted as page 2
    // starts.
    EscOnPage esc(output, 2);
    esc.target = corps->grid();
    // Takes the place of the driver that SetUp registered for the same output.
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &esc);
    press(Qt::Key_F3, Qt::ControlModifier);

    EXPECT_TRUE(ImpressionArretee());
    EXPECT_FALSE(corps->pagination().exists());
    EXPECT_FALSE(corps->PanPage->isVisible());
    EXPECT_TRUE(corps->isVisible()) << "Esc does not reach the window";
    // Unlike after an insertion, no grey rule may remain either: the interrupted edition removes
    // the earlier pagination altogether. The starts were copied beforehand, since the body can no
    // longer supply them.
    for (const QString& start : starts) {
        const int row = showLine(start);
        ASSERT_GT(row, 0);
        EXPECT_EQ(rulePixels(row, qRgb(0, 0, 0)), 0) << start.toStdString();
        EXPECT_EQ(rulePixels(row, qRgb(0x80, 0x80, 0x80)), 0) << start.toStdString();
    }
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Edition en cours ... (Esc pour interrompre)")));
}

TEST_F(BodyPrintWindowTest, WithoutAnyLayoutPrintingAndRepaginatingAreRefused)
{
    // This is the only layout SetUp stored for the type, so none is left for either command.
    ASSERT_TRUE(deleteLayout(layouts.get(), QStringLiteral("DEVIS"), 1));
    // Marked as modified so that the test can tell whether the refusal comes before the save.
    corps->document().setModified(true);
    texts.clear();
    titles.clear();
    press(Qt::Key_F3, Qt::ControlModifier);
    repaginate();

    const QString refusal = decoded(QStringLiteral(
        "i#Aucun paramétrage n'a été défini pour cette édition.@Pour créer un paramétrage, référez-vous au menu :@"
        "Utilitaires/Paramétrage Editions@de la fenêtre 'Initialisation'."));
    // One message for each of the two commands; the text is the same and only the window title
    // tells them apart.
    EXPECT_EQ(texts, (QStringList{refusal, refusal}));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Imprimer"), QStringLiteral("Repaginer")}));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(corps->document().modified()) << "nothing saved";
    EXPECT_FALSE(corps->PanPage->isVisible());
    EXPECT_FALSE(corps->PanIcone->latched(body::kIconRepaginate));
}

TEST_F(BodyPrintWindowTest, PrintingTheScreenPreviewReprintsThroughTheBodyOnThePrinter)
{
    installPreview();
    chosenOutput = QLatin1Char(kOutputScreen);
    press(Qt::Key_End, Qt::ControlModifier);
    ASSERT_GT(line(), 90);
    press(Qt::Key_F3, Qt::ControlModifier);
    frmVisu* preview = previewWindow();
    ASSERT_TRUE(preview);
    // The body goes to the page the preview shows.
    EXPECT_EQ(preview->GetPageCourante(), 1);
    EXPECT_EQ(line(), 1);
    ASSERT_TRUE(preview->Bouton[frmVisu::PrintDocument]->isVisible());
    EXPECT_FALSE(QFile::exists(pdf));

    // Cleared so that the confirmation is the only message counted.
    texts.clear();
    QTest::mouseClick(preview->Bouton[frmVisu::PrintDocument], Qt::LeftButton);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Confirmez-vous l'impression du document actuel ?")));
    // The count stays at the one request made for the preview: the reprint reuses that choice and
    // changes only the output.
    EXPECT_EQ(asked.size(), 1u) << "no second dialog";
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages.join(QLatin1Char('\n')).contains(QStringLiteral("Ligne 100")));
    EXPECT_EQ(corps->printRecord().Sortie, QLatin1Char(kOutputScreen)) << "the record's output comes back";
}

TEST_F(BodyPrintWindowTest, ClosingTheDocumentClosesThePreviewOfItsEdition)
{
    installPreview();
    chosenOutput = QLatin1Char(kOutputScreen);
    press(Qt::Key_F3, Qt::ControlModifier);
    // A guarded pointer, because closing the body may delete the preview and the last check must
    // not read a dead object.
    QPointer<frmVisu> preview = previewWindow();
    ASSERT_TRUE(preview && preview->isVisible());

    // Its print button would call the body that is gone.
    delete form.data();
    ASSERT_FALSE(corps);
    // Deferred deletions are not carried out by an ordinary pass over the events at this level, so
    // they are flushed explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The preview may be deleted or just hidden; either way it can no longer be clicked.
    EXPECT_TRUE(!preview || !preview->isVisible());
}

TEST_F(BodyPrintWindowTest, ThePagePanelShowsUncutAtEveryScale)
{
    // The first function builds a separate body on the document written by SetUp, and the second
    // brings it to the state to be checked.
    const QStringList problems = formtexts::renderAndCheck(
        QStringLiteral("frmDFCorpsPages"),
        [] {
            auto* b = new frmDFCorps;
            b->ActiveScroll({nullptr, QStringLiteral("DEVCLI"), QStringLiteral("D0002"),
                             QStringLiteral("Devis [D0002]"), QString(), 0, false, QString(), false});
            return b;
        },
        [](QWidget* w) {
            auto* b = static_cast<frmDFCorps*>(w);
            // The page panel stays hidden until a pagination exists, so without this call there
            // would be nothing to measure.
            b->Repagine();
            EXPECT_TRUE(b->PanPage->isVisible());
        });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
