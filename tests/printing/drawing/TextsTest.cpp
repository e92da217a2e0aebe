/*
 * Paints layout items onto a recording surface and compares the recorded texts, fills, rectangles
 * and fonts with what the items ask for. Most tests go through drawValue, which hands BlockPainter
 * a block holding a single item. Two others run a whole edition with DrawingTest, so their texts
 * also pass through the engine. The surface keeps what was drawn as Drawn entries, and of() picks
 * those of one kind. Expected widths and line positions are counted in the surface's constant
 * character width and line height.
 */
#include "DrawingFixture.h"
#include "printing/drawing/ItemFont.h"

#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

constexpr int W = RecordingSurface::kCharWidth;

// Draws `value` as the one data item of a block.
RecordingSurface drawValue(const LayoutItem& i, const QString& value)
{
    Layout layout;
    layout.blocks << block(QStringLiteral("Corps"), 200);
    layout.items << i;
    BlockToDraw b;
    // The block points at the local layout, which therefore has to live until draw() has returned.
    b.layout = &layout;
    // The numbers are indexes into layout.items. positions takes one letter and values one entry
    // for each index, so the three have to grow together.
    b.items = {0};
    b.positions = QStringLiteral("I");
    b.width = 768;
    b.values = {value};
    RecordingSurface s;
    BlockPainter().draw(s, b);
    return s;
}

// With flags left at 0 the item is left-aligned and on a single line, the state in which a final
// colon is split off.
LayoutItem formula(QRect rect, int flags = 0)
{
    LayoutItem i = item(kItemFormula, rect);
    i.displayFlags = flags;
    return i;
}

} // namespace

// One text item gives two drawing steps: the words keep their trailing space and stay on the left,
// while the colon is drawn separately, right-aligned and clipped, against the right edge at 600.
TEST(TextsTest, ALeftAlignedValueEndingWithAColonDrawsTheColonAtTheRightEdge)
{
    DrawingTest t;
    t.layout.blocks << block(QStringLiteral("Total"), 40);
    t.layout.items << text(QStringLiteral("Total :"), edges(400, 10, 600, 26));
    t.print({QStringLiteral("Total")});

    const QList<Drawn> texts = t.page().of(Drawn::Text);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].text, QStringLiteral("Total "));
    EXPECT_EQ(texts[0].alignment, Qt::AlignLeft);
    EXPECT_EQ(texts[1].text, QStringLiteral(":"));
    EXPECT_EQ(texts[1].alignment, Qt::AlignRight);
    EXPECT_EQ(texts[1].rect.right(), 600);
    EXPECT_TRUE(texts[1].clip);
}

