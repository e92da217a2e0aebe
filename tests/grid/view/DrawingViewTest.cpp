/*
 * Checks what the grid draws by comparing images: where the ink falls, what a highlight or a
 * scroll changes, and whether a redraw equals a fresh drawing. Most comparisons are exact, pixel
 * for pixel, against an image taken earlier or one from a second DemoGrid. Counters on the host
 * and on the canvas add how much work a drawing took, and must be reset just before the step being
 * measured.
 */
#include "DemoGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace grid;

namespace {

// Columns of the rectangle holding a pixel darker than the background.
QPair<int, int> inkSpan(const QImage& image, const QRect& r)
{
    // Both stay at -1 when no dark pixel is found, so callers must check `first` before using the
    // span.
    int first = -1;
    int last = -1;
    for (int x = r.left(); x < r.right(); ++x)
        for (int y = r.top(); y < r.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel is enough to count the column.
                break;
            }
    return {first, last};
}

TEST(DrawingViewTest, TitlesNumbersAndHighlight)
{
    DemoGrid demo;
    const QImage drawn = demo.image();

    // The reference column shows its short title.
    const QRect title = demo.grid.textRect(0, 1).adjusted(1, 1, -1, -1);
    const QFont font = ImageCanvas::font(demo.grid.titleFont(), demo.picture->font());
    const auto titleInk = inkSpan(drawn, QRect(title.left(), title.top(), title.right() - title.left(), title.bottom() - title.top()));
    // Needed before the width check: with no ink the span is -1 to -1, which would count as one
    // pixel wide and pass.
    ASSERT_GE(titleInk.first, 0);
    EXPECT_LE(titleInk.second - titleInk.first + 1, QFontMetrics(font).horizontalAdvance(QStringLiteral("Réf.")) + 1);

    // Numbers sit against the right edge of their cell.
    const QRect cell = demo.grid.textRect(2, 3);
    const auto numberInk = inkSpan(drawn, QRect(cell.left(), cell.top(), cell.right() - cell.left(), cell.bottom() - cell.top()));
    ASSERT_GE(numberInk.first, 0);
    // The two checks go together: ink ending within 4 pixels of the right edge and starting more
    // than 20 from the left means right-aligned text, not text filling the cell.
    EXPECT_GE(numberInk.second, cell.right() - 4);
    EXPECT_GT(numberInk.first, cell.left() + 20);

    // The widget shows the image (the scroll bar aside).
    QApplication::processEvents();
    const QRect shown(0, 0, demo.grid.usableWidth(), drawn.height());
    // Images of different formats do not compare equal, so the grab is converted first.
    EXPECT_EQ(demo.picture->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(shown), drawn.copy(shown));

    // The highlight covers the current line only; twice gives the image back.
    demo.grid.AffCurseur();
    const QImage lit = demo.image();
    const QRect band(0, demo.grid.textRect(1, 1).top(), demo.grid.linesArea().right(), demo.grid.HauteurLigne());
    EXPECT_NE(lit.copy(band), drawn.copy(band));
    QImage outside = lit;
    QImage outsideDrawn = drawn;
    // Blacking out the band in both copies leaves only the pixels outside the highlight to differ.
    for (QImage* i : {&outside, &outsideDrawn}) {
        QPainter p(i);
        p.fillRect(band, Qt::black);
    }
    EXPECT_EQ(outside, outsideDrawn);
    demo.grid.AffCurseur();
    EXPECT_EQ(demo.image(), drawn);
}

// From the last visible line, one step down must shift the existing image and draw just the line
// that appears.
TEST(DrawingViewTest, OneLineDownDrawsOneLineAndMatchesAFullRedraw)
{
    DemoGrid demo;
    const int last = demo.grid.NbLigne();
    ASSERT_GT(last, 3);
    // Fewer lines must fit than the grid holds, or there would be no line below to scroll to.
    ASSERT_LT(last, DemoGrid::kLines);
    demo.grid.montreLigne(last);
    // Reset after the positioning, whose own drawing must not be counted.
    demo.linesDrawn = 0;
    demo.canvas->resetScreenCopies();
    demo.grid.montreLigne(last + 1, move::LigneBas);
    EXPECT_EQ(demo.linesDrawn, 1);
    EXPECT_EQ(demo.canvas->screenCopies(), 1);
    const QImage scrolled = demo.image();
    demo.grid.Refresh();
    EXPECT_EQ(scrolled, demo.image());
}

// The image's painter stays open from one drawing to the next: what it was
// left with (clip, font, colours) must not change what is drawn after.
TEST(DrawingViewTest, RedrawsMatchAFreshDrawingWhateverChanges)
{
    DemoGrid demo;
    const QImage first = demo.image();
    const quint32 back = demo.grid.BackColor();
    for (int i = 0; i < 2; ++i) {
        demo.grid.Refresh();
        EXPECT_EQ(demo.image(), first);
    }

    // Applied to a used grid and to a new one. No Refresh follows, so the three setters must bring
    // the image up to date by themselves.
    const auto change = [](DemoGrid& g) {
        g.grid.GetCol(QStringLiteral("Qte"))->setTitreLong(QStringLiteral("Qté"));
        g.grid.memory().setValue(2, 2, QStringLiteral("Autre article"));
        g.grid.setBackColor(0xE0FFFF);
    };
    change(demo);
    const QImage changed = demo.image();
    EXPECT_NE(changed, first);
    DemoGrid other;
    change(other);
    EXPECT_EQ(changed, other.image());

    // Back as it was: the first image again.
    demo.grid.GetCol(QStringLiteral("Qte"))->setTitreLong(QStringLiteral("Quantité"));
    demo.grid.memory().setValue(2, 2, QStringLiteral("Article 2"));
    demo.grid.setBackColor(back);
    EXPECT_EQ(demo.image(), first);
}

// Each case leaves something on the image or changes its size; a full redraw must then leave no
// trace of it.
TEST(DrawingViewTest, RedrawAfterDrawingOverTheFrameMatchesAFreshDrawing)
{
    struct Case {
        const char* name;
        std::function<void(DemoGrid&)> disturb;
    };
    const QList<Case> cases{
        {"highlight left shown", [](DemoGrid& d) { d.grid.AffCurseur(); }},
        {"scrolled a line down and back",
         [](DemoGrid& d) {
             d.grid.montreLigne(d.grid.NbLigne() + 1, grid::move::LigneBas);
             d.grid.montreLigne(1, grid::move::LigneHaut);
         }},
        {"image shrunk and grown back",
         [](DemoGrid& d) {
             d.picture->resize(300, 150);
             d.picture->resize(400, 200);
         }},
    };
    const QImage fresh = DemoGrid().image();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DemoGrid demo;
        // Shows first that two new grids draw the same image, without which the last comparison
        // would mean nothing.
        ASSERT_EQ(demo.image(), fresh);
        k.disturb(demo);
        demo.grid.Refresh();
        EXPECT_EQ(demo.image(), fresh);
    }
}

// However many lines are drawn, the finished image goes to the screen in a single copy.
TEST(DrawingViewTest, FullRedrawCopiesOnce)
{
    DemoGrid demo;
    demo.canvas->resetScreenCopies();
    demo.grid.Refresh();
    EXPECT_EQ(demo.canvas->screenCopies(), 1);
}

} // namespace
