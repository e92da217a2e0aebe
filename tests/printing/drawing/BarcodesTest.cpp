/*
 * Checks barcodes from the description string to the picture on the page. The parser and the
 * picture maker are tested directly, with a decoder reading the pictures back, and whole items are
 * then painted through BlockPainter to see whether an image or plain text comes out. The library
 * that makes the pictures is process-wide state: the test that replaces it must put it back for
 * the tests that follow.
 */
#include "DrawingFixture.h"
#include "ZbarDecode.h"
#include "printing/drawing/Barcodes.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "platform/loader/LazyLibrary.h"

#include <gtest/gtest.h>

using namespace drawingtest;

namespace {

QFont font() { return QFont(QStringLiteral("DejaVu Sans"), 10); }

constexpr int kCode128 = 4;

// Paints a block holding one heading item and returns what was recorded. The description goes into
// the item and the value into the block's values, so a caller can vary the style, the value and
// the option independently.
RecordingSurface drawBarcode(const QString& description, const QString& value, bool enabled)
{
    Layout layout;
    layout.blocks << block(QStringLiteral("Corps"), 200);
    LayoutItem i = item(kItemHeading, edges(10, 10, 310, 90));
    i.barcode = description;
    layout.items << i;
    BlockToDraw b;
    b.layout = &layout;
    b.items = {0};
    b.positions = QStringLiteral("I");
    b.width = 768;
    b.values = {value};
    DrawingOptions o;
    o.barcodes = enabled;
    RecordingSurface s;
    BlockPainter(o).draw(s, b);
    return s;
}

} // namespace

TEST(BarcodesTest, DescriptionsGiveTheStyleOrientationAndText)
{
    struct Case {
        QString text;
        std::optional<BarcodeDescription> parsed;
    };
    // Parts are separated by semicolons and may carry spaces. Missing ones take defaults: "4"
    // alone means orientation 0 with the text shown. An empty description or a word instead of a
    // style number gives no barcode.
    const Case cases[] = {
        {QStringLiteral("4"), BarcodeDescription{4, 0, true}},
        {QStringLiteral("4;2;0"), BarcodeDescription{4, 2, false}},
        {QStringLiteral(" 5 ; 1 ; 1 "), BarcodeDescription{5, 1, true}},
        {QString(), std::nullopt},
        {QStringLiteral("Aucun"), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseBarcode(c.text), c.parsed) << c.text.toStdString();
}

TEST(BarcodesTest, ACode128PictureDecodesBackToTheValueInEveryOrientation)
{
    const QString value = QStringLiteral("FAC-2026-0042");
    for (int orientation = 0; orientation < 4; ++orientation) {
        // Orientations 1 and 2 are given a tall picture and 0 and 3 a wide one, so that the bars
        // have the long side to spread over.
        const bool turned = orientation == 1 || orientation == 2;
        const QSize size = turned ? QSize(160, 600) : QSize(600, 160);
        const QImage picture = barcodePicture(value, {kCode128, orientation, true}, font(), size);
        // A null picture would have an empty size, so this stops the test before the decoder is
        // handed one.
        ASSERT_EQ(picture.size(), size) << orientation;
        EXPECT_EQ(decode(picture), value) << "orientation " << orientation;
    }
}

TEST(BarcodesTest, OtherStylesDecodeToo)
{
    const std::pair<int, QString> cases[] = {
        {1, QStringLiteral("CODE39")}, {5, QStringLiteral("9782070360024")}, {15, QStringLiteral("Devis 42")}};
    for (auto [style, value] : cases)
        EXPECT_EQ(decode(barcodePicture(value, {style, 0, false}, font(), QSize(600, 300))), value) << style;
}

TEST(BarcodesTest, AValueOutOfTheStyleOrAnUnknownStyleGivesNoPicture)
{
    // Style 5 encodes the thirteen digits used in the test above, but it cannot take letters.
    EXPECT_TRUE(barcodePicture(QStringLiteral("ABC"), {5, 0, true}, font(), QSize(300, 100)).isNull());
    EXPECT_TRUE(barcodePicture(QStringLiteral("ABC"), {99, 0, true}, font(), QSize(300, 100)).isNull());
    // Zero is the answer for a style that is not known; the style list test below relies on it
    // too.
    EXPECT_EQ(barcodeSymbology(99), 0);
}

TEST(BarcodesTest, TheItemDrawsAPictureInItsRectangleOnlyWhenBarcodesAreOn)
{
    const RecordingSurface on = drawBarcode(QStringLiteral("4"), QStringLiteral("A42"), true);
    ASSERT_EQ(on.of(Drawn::Image).size(), 1);
    // The picture covers the item from edge to edge, 300 by 80 units. The size is taken between
    // the two points, whereas QRect::width() would count both edges and give 301.
    EXPECT_EQ(on.of(Drawn::Image)[0].rect, QRectF(QPointF(10, 10), QPointF(310, 90)));
    EXPECT_TRUE(on.of(Drawn::Text).isEmpty());

    // Off, or a value the style cannot show: the value as text.
    EXPECT_EQ(drawBarcode(QStringLiteral("4"), QStringLiteral("A42"), false).texts(), QStringList{QStringLiteral("A42")});
    // Barcodes are on here, but style 5 refuses the letter in A42, so the painter falls back to
    // the text.
    EXPECT_EQ(drawBarcode(QStringLiteral("5"), QStringLiteral("A42"), true).texts(), QStringList{QStringLiteral("A42")});
}

TEST(BarcodesTest, WithoutZintTheValuesArePrintedAsTextAndTheUserIsToldOnce)
{
    // The seam receives a pointer, so the object is static and stays alive whatever still refers
    // to it after the test body ends.
    static auto absent = platformloader::LazyLibrary::system("libvelmarot-absent-zint.so.2");
    setBarcodeLibraryForTests(&absent);
    QStringList told;
    {
        // Answers the message in place of a user and keeps its text. It is limited to the inner
        // block, so only the two drawings made there can add to told.
        modal::ScopedResponder<messages::MessageRequest> answer([&told](const messages::MessageRequest& r) {
            told << r.text();
            return 1;
        });
        EXPECT_EQ(drawBarcode(QStringLiteral("4"), QStringLiteral("A42"), true).texts(), QStringList{QStringLiteral("A42")});
        // A second drawing with another style and value: it must fall back to text again without a
        // second message.
        EXPECT_EQ(drawBarcode(QStringLiteral("15"), QStringLiteral("B7"), true).texts(), QStringList{QStringLiteral("B7")});
    }
    // Null goes back to the regular library, which the last expectation confirms by getting an
    // image again. Without this line the later tests would run against the absent library.
    setBarcodeLibraryForTests(nullptr);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Les codes barres ne peuvent pas être dessinés"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("libvelmarot-absent-zint.so.2"))) << told[0].toStdString();
    EXPECT_EQ(drawBarcode(QStringLiteral("4"), QStringLiteral("A42"), true).of(Drawn::Image).size(), 1);
}

TEST(BarcodesTest, TheStyleListNamesEveryStyleOnce)
{
    QSet<int> numbers;
    for (const auto& [number, name] : barcodeStyles()) {
        // A style offered in the list needs a name, a known symbology and a number of its own,
        // since the number is what a description stores.
        EXPECT_FALSE(name.isEmpty());
        EXPECT_NE(barcodeSymbology(number), 0);
        EXPECT_FALSE(numbers.contains(number));
        numbers.insert(number);
    }
}
