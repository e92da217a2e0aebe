/*
 * Checks that encodeLayout and decodeLayout turn a Layout into a binary block and back. One sample
 * layout is compared with a hand-written byte fixture and then read back, while olderBlock writes
 * versions 3 to 6 field by field for the decoder to map onto the current records. Tests that
 * involve the picture run in a scratch folder, because the sample names it by a relative path and
 * decoding puts it into a temporary file. The rest cover blocks cut short, values too large for
 * their field and the two-byte numbers used in a block's item list.
 */
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/BinaryBlock.h"
#include "printing/layouts/LayoutBlock.h"
#include "support/TemporaryFolderAt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace printing;

namespace {

const QRect kPage(QPoint(0, 0), QPoint(750, 1060));

// Hexadecimal bytes and "quoted" Windows-1252 texts; "#" starts a comment.
QByteArray readHexFixture(const QString& name)
{
    QFile file(QStringLiteral(LAYOUT_FIXTURES) + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        static const QRegularExpression token(QStringLiteral("\"([^\"]*)\"|([0-9A-Fa-f]{2})|#.*"));
        for (auto it = token.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            if (m.hasCaptured(1))
                bytes += m.captured(1).toLatin1();
            else if (m.hasCaptured(2))
                bytes += char(m.captured(2).toInt(nullptr, 16));
        }
    }
    return bytes;
}

LayoutItem item(int kind, QRect rect)
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    return i;
}

// A label sheet of one block holding a right-aligned summed amount, a
// selected picture, and an item lying off the page.
Layout fixture()
{
    Layout l;
    l.script = QStringLiteral("Imprimer Corps");
    l.labels = true;
    l.orientation = 2;
    l.labelWidth = 300;
    l.labelHeight = 150;
    l.labelGapAcross = 10;
    l.labelGapDown = 5;
    l.labelsAcross = 2;
    LayoutBlock b;
    b.name = QStringLiteral("Détail");
    b.shortTitle = QStringLiteral("D");
    b.height = 200;
    b.breakBefore = true;
    // Two-byte indexes into l.items, 0 for the total and 1 for the logo, giving the bytes 00 00 00
    // 01. The off-page item comes last and is not listed, so dropping it on encoding leaves these
    // indexes valid.
    b.itemList = encodeEntier(0) + encodeEntier(1);
    b.positions = "II";
    l.blocks = {b};
    LayoutItem total = item(kItemText, QRect(QPoint(10, 20), QPoint(300, 40)));
    total.text = QStringLiteral("Total [Montant]");
    total.bold = true;
    total.lineColour = 255;
    total.format = QStringLiteral("N2");
    total.name = QStringLiteral("TOT");
    // This pair of flags does not survive the round trip whole: the right-aligned text is expected
    // back without kMultiLine, whereas the centred picture below keeps it.
    total.displayFlags = kAlignRight | kMultiLine;
    total.valueFlags = 4;
    total.currency = true;
    LayoutItem logo = item(kItemImage, QRect(QPoint(400, 10), QPoint(500, 90)));
    logo.fill = 12632256;
    logo.name = QStringLiteral("LOGO");
    logo.displayFlags = kAlignCentre | kMultiLine;
    logo.selected = true;
    logo.lineWidth = 2;
    logo.imageFile = QStringLiteral("logo.bmp");
    LayoutItem off = item(kItemText, QRect(QPoint(800, 10), QPoint(900, 20)));
    l.items = {total, logo, off};
    l.sortOrder = QStringLiteral("Code,Date");
    return l;
}

// Runs in a scratch folder holding the fixture's picture "logo.bmp", with
// temporary files of its own.
class LayoutBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current folder is process-wide, so the former one is kept for TearDown. It has to
        // change before logo.bmp is created, because that name is relative.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        temp.emplace(dir.filePath(QStringLiteral("tmp")));
        QFile picture(QStringLiteral("logo.bmp"));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray("BM\xFF", 3));
    }
    void TearDown() override
    {
        QDir::setCurrent(previous);
        temp.reset();
    }
    QStringList temporaryFiles() const { return temp->files(); }
    QTemporaryDir dir;
    QString previous;
    std::optional<TemporaryFolderAt> temp;
};

