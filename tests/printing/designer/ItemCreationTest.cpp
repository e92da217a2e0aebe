/*
 * Checks how the designer makes new items and edits zones: geometry and defaults for a text zone,
 * shape or data field, then adding to the state, applying typed text and flagging multi-line
 * zones. The creating functions return a LayoutItem without touching any state; addItem and
 * applyZoneText work on a DesignerState, changing its layout, selection and modified flag
 * together. A fixed measuring function and line height replace real fonts, so the expected sizes
 * can be worked out by hand.
 */
#include "printing/designer/ItemCreation.h"

#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

const QRect kCanvas(0, 0, 600, 300);

// Five units a character, seven in bold: enough to tell samples apart.
int measure(const LayoutItem& font, const QString& text) { return int(text.size()) * (font.bold ? 7 : 5); }

LayoutItem zone(QRect rect, const QString& text)
{
    LayoutItem i;
    i.rect = rect;
    i.text = text;
    return i;
}

} // namespace

TEST(ItemCreationNewTextZoneTest, StandsTenUnitsAboveThePointerAHundredWideWithinTheCanvas)
{
    struct Case {
        QPoint pointer;
        QRect expected;
    };
    // The top is the pointer less ten, with height 15: 100 gives 90 to 104. Right and bottom are
    // treated differently. At x 550 a full width would end at 649, so the zone is shortened to end
    // at 599. At y 299 it would span 289 to 303, so it is moved up whole to 285.
    const Case cases[] = {
        {{50, 100}, QRect(50, 90, 100, 15)},
        {{550, 100}, QRect(QPoint(550, 90), QPoint(599, 104))},  // cut at the right edge
        {{50, 4}, QRect(50, 0, 100, 15)},                        // not above the canvas
        {{50, 299}, QRect(50, 285, 100, 15)},                    // nor below it
    };
    for (const Case& c : cases) {
        const LayoutItem i = newTextZone(kItemFormula, c.pointer, kCanvas);
        EXPECT_EQ(i.rect, c.expected) << c.pointer.x() << "," << c.pointer.y();
        EXPECT_EQ(i.kind, kItemFormula);
    }
}

TEST(ItemCreationNewShapeTest, FramesAreNormalisedAndLinesRunFromTheirUpperEnd)
{
    const LayoutItem frame = newShape(kItemFrame, {200, 150}, {40, 30});
    // QRect built from two points includes both corners, so this frame is 161 units wide and 121
    // high.
    EXPECT_EQ(frame.rect, QRect(QPoint(40, 30), QPoint(200, 150)));
    EXPECT_EQ(frame.fill, -1);
    EXPECT_EQ(frame.lineWidth, 1);
    // Drawn upwards to the right, the line keeps its slope.
    const LayoutItem line = newShape(kItemLine, {40, 150}, {200, 30});
    // A line's rectangle is deliberately left unnormalised: its left, 200, exceeds its right, 40.
    // Normalising it would keep the same box but flip the slope.
    EXPECT_EQ(line.rect.topLeft(), QPoint(200, 30));
    EXPECT_EQ(line.rect.bottomRight(), QPoint(40, 150));
    EXPECT_EQ(line.lineWidth, 1);
    EXPECT_EQ(newShape(kItemLine, {10, 20}, {90, 20}).rect, QRect(QPoint(10, 20), QPoint(90, 20)));
}

TEST(ItemCreationNewFieldTest, TakesTheEntrysKindNamesStatisticFormatAndAWidthFromItsSample)
{
    struct Case {
        DataEntry entry;
        int statistic;
        int kind;
        QString text;
        QString name;
        QString expression;
        int heading;
        int align;
        int width;
    };
    // The width is the measured sample plus five units: nine characters give 9 * 5 + 5 = 50, and
    // the ten assumed for a format without a width give 55. A statistic wraps the text, 4 as
    // Som(...) and 16 as Nbr(...), while the expression keeps the bare name. Kind 205 entries
    // leave the expression empty and carry a heading number instead.
    const Case cases[] = {
        // A number heading of width 9: nine nines, right-aligned, summed.
        {{205, "Total HT", "Total HT", "", 7, "9.M", 'N'}, 4, 205, "Som(Total HT)", "", "", 7, kAlignRight, 9 * 5 + 5},
        // A list's text field without a width in its format.
        {{207, "Nom", "Nom du client", "C", 0, "A", 'A'}, 0, 207, "Nom", "C", "Nom", 0, 0, 10 * 5 + 5},
        {{207, "Montant", "Montant", "C", 0, "N", 'N'}, 16, 207, "Nbr(Montant)", "C", "Montant", 0, kAlignRight, 55},
        // A picture heading is as wide as "< IMAGE >" and centred.
        {{205, "Logo", "Logo", "", 3, "", 'I'}, 0, 205, "Logo", "", "", 3, kAlignCentre, 9 * 5 + 5},
        // A script variable is a formula of its name.
        {{206, "N", "[N]", "", 0, "A", 'A'}, 0, 206, "N", "", "N", 0, 0, 55},
    };
    for (const Case& c : cases) {
        const LayoutItem i = newField(c.entry, {30, 40}, kCanvas, c.statistic, measure);
        SCOPED_TRACE(c.entry.name.toStdString());
        EXPECT_EQ(i.kind, c.kind);
        EXPECT_EQ(i.text, c.text);
        EXPECT_EQ(i.name, c.name);
        EXPECT_EQ(i.expression, c.expression);
        EXPECT_EQ(i.heading, c.heading);
        EXPECT_EQ(i.format, c.entry.format);
        EXPECT_EQ(i.valueFlags, c.statistic);
        // The single-line flag is set whatever the alignment, so a left-aligned field has it
        // alone.
        EXPECT_EQ(i.displayFlags, c.align | kAlignSingleLine);
        EXPECT_EQ(i.rect, QRect(30, 40, c.width, 15));
        EXPECT_EQ(i.fontName, "Arial");
        EXPECT_EQ(i.fontSize, 10);
        EXPECT_FALSE(i.bold);
        EXPECT_EQ(i.fill, -1);
    }
    // Near the right edge the field is cut at it.
    const LayoutItem cut = newField(cases[0].entry, {580, 40}, kCanvas, 0, measure);
    EXPECT_EQ(cut.rect.right(), kCanvas.right());
}

