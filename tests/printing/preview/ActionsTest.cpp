/*
 * Exercises the preview's buttons: printing the current page, copying a part of it, and starting
 * the whole document again for the printer or the archive. Most tests run an edition to the screen
 * first, then press a button while a MessageRecorder answers the question and keeps its text.
 * Printed pages are checked through a PDF written by a real printer driver, or through
 * PictureOutput when pixels matter. Starting again goes back to the calling form through its
 * callback, or runs the edition directly when a list asked for it.
 */
#include "PreviewFixture.h"

#include "platform/print/QtPrinter.h"
#include "printing/drawing/PrinterOutput.h"
#include "support/MessageRecorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace previewtest;

namespace {

// Returns what the program wrote on its standard output. A failed start or a run of over 60
// seconds gives a marker text instead, which then shows up in the message of the failing
// expectation.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(program), args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not run>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ActionsPreviewActionsTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        pdf = dir.filePath(QStringLiteral("page.pdf"));
        // The engine finds a driver by its output letter and is given a plain pointer to a member;
        // the base TearDown clears the services before the fixture is destroyed.
        engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &printer);
    }
    QString pdf;
    // The lambda reads the path each time it is called, so SetUp can still choose the file after
    // this member is built.
    PrinterOutput printer{[this] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        // Tall enough for the 1602 units of a page without a printer.
        p->setPageSize(QPageSize(QSizeF(210, 440), QPageSize::Millimeter));
        p->setPageMargins(QMarginsF(0, 0, 0, 0));
        return platformprint::wrap(std::move(p));
    }};
};

} // namespace

TEST_F(ActionsPreviewActionsTest, ThePageCannotBePrintedBeforeTheEditionEnds)
{
    MessageRecorder messages;
    // The hook runs inside the edition. With 150 customers the first page end comes while two
    // pages are still to be written, and the recorded message keeps the later page ends from
    // clicking again.
    form.onCode = [&](int code) {
        if (code == kCallPageEnd && messages.texts.isEmpty())
            window().Bouton_Click(frmVisu::PrintPage);
    };
    print(150);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Impression de la page impossible")))
        << messages.texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ActionsPreviewActionsTest, YesPrintsTheCurrentPageAloneOnThePrinter)
{
    // At 63 lines a page, 150 customers fill pages of 63, 63 and 24 lines.
    print(150);
    QTest::keyClick(&window(), Qt::Key_PageDown);
    // A recorder built with 1 confirms the question; the one built with 2 in the next test
    // declines it.
    MessageRecorder yes(1);
    QTest::mouseClick(window().Bouton[frmVisu::PrintPage], Qt::LeftButton);
    ASSERT_EQ(yes.texts.size(), 1);
    EXPECT_TRUE(yes.texts[0].contains(QStringLiteral("Confirmez l'impression de la page courante.")));
    EXPECT_EQ(yes.titles[0], QStringLiteral("Impression"));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    // The final dash sends the text to standard output, where run can collect it.
    const QString words = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Page 2 holds customers 64 to 126 under the title.
    for (const char* expected : {"LISTE DES CLIENTS", "Client 064", "640,00", "Client 126", "1260,00"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(expected))) << expected << "\n" << words.toStdString();
    for (const char* absent : {"Client 063", "Client 127"})
        EXPECT_FALSE(words.contains(QString::fromLatin1(absent))) << absent;
    // The screen stays the output: the preview goes on.
    EXPECT_EQ(pageLabel(), QStringLiteral("2/3"));
}

