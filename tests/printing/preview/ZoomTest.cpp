/*
 * Checks which zoom factors the print preview offers and how its window moves among them. The
 * first two tests call the list functions directly, with sizes and texts as plain input. The
 * others drive the real window by keys and clicks, compare it with the list it reports, and expect
 * the zoom to be stored for the edition type on closing and read back at the next printing.
 */
#include "PreviewFixture.h"
#include "support/FormTexts.h"

#include "printing/preview/ZoomList.h"

#include <QTest>

using namespace previewtest;

TEST(ZoomListTest, FitsThePageAndAddsTheStepsBetween)
{
    struct Case {
        const char* name;
        ZoomFit fit;
        QList<double> zooms;
    };
    // Each fit holds the page size, the window size and the list flag. In "narrower" the width
    // gives 240 / 800 = 0.3 and the height 800 / 1600 = 0.5; the steps 0.4, 0.6 and 0.8 above the
    // lowest fit are merged in, and 1 ends the list.
    const Case cases[] = {
        // Portrait page taller than the window: whole page = fit height.
        {"portrait", {QSizeF(768, 1602), QSizeF(900, 801), false}, {0.5, 0.6, 0.8, 1}},
        // Wider and taller: fit width comes in too.
        {"narrow window", {QSizeF(768, 1602), QSizeF(384, 801), false}, {0.5, 0.6, 0.8, 1}},
        {"narrower", {QSizeF(800, 1600), QSizeF(240, 800), false}, {0.3, 0.4, 0.5, 0.6, 0.8, 1}},
        // A list type fits only what passes the window.
        {"list type", {QSizeF(768, 1602), QSizeF(900, 801), true}, {0.5, 0.6, 0.8, 1}},
        {"small list page", {QSizeF(768, 1602), QSizeF(150, 1700), true}, {150.0 / 768, 0.2, 0.4, 0.6, 0.8, 1}},
        {"list type inside", {QSizeF(768, 600), QSizeF(900, 801), true}, {1}},
        // A window larger than the page: 1 and the whole page only.
        {"large window", {QSizeF(400, 500), QSizeF(1000, 1000), false}, {1, 2}},
        // Landscape: the width chooses.
        {"landscape", {QSizeF(1600, 768), QSizeF(1200, 900), false}, {0.75, 0.8, 1}},
    };
    for (const Case& c : cases) {
        const QList<double> got = zoomList(c.fit);
        // A wrong size must end the test here, because the loop below indexes the expected list by
        // the size of the other.
        ASSERT_EQ(got.size(), c.zooms.size()) << c.name;
        for (qsizetype i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.zooms[i], 1e-9) << c.name << " entry " << i;
    }
}

TEST(ZoomListTest, StepsLabelsAndStoredValues)
{
    const QList<double> list{0.35, 0.4, 0.6, 0.8, 1};
    EXPECT_EQ(zoomBelow(list, 0.6), 0.4);
    EXPECT_EQ(zoomAbove(list, 0.6), 0.8);
    EXPECT_EQ(zoomBelow(list, 0.35), std::nullopt);
    EXPECT_EQ(zoomAbove(list, 1), std::nullopt);
    // 0.7 is no entry of the list: the next step is found by value, not by position.
    EXPECT_EQ(zoomAbove(list, 0.7), 0.8);
    // Below the first entry the zoom is raised to it, and 0.354 snaps to its close neighbour 0.35,
    // but 0.5 stays although the list lacks it.
    EXPECT_EQ(keptInList(list, 0.3), 0.35);
    EXPECT_EQ(keptInList(list, 0.354), 0.35);
    EXPECT_EQ(keptInList(list, 0.5), 0.5);
    EXPECT_EQ(zoomLabel(0.35), QStringLiteral("35%"));
    EXPECT_EQ(zoomLabel(0.4747), QStringLiteral("47%"));
    EXPECT_EQ(zoomLabel(1), QStringLiteral("100%"));
    // Stored zooms outside 0.3 to 1, and texts that are no number, start at 1. A decimal comma is
    // read like a point.
    for (const auto& [stored, zoom] : {std::pair{"0.25", 1.0}, {"0.3", 0.3}, {"0,8", 0.8}, {"1", 1.0}, {"1.2", 1.0},
                                       {"", 1.0}, {"abc", 1.0}})
        EXPECT_EQ(startingZoom(QString::fromLatin1(stored)), zoom) << stored;
}

using ZoomPreviewTest = PreviewTest;

TEST_F(ZoomPreviewTest, ALowStoredZoomStartsAtFullSizeAndClosingWritesTheZoomBack)
{
    EcritParametre(QStringLiteral("LSTCLI"), QStringLiteral("EditVisu"), QStringLiteral("0.25"));
    print(150);
    EXPECT_EQ(window().zoom(), 1);
    EXPECT_EQ(window().lblZoom->text(), QStringLiteral("100%"));
    EXPECT_EQ(window().PicVisu->image().width(), 960);
    QTest::keyClick(&window(), Qt::Key_Minus);
    const double smaller = window().zoom();
    EXPECT_LT(smaller, 1);
    QTest::keyClick(&window(), Qt::Key_Escape);
    // The comparison is exact, so the stored text must keep enough digits to give back the same
    // double.
    EXPECT_EQ(LitParametre(QStringLiteral("LSTCLI"), QStringLiteral("EditVisu")).toDouble(), smaller);
    // The next edition of the type starts there.
    print(10);
    EXPECT_EQ(window().zoom(), smaller);
    EXPECT_EQ(window().PicVisu->image().width(), qRound(960 * smaller));
}

TEST_F(ZoomPreviewTest, PlusAndMinusWalkTheZoomListAndFullPageReturns)
{
    print(150);
    const QList<double> zooms = window().zoomList();
    // Entry 2 is read further down, so a shorter list has to stop the test.
    ASSERT_GE(zooms.size(), 3);
    EXPECT_EQ(zooms.last(), 1);
    EXPECT_FALSE(window().Bouton[frmVisu::ZoomIn]->isEnabled());
    // The window opens on the last entry, so the first press of Minus lands on the one before it.
    for (qsizetype i = zooms.size() - 2; i >= 0; --i) {
        QTest::keyClick(&window(), Qt::Key_Minus);
        EXPECT_EQ(window().zoom(), zooms[i]);
    }
    EXPECT_FALSE(window().Bouton[frmVisu::ZoomOut]->isEnabled());
    QTest::keyClick(&window(), Qt::Key_Plus);
    QTest::keyClick(&window(), Qt::Key_Plus);
    EXPECT_EQ(window().zoom(), zooms[2]);
    EXPECT_EQ(window().lblZoom->text(), zoomLabel(zooms[2]));

    // The first click goes to the lowest entry, the second returns to the zoom in use before.
    QTest::mouseClick(window().Bouton[frmVisu::FullPage], Qt::LeftButton);
    EXPECT_EQ(window().zoom(), zooms.first());
    // The whole page fits the window's height.
    EXPECT_LE(window().PicVisu->height(), window().scroll->maximumViewportSize().height());
    QTest::mouseClick(window().Bouton[frmVisu::FullPage], Qt::LeftButton);
    EXPECT_EQ(window().zoom(), zooms[2]);
}

TEST_F(ZoomPreviewTest, TheWindowShowsItsButtonsAndLabelsUncut)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmVisu"), [] { return new frmVisu; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