TEST(TextsTest, TheColonRuleHoldsOnlyForLeftAlignedSingleLineTextsAndFormulas)
{
    struct Case {
        LayoutItem item;
        QStringList drawn;
    };
    LayoutItem heading = item(kItemHeading, edges(0, 0, 200, 16));
    // The first case alone is split, where chopped(1) turns "Net :" into "Net " with its space.
    // Right, centre and multi-line flags each keep the text whole, and so does a heading item.
    const Case cases[] = {
        {formula(edges(0, 0, 200, 16)), {QStringLiteral("Net :").chopped(1), QStringLiteral(":")}},
        {formula(edges(0, 0, 200, 16), kAlignRight), {QStringLiteral("Net :")}},
        {formula(edges(0, 0, 200, 16), kAlignCentre), {QStringLiteral("Net :")}},
        {formula(edges(0, 0, 200, 16), kMultiLine), {QStringLiteral("Net :")}},
        {heading, {QStringLiteral("Net :")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawValue(c.item, QStringLiteral("Net :")).texts(), c.drawn) << c.item.kind << " " << c.item.displayFlags;
}

TEST(TextsTest, AlignmentFlagsChooseLeftCentreOrRight)
{
    const std::pair<int, Qt::Alignment> cases[] = {
        {0, Qt::AlignLeft}, {kAlignCentre, Qt::AlignHCenter}, {kAlignRight, Qt::AlignRight}};
    for (auto [flags, alignment] : cases) {
        const Drawn d = drawValue(formula(edges(10, 5, 210, 21), flags), QStringLiteral("12,50")).of(Drawn::Text)[0];
        EXPECT_EQ(d.alignment, alignment);
        // The rectangle stays the item's own for all three flags: the alignment is handed to the
        // surface instead of being worked into the coordinates.
        EXPECT_EQ(d.rect, QRectF(QPointF(10, 5), QPointF(210, 21)));
    }
}

TEST(TextsTest, TheCorrectionMarkerEndsTheTextThatManyDigitWidthsFromTheEdge)
{
    // The character after " CORR " is a count, not a digit: code 3 moves the right edge in by
    // three character widths. The marker itself is not drawn, and the text becomes right-aligned
    // although the item has no alignment flag.
    const QString value = QStringLiteral(" CORR ") + QChar(3) + QStringLiteral("1 250,00");
    const Drawn d = drawValue(formula(edges(300, 0, 500, 16)), value).of(Drawn::Text)[0];
    EXPECT_EQ(d.text, QStringLiteral("1 250,00"));
    EXPECT_EQ(d.alignment, Qt::AlignRight);
    EXPECT_EQ(d.rect.right(), 500 - 3 * W);
    EXPECT_EQ(d.rect.left(), 300);
}

// The item is a single-line one, so a line feed does not break it: "a", a tab, "b", a line feed
// and "c" come out as one text with twelve spaces, then one.
TEST(TextsTest, TabsBecomeTwelveSpacesAndLineFeedsSpaces)
{
    EXPECT_EQ(drawValue(formula(edges(0, 0, 700, 16)), QStringLiteral("a\tb\nc")).texts(),
              QStringList{QStringLiteral("a") + QString(12, QLatin1Char(' ')) + QStringLiteral("b c")});
}

TEST(TextsTest, AMultiLineItemWrapsAtSpacesAndCarriageReturnsOneLineBelowTheOther)
{
    // 20 characters a line.
    LayoutItem i = formula(edges(100, 10, 100 + 20 * W - 1, 70), kMultiLine | kAlignRight);
    // "Fourniture et pose" takes 18 characters and " de" would make 21, so the line breaks before
    // "de". The space at the break is dropped, and the carriage return starts the third line.
    const RecordingSurface s = drawValue(i, QStringLiteral("Fourniture et pose de carrelage\rgrès cérame"));
    EXPECT_EQ(s.texts(), (QStringList{QStringLiteral("Fourniture et pose"), QStringLiteral("de carrelage"),
                                      QStringLiteral("grès cérame")}));
    const QList<Drawn> lines = s.of(Drawn::Text);
    // Tops are 10, then one and two line heights further down. The right-align flag holds for
    // every wrapped line, not just the first.
    for (int n = 0; n < lines.size(); ++n) {
        EXPECT_EQ(lines[n].rect.top(), 10 + n * RecordingSurface::kLineHeight);
        EXPECT_EQ(lines[n].alignment, Qt::AlignRight);
    }
}

// The long word first moves to a line of its own instead of filling up the one with "ab". Its
// twelve letters are then cut at five characters a line into 5, 5 and 2.
TEST(TextsTest, AWordWiderThanTheItemIsCutAcrossLines)
{
    LayoutItem i = formula(edges(0, 0, 5 * W - 1, 60), kMultiLine);
    EXPECT_EQ(drawValue(i, QStringLiteral("ab ABCDEFGHIJKL")).texts(),
              (QStringList{QStringLiteral("ab"), QStringLiteral("ABCDE"), QStringLiteral("FGHIJ"), QStringLiteral("KL")}));
}

TEST(TextsTest, TheFillIsDrawnUnderTheTextInTheItemsColours)
{
    LayoutItem i = formula(edges(10, 10, 110, 30));
    // Colours are integers with red in the lowest byte and green in the next: 65535 is 255 + 255 x
    // 256, full red and full green.
    i.fill = 65535;             // yellow
    i.lineColour = 255;         // red
    const RecordingSurface s = drawValue(i, QStringLiteral("Remise"));
    ASSERT_EQ(s.of(Drawn::Fill).size(), 1);
    EXPECT_EQ(s.of(Drawn::Fill)[0].rect, QRectF(QPointF(10, 10), QPointF(110, 30)));
    EXPECT_EQ(s.of(Drawn::Fill)[0].colour, QColor(255, 255, 0));
    EXPECT_EQ(s.of(Drawn::Text)[0].colour, QColor(255, 0, 0));
    // A fill of -1 stands for no fill at all, so no fill step may be recorded.
    i.fill = -1;
    EXPECT_TRUE(drawValue(i, QStringLiteral("Remise")).of(Drawn::Fill).isEmpty());
}

TEST(TextsFontsTest, AnItemsFontHasItsFaceHeightWeightAndStyles)
{
    LayoutItem i;
    i.fontName = QStringLiteral("DejaVu Sans");
    i.fontSize = 12;
    i.bold = true;
    i.italic = true;
    i.underline = true;
    QFont f = itemFont(i, 600);
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(f.pixelSize(), 100);          // 600 x 12 / 72
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    // The same item is changed and asked again, which shows that the font follows the item's
    // present traits and not those of the first call.
    i.bold = i.italic = i.underline = false;
    i.fontSize = 9;
    // At another resolution the same rule applies: 96 x 9 / 72 gives 12 pixels.
    f = itemFont(i, 96);
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_EQ(f.weight(), QFont::Normal);
    EXPECT_FALSE(f.italic() || f.underline());
}

// Guards the reuse of fonts inside one painter: if two items differing in a single trait were
// taken for the same font, one of them would be drawn with the other's face.
TEST(TextsFontsTest, ItemsDifferingInOneTraitKeepTheirOwnFontsFromOneBlockToTheNext)
{
    Layout layout;
    layout.blocks << block(QStringLiteral("Corps"), 200);
    const LayoutItem base = formula(QRect(0, 0, 200, 16));
    // The first entry changes nothing and gives the plain font to which the others each add one
    // difference.
    const std::function<void(LayoutItem&)> traits[] = {
        [](LayoutItem&) {},
        [](LayoutItem& i) { i.fontName = QStringLiteral("Courier New"); },
        [](LayoutItem& i) { i.fontSize = 14; },
        [](LayoutItem& i) { i.bold = true; },
        [](LayoutItem& i) { i.italic = true; },
        [](LayoutItem& i) { i.underline = true; },
    };
    BlockToDraw b;
    // The address is taken while the layout is still empty. The items are added to the same object
    // below, so the painter sees them all.
    b.layout = &layout;
    b.width = 768;
    for (const auto& trait : traits) {
        LayoutItem i = base;
        i.rect.translate(0, 20 * int(layout.items.size()));
        trait(i);
        // The size is read before the item is appended, so it is the index the item is about to
        // get. Item 2, for example, lies 40 lower than the base and prints "2".
        b.items << int(layout.items.size());
        b.positions += QLatin1Char('I');
        b.values << QString::number(layout.items.size());
        layout.items << i;
    }
    // The same painter draws the block twice: the second time from the faces it made.
    BlockPainter painter;
    for (int pass = 0; pass < 2; ++pass) {
        RecordingSurface s;
        painter.draw(s, b);
        const QList<Drawn> texts = s.of(Drawn::Text);
        // The count is asserted first because the loop below pairs texts and items by position.
        ASSERT_EQ(texts.size(), layout.items.size());
        for (qsizetype n = 0; n < texts.size(); ++n)
            EXPECT_EQ(texts[n].font, itemFont(layout.items[n], s.resolution())) << "item " << n << " pass " << pass;
    }
}

TEST(TextsTest, EachValueGoesToItsItemAndPlainTextsShowTheirWords)
{
    DrawingTest t;
    FunctionList lines;
    // Any field other than "Code" answers 3.5, which the expected texts show with a decimal comma.
    lines.answer = [](const QString& field) { return field == QLatin1String("Code") ? QVariant("ART1") : QVariant(3.5); };
    t.language.lists.insert(QStringLiteral("Lignes"), &lines);
    t.layout.blocks << block(QStringLiteral("Ligne"), 20);
    LayoutItem code = item(kItemObjectField, edges(10, 2, 100, 18));
    code.name = QStringLiteral("Lignes");
    code.expression = QStringLiteral("Code");
    LayoutItem qte = code;
    qte.rect = edges(300, 2, 380, 18);
    qte.expression = QStringLiteral("Qte");
    // The plain text sits between the two fields on purpose: it shows its own words and must not
    // shift the value of the item after it.
    t.layout.items << code << text(QStringLiteral("Réf."), edges(110, 2, 200, 18)) << qte;
    t.print({QStringLiteral("Ligne")});
    EXPECT_EQ(t.page().texts(), (QStringList{QStringLiteral("ART1"), QStringLiteral("Réf."), QStringLiteral("3,5")}));
    // The third text starts at 300, so "3,5" went to the second field's place and not merely into
    // the right order.
    EXPECT_EQ(t.page().of(Drawn::Text)[2].rect.left(), 300);
}