TEST_F(LayoutBlockTest, TheBlockIsTheOneWrittenByHandFromTheFormat)
{
    const QByteArray golden = readHexFixture(QStringLiteral("layout-v7.hex"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(encodeLayout(fixture(), kPage).toHex(' '), golden.toHex(' '));
}

TEST_F(LayoutBlockTest, ReadingBackGivesTheLayoutWithThePictureInATemporaryFile)
{
    Layout read;
    decodeLayout(encodeLayout(fixture(), kPage), kLayoutVersion, read);
    Layout expected = fixture();
    expected.pageWidth = 750;
    expected.items.removeLast();
    expected.items[0].displayFlags = kAlignRight | kItemRead;
    expected.items[1].displayFlags = kAlignCentre | kMultiLine | kItemRead;
    ASSERT_EQ(read.items.size(), 2);
    const QString picture = read.items[1].imageFile;
    EXPECT_TRUE(QFileInfo(picture).fileName().startsWith(QStringLiteral("zuv")));
    QFile copy(picture);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("BM\xFF", 3));
    copy.close();
    read.items[1].imageFile = expected.items[1].imageFile;
    EXPECT_EQ(read.script, expected.script);
    EXPECT_EQ(read.blocks, expected.blocks);
    EXPECT_EQ(read.items, expected.items);
    EXPECT_EQ(read.sortOrder, expected.sortOrder);
    EXPECT_EQ(read.labelsAcross, 2);
    // The picture lasts while any copy of its item does, and no longer.
    std::optional<Layout> kept = read;
    read = Layout();
    EXPECT_TRUE(QFile::exists(picture));
    // This copy stays in scope to the end of the test, so the file can disappear at kept.reset()
    // only if releasePictures really gave up the copy's share. It must not delete the file itself,
    // because kept still shares it.
    Layout released = *kept;
    releasePictures(released);
    EXPECT_TRUE(QFile::exists(picture));
    kept.reset();
    EXPECT_FALSE(QFile::exists(picture));
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(LayoutBlockTest, BlockTopsAreWorkedOutFromTheHeightsAtLoad)
{
    Layout l = fixture();
    LayoutBlock foot;
    foot.name = QStringLiteral("BasPage");
    foot.top = 999;
    foot.height = 50;
    l.blocks << foot;
    // The stored tops 40 and 999 contradict the heights, so the loaded ones show that they are
    // ignored: the first block starts at 0 and the second at 0 + 200, the first one's height.
    l.blocks[0].top = 40;
    l.items.clear();
    Layout read;
    decodeLayout(encodeLayout(l, kPage), kLayoutVersion, read);
    ASSERT_EQ(read.blocks.size(), 2);
    EXPECT_EQ(read.blocks[0].top, 0);
    EXPECT_EQ(read.blocks[1].top, 200);
}

// A block of an older version, written as that version wrote it: no
// orientation up to 4, no barcode up to 5, no currency up to 6, a rectangle
// of 16-bit numbers in 3.
QByteArray olderBlock(int version)
{
    QByteArray bytes;
    BinaryWriter out(bytes);
    out.longText(QStringLiteral("Imprimer Détail"));
    out.i2(750);
    out.i2(0);
    if (version > 4)
        out.i2(1);
    out.i2(320);   // label width
    out.i2(140);
    out.i2(8);
    out.i2(6);
    out.i2(3);
    out.i2(0);
    out.text(QStringLiteral("Détail"));
    out.text(QStringLiteral("D"));
    for (int v : {0, 60, 0, 0, 0, 0})
        out.i2(v);
    out.countedBytes({});
    out.countedBytes({});
    out.i2(0);
    out.i2(0);     // one item
    out.byte(kItemObjectField);
    // Left, top, right and bottom, as inclusive corners. Version 3 spends 8 bytes on them and the
    // later ones 16, so a reader using the wrong width would lose its place in the texts that
    // follow.
    for (int edge : {15, 20, 215, 38}) {
        if (version == 3)
            out.i2(edge);
        else
            out.i4(edge);
    }
    out.text(QStringLiteral("Code"));
    out.text(QStringLiteral("Courier"));
    for (int v : {0, 9, 0, 0})
        out.byte(v);
    out.i4(-1);
    out.i4(0);
    out.text(QStringLiteral("A8"));
    out.text(QStringLiteral("Client"));
    out.byte(0);
    out.i2(kAlignRight);
    out.byte(0);
    out.byte(1);
    out.i2(0);
    out.text(QString());
    out.byte(0);
    out.text(QStringLiteral("Code"));
    if (version >= 6)
        out.text(QStringLiteral("3;1;2"));
    // The sort order closes the block, so it comes back right only if the fields before it were
    // read at their proper sizes.
    out.longText(QStringLiteral("Code"));
    return bytes;
}

TEST(LayoutBlockOlderLayoutsTest, EachVersionReadsIntoTheCurrentRecordsWithoutShiftingLaterFields)
{
    struct Case {
        int version;
        int orientation;
        QString barcode;
    };
    // Orientation falls back to 0 where the version has no such field, and the barcode to an empty
    // text. Currency stays false because none of these versions stores it.
    for (const Case& c : {Case{3, 0, {}}, Case{4, 0, {}}, Case{5, 1, {}}, Case{6, 1, QStringLiteral("3;1;2")}}) {
        SCOPED_TRACE(c.version);
        Layout l;
        decodeLayout(olderBlock(c.version), c.version, l);
        EXPECT_EQ(l.orientation, c.orientation);
        EXPECT_EQ(l.labelWidth, 320);
        EXPECT_EQ(l.labelsAcross, 3);
        ASSERT_EQ(l.blocks.size(), 1);
        EXPECT_EQ(l.blocks[0].height, 60);
        ASSERT_EQ(l.items.size(), 1);
        const LayoutItem& i = l.items[0];
        EXPECT_EQ(i.rect, QRect(QPoint(15, 20), QPoint(215, 38)));
        EXPECT_EQ(i.fontName, QStringLiteral("Courier"));
        EXPECT_EQ(i.name, QStringLiteral("Client"));
        EXPECT_EQ(i.expression, QStringLiteral("Code"));
        EXPECT_EQ(i.displayFlags, kAlignRight | kItemRead);
        EXPECT_EQ(i.barcode, c.barcode);
        EXPECT_FALSE(i.currency);
        EXPECT_EQ(l.sortOrder, QStringLiteral("Code"));
    }
}

TEST_F(LayoutBlockTest, ABlockCutShortRaisesAndLeavesNoPicture)
{
    const QByteArray whole = encodeLayout(fixture(), kPage);
    // Three bytes are too few for the four-byte length that opens a block; the other cuts stop the
    // reader halfway and near the end.
    for (qsizetype cut : {qsizetype(3), whole.size() / 2, whole.size() - 12}) {
        SCOPED_TRACE(cut);
        Layout l;
        try {
            decodeLayout(whole.left(cut), kLayoutVersion, l);
            ADD_FAILURE() << "read a block cut short";
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), 62);
        }
        // The caller's layout must stay without items even when some were decoded before the
        // failure, and the temporary picture of such an item must be gone too.
        EXPECT_TRUE(l.items.isEmpty());
    }
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST(LayoutBlockLimitsTest, TextsAndNumbersThatDoNotFitAreRefusedRatherThanCut)
{
    Layout l;
    LayoutBlock b;
    b.name = QString(40000, QLatin1Char('x'));
    l.blocks = {b};
    EXPECT_THROW(encodeLayout(l, kPage), runtime::RuntimeError);
    l.blocks[0].name.clear();
    LayoutItem big;
    big.fontSize = 300;
    // The item has to lie on the page: encodeLayout drops off-page items, and the size of 300,
    // above the 255 a byte can hold, could then go unnoticed.
    big.rect = QRect(0, 0, 10, 10);
    l.items = {big};
    EXPECT_THROW(encodeLayout(l, kPage), runtime::RuntimeError);
}

TEST(LayoutBlockDecodeEntierTest, TwoCharactersHighByteFirst)
{
    struct Case {
        QByteArray text;
        int value;
    };
    // Lengths are given because a plain literal would end at its first zero byte. 02 03 reads as 2
    // * 256 + 3 = 515 with the trailing text ignored, and FF FE gives 65534, not a negative
    // number.
    for (const Case& c : {Case{QByteArray("\x00\x01", 2), 1}, Case{QByteArray("\x01\x00", 2), 256},
                          Case{QByteArray("\xFF\xFE", 2), 65534}, Case{QByteArray("\x02\x03rest", 6), 515}}) {
        EXPECT_EQ(DecodeEntier(c.text), c.value);
        EXPECT_EQ(encodeEntier(c.value), c.text.left(2));
    }
}

} // namespace
