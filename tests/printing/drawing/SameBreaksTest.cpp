#include "DrawingFixture.h"

#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

// The lines of a multi-line designation drawn at `scale` device units per
// layout unit, the words measured as the printer measures them.
QStringList linesAt(qreal scale, bool printerMeasure)
{
    Layout l;
    l.blocks << block(QStringLiteral("Ligne"), 100);
    LayoutItem designation = text(QString(), edges(10, 0, 250, 90), kMultiLine);
    designation.kind = kItemHeading;
    l.items << designation;
    BlockToDraw b;
    b.layout = &l;
    b.items = {0};
    b.positions = QStringLiteral("I");
    b.width = 768;
    b.values = {QStringLiteral("Fourniture et pose de carrelage grès cérame pleine masse, format 30 x 30, "
                               "collé sur chape, joints compris")};
    DrawingOptions o;
    o.scaleX = o.scaleY = scale;
    if (printerMeasure)
        o.measure = [](const LayoutItem&, const QString& t) { return int(t.size()) * 7; };
    RecordingSurface surface;
    BlockPainter(o).draw(surface, b);
    QStringList lines;
    for (const Drawn& d : surface.of(Drawn::Text))
        lines << d.text;
    return lines;
}

} // namespace

TEST(SameBreaksTest, TheScreenAndThePrinterBreakALongDesignationAtTheSameWords)
{
    // The preview draws one dot a unit, the printer 12.5.
    const QStringList screen = linesAt(1, true);
    const QStringList printer = linesAt(12.5, true);
    EXPECT_GT(screen.size(), 2);
    EXPECT_EQ(screen, printer);
    // Measured by each surface's own font, they would not.
    EXPECT_NE(linesAt(1, false), linesAt(12.5, false));
}