TEST(ItemCreationAddItemTest, StopsAtTheLastSlotAndTakesTheSnapshotFirst)
{
    DesignerState s;
    // One slot is left free, so the first addition succeeds at the last index and the second has
    // nowhere to go.
    s.layout.items = QList<LayoutItem>(kItemSlots - 1, zone(QRect(0, 0, 20, 15), "x"));
    s.selection = {3};
    const int added = addItem(s, newShape(kItemFrame, {1, 1}, {50, 50}));
    EXPECT_EQ(added, kItemSlots - 1);
    EXPECT_EQ(s.layout.items.size(), kItemSlots);
    EXPECT_EQ(s.selection, QList<int>({added}));
    EXPECT_TRUE(s.modified);
    ASSERT_TRUE(s.undo.has_value());
    // One item fewer than the layout now holds, and the old selection: the snapshot dates from
    // before the addition.
    EXPECT_EQ(s.undo->items.size(), kItemSlots - 1);
    EXPECT_EQ(s.undo->selection, QList<int>({3}));

    // The next one finds no slot and changes nothing.
    const DesignerState before = s;
    // A refused addition must not take a snapshot either. Otherwise the undo state would hold
    // kItemSlots items and the previous step could no longer be undone.
    EXPECT_EQ(addItem(s, newShape(kItemLine, {1, 1}, {50, 1})), -1);
    EXPECT_EQ(s.layout.items, before.layout.items);
    EXPECT_EQ(s.undo->items.size(), kItemSlots - 1);
}

TEST(ItemCreationApplyZoneTextTest, KeepsTheTextWithoutTrailingBreaksWidensNarrowZonesAndDeletesEmptyOnes)
{
    DesignerState s;
    s.layout.items = {zone(QRect(0, 0, 4, 15), "a"), zone(QRect(0, 20, 80, 15), "Total : [Total HT]"),
                      zone(QRect(0, 40, 80, 15), "b")};
    s.selection = {0, 2};

    // Same text and a width of 80, above the minimum of ten: nothing to do, so the layout must not
    // be marked as modified.
    EXPECT_EQ(applyZoneText(s, 1, "Total : [Total HT]"), ZoneTextChange::None);
    EXPECT_FALSE(s.modified);
    // Breaks at the end are dropped, while the one between the two lines stays.
    EXPECT_EQ(applyZoneText(s, 1, "Client :\r\n[Nom]\r\n\r\n"), ZoneTextChange::Replaced);
    EXPECT_EQ(s.layout.items[1].text, "Client :\r\n[Nom]");
    EXPECT_TRUE(s.modified);

    // The same text still widens a zone narrower than ten units.
    EXPECT_EQ(applyZoneText(s, 0, "a"), ZoneTextChange::Replaced);
    EXPECT_EQ(s.layout.items[0].rect, QRect(0, 0, 10, 15));

    // Text made only of breaks is empty once trimmed, so the zone goes. Its index leaves the
    // selection and the later index 2 moves down to 1.
    EXPECT_EQ(applyZoneText(s, 0, "\r\n"), ZoneTextChange::Deleted);
    ASSERT_EQ(s.layout.items.size(), 2);
    EXPECT_EQ(s.layout.items[0].text, "Client :\r\n[Nom]");
    EXPECT_EQ(s.selection, QList<int>({1}));
    // Only two items are left, so index 5 is out of range and is ignored.
    EXPECT_EQ(applyZoneText(s, 5, "x"), ZoneTextChange::None);
}

TEST(ItemCreationMarkMultiLineTest, FlagsZonesAndHeadingsOneLineAndAHalfHigh)
{
    const auto lineHeight = [](const LayoutItem& font) { return font.fontSize * 2; };  // 20 at size 10
    struct Case {
        int kind;
        int height;
        int flagsBefore;
        bool multiLine;
    };
    // With a line height of 20 the threshold is 30 units, inclusive. Some rows start with the flag
    // set, because the function has to clear a stale flag as well as set a missing one.
    const Case cases[] = {
        {kItemText, 30, 0, true},            // exactly 1.5 lines
        {kItemText, 29, kMultiLine, false},  // just under: the flag goes
        {kItemHeading, 45, kAlignRight, true},
        {kItemFormula, 45, 0, false},        // only zones and headings
        {kItemObjectField, 45, kMultiLine, true},
    };
    QList<LayoutItem> items;
    for (const Case& c : cases) {
        LayoutItem i = zone(QRect(0, 0, 50, c.height), "t");
        i.kind = c.kind;
        i.displayFlags = c.flagsBefore;
        items << i;
    }
    markMultiLine(items, lineHeight);
    for (qsizetype n = 0; n < items.size(); ++n) {
        EXPECT_EQ(bool(items[n].displayFlags & kMultiLine), cases[n].multiLine) << n;
        // The other display bits, such as kAlignRight in the heading row, must come through
        // unchanged.
        EXPECT_EQ(items[n].displayFlags & ~kMultiLine, cases[n].flagsBefore & ~kMultiLine) << n;
    }
}