TEST_F(ActionsPreviewActionsTest, NoLeavesThePrinterAlone)
{
    print(10);
    MessageRecorder no(2);
    window().Bouton_Click(frmVisu::PrintPage);
    EXPECT_EQ(no.texts.size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ActionsPreviewActionsTest, AFrameDrawnWithTheMouseIsCopiedAtItsSize)
{
    print(10);
    QWidget* page = window().PicVisu;
    // Both end points belong to the frame: from 20 to 139 is 120 pixels, and from 15 to 64 is 50.
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(20, 15));
    QTest::mouseMove(page, QPoint(80, 40));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(139, 64));
    EXPECT_EQ(window().PicVisu->frame(), QRect(20, 15, 120, 50));
    // The expected pixels come from the page picture itself, at the same rectangle.
    const QImage framed = window().PicVisu->image().copy(QRect(20, 15, 120, 50));
    QTest::mouseClick(window().Bouton[frmVisu::Copy], Qt::LeftButton);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(120, 50));
    // The clipboard may hand back another pixel format, so the copy is converted before it is
    // compared.
    EXPECT_EQ(copied.convertToFormat(framed.format()), framed);
    // Copying also removes the frame, which lets the next drag start afresh.
    EXPECT_TRUE(window().PicVisu->frame().isEmpty());

    // A frame dragged past the picture stops at its edge.
    const QSize size = window().PicVisu->image().size();
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(size.width() - 30, 10));
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(size.width() + 200, 30));
    // The right edge of a QRect is its last pixel, hence the width less one although the mouse
    // went 200 pixels beyond.
    EXPECT_EQ(window().PicVisu->frame().right(), size.width() - 1);
}

TEST_F(ActionsPreviewActionsTest, WithoutAFrameTheVisiblePartOfThePageIsCopied)
{
    print(10);
    window().Bouton_Click(frmVisu::Copy);
    const QImage copied = QGuiApplication::clipboard()->image();
    // With nothing framed, the size to expect is that of the part of the page widget the window
    // lets through.
    EXPECT_EQ(copied.size(), window().PicVisu->visibleRegion().boundingRect().size());
    EXPECT_FALSE(copied.isNull());
}

TEST_F(ActionsPreviewActionsTest, PrintingTheDocumentAsksTheCallingFormToRunItAgain)
{
    print(10);
    ASSERT_TRUE(window().Bouton[frmVisu::PrintDocument]->isVisible());
    // The edition itself has already called the form, for instance at its page end; clearing
    // leaves just the call made by the button.
    form.calls.clear();
    MessageRecorder yes(1);
    QTest::mouseClick(window().Bouton[frmVisu::PrintDocument], Qt::LeftButton);
    ASSERT_EQ(yes.texts.size(), 1);
    EXPECT_TRUE(yes.texts[0].contains(QStringLiteral("Confirmez-vous l'impression du document actuel ?")));
    ASSERT_EQ(form.calls.size(), 1);
    EXPECT_EQ(form.calls[0].first, kCallPrintAgain);
    EXPECT_EQ(form.calls[0].second, (QVariantList{QStringLiteral("I")}));
    // The preview has ended by now: the current page is -1, as after Escape.
    EXPECT_EQ(window().GetPageCourante(), -1);
}

TEST_F(ActionsPreviewActionsTest, ArchivingAsksForTheArchiveOutput)
{
    print(10);
    form.calls.clear();
    MessageRecorder yes(1);
    window().Bouton_Click(frmVisu::ArchiveDocument);
    // QList::value gives an empty text when no message came, so the expectation fails instead of
    // reading past the end.
    EXPECT_TRUE(yes.texts.value(0).contains(QStringLiteral("la sauvegarde du document actuel")));
    ASSERT_EQ(form.calls.size(), 1);
    // The form receives the same kind of call as for printing, with another letter as its
    // argument.
    EXPECT_EQ(form.calls[0].second, (QVariantList{QStringLiteral("V")}));
}

TEST_F(ActionsPreviewActionsTest, WithoutACallerTheDocumentCannotBePrintedAgain)
{
    // Without a form, and with no list set as caller, nothing could run the edition again, so both
    // buttons stay hidden.
    edition.Feuille = nullptr;
    print(10);
    EXPECT_FALSE(window().Bouton[frmVisu::PrintDocument]->isVisible());
    EXPECT_FALSE(window().Bouton[frmVisu::ArchiveDocument]->isVisible());
}

TEST_F(ActionsPreviewActionsTest, ThePreviewOfAPageHasThePixelsOfItsDirectDrawing)
{
    print(150);
    QTest::keyClick(&window(), Qt::Key_PageDown);
    // The direct drawing puts one pixel to a layout unit, which matches the preview at zoom 1
    // alone.
    ASSERT_EQ(window().zoom(), 1);
    // The picture is kept before FinForm ends the preview.
    const QImage replayed = window().PicVisu->image();
    window().FinForm();

    PictureOutput direct;
    direct.size = replayed.size();
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &direct);
    edition.Sortie = QLatin1Char(kOutputPrinter);
    print(150);
    ASSERT_EQ(direct.pages.size(), 3);
    // Index 1 is page 2, the page reached with Page Down above. Both pictures need the same format
    // before their pixels are compared.
    const QImage drawn = direct.pages[1].convertToFormat(replayed.format());
    ASSERT_EQ(drawn.size(), replayed.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != replayed.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Page 1 must look different, otherwise equal pixels would not prove that the right page was
    // compared.
    EXPECT_NE(drawn, direct.pages[0].convertToFormat(replayed.format()));
}

namespace {

// A caller with no sort order of its own, which ignores being told that an edition is running.
class ListCaller : public EditionHolder {
public:
    void setEditionEnCours(bool) override {}
    QString orderBy() const override { return QString(); }
};

} // namespace

TEST_F(ActionsPreviewActionsTest, AListEditionIsStartedAgainOnThePrinter)
{
    ListCaller list;
    // The caller is now a list instead of a form; together with the list printing flag this keeps
    // the print button visible.
    edition.Feuille = nullptr;
    edition.Appelant = &list;
    setListPrinting(true);
    print(150);
    ASSERT_TRUE(window().Bouton[frmVisu::PrintDocument]->isVisible());
    PictureOutput direct;
    // PictureOutput creates its pages at this size, so it must be set before the edition restarts.
    direct.size = window().PicVisu->image().size();
    engineServices().drivers.insert(QLatin1Char(kOutputPrinter), &direct);
    MessageRecorder yes(1);
    window().Bouton_Click(frmVisu::PrintDocument);
    // The test does not call print again: these three pages come from the button.
    EXPECT_EQ(direct.pages.size(), 3);
    EXPECT_EQ(printEngine().output(), QLatin1Char(kOutputPrinter));
    EXPECT_FALSE(listPrinting());
}

using ActionsPreviewTest = PreviewTest;

TEST_F(ActionsPreviewTest, FramesGoingOnBelowTheirBlockAreDrawnThroughTheEmptySpace)
{
    Layout l;
    LayoutBlock body;
    body.name = QStringLiteral("Corps");
    body.height = 50;
    LayoutBlock foot;
    foot.name = QStringLiteral("Pied");
    foot.height = 40;
    // The foot goes to the bottom of the page, which leaves the gap the frame has to cross.
    foot.atBottom = true;
    // In layout units Corps covers 0 to 50 and Pied 50 to 90, so a frame ending at 80 stops 30
    // units into the foot.
    l.blocks << body << foot;
    // From the body down into the foot.
    l.items << textItem(kItemFrame, QRect(QPoint(100, 10), QPoint(300, 80)));
    layout = l;
    language.script = [](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Corps"));
        e.ImprimeBlocs(QStringLiteral("Pied"));
    };
    LanceEdition(edition);
    const QImage page = window().PicVisu->image();
    ASSERT_EQ(window().zoom(), 1);
    // The frame's sides stand at x 100 and 300. At 200 the point lies inside it and at 50 outside,
    // so both must stay light.
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // Half way down the page, between the body and the foot.
    EXPECT_TRUE(dark(100, 800));
    EXPECT_TRUE(dark(300, 800));
    EXPECT_FALSE(dark(200, 800));
    EXPECT_FALSE(dark(50, 800));
}
