/*
 * Runs the print engine on small layouts and checks how it splits blocks into pages, cuts long
 * texts and totals amounts. A test fills the layout, form and lists of an EngineTest, run() hands
 * its lambda the PrintEngine that prints blocks by name, and pages() gives back the spooled pages
 * to compare. The label test reads a driver instead, which has to be in the shared
 * engineServices() before run(). A page is 1602 high, and the page splits and foot positions below
 * are worked out from that.
 */
#include "EngineFixture.h"
#include "printing/engine/ValueMarkers.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Entete 50, Ligne 100, Pied 30, each with one heading; blocks 0, 1, 2.
Layout reportLayout()
{
    Layout l;
    l.blocks = {block(QStringLiteral("Entete"), 50), block(QStringLiteral("Ligne"), 100),
                block(QStringLiteral("Pied"), 30)};
    // Items name no block: their top, counted down the whole layout, decides which block they fall
    // in. Entete covers 0 to 50, Ligne 50 to 150 and Pied 150 to 180, so a block appended by a
    // test starts at 180. A changed height means moving the tops below it.
    l.items = {heading(1, 0), heading(2, 50), heading(3, 150)};
    return l;
}

// Keeps print order and repeats, so one comparison checks both which blocks came out and in what
// sequence.
QList<int> blocksOf(const SpoolPage& page)
{
    QList<int> out;
    for (const SpoolBlock& b : page.blocks)
        out << b.block;
    return out;
}

// Lines are measured down from the top of the page, in the same units as the block heights.
QList<int> linesOf(const SpoolPage& page)
{
    QList<int> out;
    for (const SpoolBlock& b : page.blocks)
        out << b.line;
    return out;
}

// Records where each block is drawn.
class RecordingDriver : public OutputDriver {
public:
    QList<QPoint> origins;
    bool startDocument(PrintEngine&) override { return true; }
    bool startPage(PrintEngine&) override { return true; }
    void drawBlock(PrintEngine&, int, QPoint origin, const QStringList&) override { origins << origin; }
    bool endPage(PrintEngine&) override { return true; }
    void endDocument(PrintEngine&) override {}
};

} // namespace

TEST(PageLayoutTest, ARegisteredPageHeaderOpensEveryPageAndItsFooterClosesIt)
{
    EngineTest t;
    t.layout = reportLayout();
    // 1602 high less the 30 of the footer: 15 lines of 100 under the header.
    t.run([](PrintEngine& e) {
        // The 1 registers the blocks for every page: the name before the dots opens it, the one
        // after them is held back until the page or the edition ends.
        e.ImprimeBlocs(QStringLiteral("Entete...Pied"), 1);
        for (int n = 0; n < 20; ++n)
            e.ImprimeBlocs(QStringLiteral("Ligne"));
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 2);
    QList<int> first{0};
    for (int n = 0; n < 15; ++n)
        first << 1;
    first << 2;
    EXPECT_EQ(blocksOf(pages[0]), first);
    // The first page took 15 of the 20 lines, so 5 remain, and the end of the run still prints the
    // footer under them.
    EXPECT_EQ(blocksOf(pages[1]), (QList<int>{0, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(pages[1].blocks.first().line, 0);
    // The footer follows the last line instead of dropping to the page foot: 50 + 15 * 100 = 1550.
    EXPECT_EQ(pages[0].blocks.last().line, 1550);
}

TEST(PageLayoutTest, WithoutRegistrationTheHeaderPrintsOnceAndTheFooterNever)
{
    EngineTest t;
    t.layout = reportLayout();
    t.run([](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Entete...Pied"));
        for (int n = 0; n < 20; ++n)
            e.ImprimeBlocs(QStringLiteral("Ligne"));
    });
    const QList<SpoolPage> pages = t.pages();
    // The header takes its 50 on the first page only. That leaves 1552 there, room for 15 lines,
    // and 5 go to the second page.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(blocksOf(pages[0]).count(0), 1);
    EXPECT_EQ(blocksOf(pages[1]).count(0), 0);
    EXPECT_EQ(blocksOf(pages[0]).count(2) + blocksOf(pages[1]).count(2), 0);
}

TEST(PageLayoutTest, ABottomBlockSitsAtThePageFoot)
{
    EngineTest t;
    t.layout = reportLayout();
    t.layout.blocks[2].atBottom = true;
    t.run([](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Ligne"));
        e.ImprimeBlocs(QStringLiteral("Pied"));
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    // The bottom block is placed up from the page end by its own height, so the space between 100
    // and 1572 stays blank.
    EXPECT_EQ(linesOf(pages[0]), (QList<int>{0, 1602 - 30}));
}

TEST(PageLayoutTest, AHiddenBlockPrintsNothingAndTakesNoHeight)
{
    EngineTest t;
    t.layout = reportLayout();
    t.layout.blocks[1].hidden = true;
    // No sum of heights gives -1, so the check below fails if the lambda never ran.
    int height = -1;
    t.run([&](PrintEngine& e) {
        height = e.HauteurBloc(QStringLiteral("Entete,Ligne,Pied"));
        for (const char* name : {"Entete", "Ligne", "Pied"})
            e.ImprimeBlocs(QString::fromLatin1(name));
    });
    EXPECT_EQ(height, 80);
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(blocksOf(pages[0]), (QList<int>{0, 2}));
    EXPECT_EQ(linesOf(pages[0]), (QList<int>{0, 50}));
}

TEST(PageLayoutTest, BlockHeights)
{
    EngineTest t;
    t.layout = reportLayout();
    t.layout.blocks.append(block(QStringLiteral("Saut"), 40));
    t.layout.blocks.append(block(QStringLiteral("Fin"), 60));
    t.layout.items.append(heading(4, 180));
    QList<int> heights;
    t.run([&](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Ligne"));
        // Names match whatever their case and the spaces around them: 50 + 100 = 150.
        heights << e.HauteurBloc(QStringLiteral(" entete , ligne"));
        // The dots are no range: this is Entete plus Pied, 80, without the Ligne that lies between
        // them in the layout.
        heights << e.HauteurBloc(QStringLiteral("(Entete)...Pied"));
        // An unknown name adds nothing and does not spoil the rest of the sum.
        heights << e.HauteurBloc(QStringLiteral("Inconnu,Pied"));
        // A number is a block index counted from 0, so 2 is Pied with 30; counted from 1 it would
        // be Ligne with 100.
        heights << e.HauteurBloc(2);
        heights << e.HauteurBloc(QStringLiteral("Ligne,Saut,Fin"));
        heights << e.EspaceLibrePage();
    });
    // Nothing is counted from a block with a break before; a block with a
    // break after ends the count.
    EXPECT_EQ(heights.mid(0, 4), (QList<int>{150, 80, 30, 30}));
    EXPECT_EQ(heights[5], 1602 - 100);
    // This engine has printed nothing when it measures, so its free space is the full 1602, where
    // the first one had already spent 100 on a line.
    EngineTest u;
    u.layout = t.layout;
    u.layout.blocks[3].breakBefore = true;
    u.run([&](PrintEngine& e) { heights << e.HauteurBloc(QStringLiteral("Ligne,Saut,Fin")) << e.EspaceLibrePage(); });
    u.layout.blocks[3].breakBefore = false;
    u.layout.blocks[3].breakAfter = true;
    u.run([&](PrintEngine& e) { heights << e.HauteurBloc(QStringLiteral("Ligne,Saut,Fin")); });
    // Without breaks the three blocks give 100 + 40 + 60 = 200. A break before Saut leaves only
    // the 100 of Ligne; a break after it keeps Saut, 100 + 40 = 140, and drops Fin.
    EXPECT_EQ(heights.mid(4), (QList<int>{200, 1602 - 100, 100, 1602, 140}));
}

TEST(PageLayoutTest, ALabelSheetPrintsThreeBlocksSideBySideBeforeMovingDown)
{
    EngineTest t;
    RecordingDriver driver;
    // The driver is found by the output letter, so this key and the Sortie set below must agree.
    // Only the address is stored, so the driver has to outlive run().
    engineServices().drivers.insert(QLatin1Char('I'), &driver);
    t.layout.blocks = {block(QStringLiteral("Etiquette"), 100)};
    t.layout.items = {heading(1, 0)};
    t.layout.labels = true;
    t.layout.labelsAcross = 3;
    t.layout.labelWidth = 200;
    t.layout.labelGapAcross = 10;
    t.layout.labelGapDown = 5;
    t.edition.Sortie = QLatin1Char('I');
    t.run([](PrintEngine& e) {
        for (int n = 0; n < 4; ++n)
            e.ImprimeBlocs(QStringLiteral("Etiquette"));
    });
    // Each label moves right by width plus gap, 200 + 10. After three, the fourth goes back to 0
    // and down by block height plus gap, 100 + 5.
    EXPECT_EQ(driver.origins, (QList<QPoint>{{0, 0}, {210, 0}, {420, 0}, {0, 105}}));
}

TEST(PageLayoutTest, ABlockTooTallForAPageHoldingOnlyItsHeaderStaysOnThatPage)
{
    EngineTest t;
    t.layout = reportLayout();
    // 2000 is more than an empty page holds, so no page change can make this block fit.
    t.layout.blocks.append(block(QStringLiteral("Grand"), 2000));
    t.layout.items.append(heading(4, 180));
    t.run([](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Entete...Pied"), 1);
        e.ImprimeBlocs(QStringLiteral("Grand"));
        e.ImprimeBlocs(QStringLiteral("Ligne"));
        e.ImprimeBlocs(QStringLiteral("Grand"));
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 3);
    // Only the header is on the page, so Grand prints right under it at 50; a new page would offer
    // no more room.
    EXPECT_EQ(blocksOf(pages[0]), (QList<int>{0, 3, 2}));
    EXPECT_EQ(pages[0].blocks[1].line, 50);
    // Ligne already stands under this header, so the second Grand does move on, which makes the
    // third page.
    EXPECT_EQ(blocksOf(pages[1]), (QList<int>{0, 1, 2}));
    EXPECT_EQ(blocksOf(pages[2]), (QList<int>{0, 3, 2}));
}

TEST(PageLayoutTest, ABreakBeforeTheFirstBlockStartsNoEmptyPage)
{
    EngineTest t;
    t.layout = reportLayout();
    t.layout.blocks[1].breakBefore = true;
    t.run([](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Ligne"));
        e.ImprimeBlocs(QStringLiteral("Ligne"));
    });
    const QList<SpoolPage> pages = t.pages();
    // The first Ligne meets an untouched page and its break is skipped; the second finds a block
    // there and opens page 2. Obeying both breaks would give three pages, the first one empty.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(blocksOf(pages[0]), QList<int>{1});
}

// The block prints again right below with the rest, as a designation wraps
// in its column; a block that no longer fits takes the rest to the next page
// (ContinuedBlocks in the drawing tests).
TEST(PageLayoutTest, ALongTextIsCutAtABreakAndGoesOnInTheSameBlockPrintedBelow)
{
    EngineTest t;
    // 7 units a character at 10 points, lines of 16: two lines of 14.
    LayoutItem text = heading(1, 0, 10, 100, 34);
    text.valueFlags = kContinues;
    LayoutItem total = heading(2, 0, 200);
    // Holds the amount back until the last part of the text is printed, so it shows once however
    // often the block repeats.
    total.valueFlags = kWithLastPart;
    t.layout.blocks = {block(QStringLiteral("Designation"), 40)};
    t.layout.items = {text, total};
    t.form.headings[1] = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh");
    t.form.headings[2] = QStringLiteral("12,50");
    QList<int> parts;
    t.run([&](PrintEngine& e) {
        parts << e.NombreLignesBloc(QStringLiteral("designation")) << e.NombreLignesBloc(QStringLiteral("Autre"));
        e.ImprimeBlocs(QStringLiteral("Designation"));
    });
    // The whole text would need three lines of 14, yet the count is 2. The block name matches
    // whatever its case, and an unknown one gives 0.
    EXPECT_EQ(parts, (QList<int>{2, 0}));
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    // "aaaa bbbb cccc" and "dddd eeee ffff" fill the two lines exactly. The space at the cut stays
    // with the first part, so the parts joined give the text back. The second copy starts one
    // block height lower, at 40.
    EXPECT_EQ(pages[0].blocks,
              (QList<SpoolBlock>{{0, 0, {QStringLiteral("aaaa bbbb cccc dddd eeee ffff "), QString()}},
                                 {0, 40, {QStringLiteral("gggg hhhh"), QStringLiteral("12,50")}}}));
}

TEST(PageLayoutTest, AWordWiderThanTheItemIsCutInside)
{
    EngineTest t;
    // A width of 70 at 7 a character holds 10 letters, and a height of 20 holds one line of 16.
    LayoutItem text = heading(1, 0, 10, 70, 20);
    text.valueFlags = kContinues;
    t.layout.blocks = {block(QStringLiteral("Designation"), 40)};
    t.layout.items = {text};
    t.form.headings[1] = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    int parts = 0;
    t.run([&](PrintEngine& e) {
        parts = e.NombreLignesBloc(QStringLiteral("Designation"));
        e.ImprimeBlocs(QStringLiteral("Designation"));
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    // 25 letters without a space are cut as 10 + 10 + 5, so three blocks come out.
    ASSERT_EQ(pages[0].blocks.size(), 3);
    EXPECT_EQ(pages[0].blocks[0].values, QStringList{QStringLiteral("abcdefghij")});
    EXPECT_EQ(pages[0].blocks[2].values, QStringList{QStringLiteral("uvwxy")});
    // A single-line item never counts as multi-line.
    EXPECT_EQ(parts, 1);
}

TEST(PageLayoutTest, AggregatesCountEachRecordOnce)
{
    EngineTest t;
    AmountList rows;
    rows.rows = {10, 30, 20};
    // The engine reads the list through this pointer, so moving rows.at inside the lambda is what
    // changes the current record.
    t.language.lists.insert(QStringLiteral("Lignes"), &rows);
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20), block(QStringLiteral("Total"), 20)};
    LayoutItem amount;
    amount.kind = kItemObjectField;
    amount.name = QStringLiteral("Lignes");
    amount.expression = QStringLiteral("Montant");
    amount.rect = QRect(10, 2, 50, 15);
    t.layout.items = {amount};
    for (int stat : {kStatisticSum, kStatisticCount, kStatisticAverage, kStatisticMinimum, kStatisticMaximum}) {
        LayoutItem s = amount;
        // A top of 22 lies in Total, which covers 20 to 40; left at 2, the statistic would belong
        // to Ligne.
        s.rect.moveTop(22);
        s.valueFlags = stat;
        t.layout.items << s;
    }
    t.run([&](PrintEngine& e) {
        for (rows.at = 0; rows.at < rows.rows.size(); ++rows.at) {
            // Each record is printed twice: counted by block instead of by record, the sum would
            // be 120 and the count 6.
            e.ImprimeBlocs(QStringLiteral("Ligne"));
            e.ImprimeBlocs(QStringLiteral("Ligne"));
        }
        // The loop leaves rows.at on 3, past the last row. Record 2 has already been counted, so
        // printing Total from it adds nothing.
        rows.at = 2;
        e.ImprimeBlocs(QStringLiteral("Total"));
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].blocks[0].values, QStringList{QStringLiteral("10")});
    EXPECT_EQ(pages[0].blocks.last().values,
              (QStringList{QStringLiteral("60"), QStringLiteral("3"), QStringLiteral("20"), QStringLiteral("10"),
                           QStringLiteral("30")}));
}

TEST(PageLayoutTest, AggregatesCountAgainOnceTheirListIsReplaced)
{
    EngineTest t;
    AmountList rows;
    rows.rows = {10, 20};
    t.language.lists.insert(QStringLiteral("Lignes"), &rows);
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20), block(QStringLiteral("Total"), 20)};
    LayoutItem amount;
    amount.kind = kItemObjectField;
    amount.name = QStringLiteral("Lignes");
    amount.expression = QStringLiteral("Montant");
    amount.rect = QRect(10, 2, 50, 15);
    LayoutItem sum = amount;
    sum.rect.moveTop(22);
    sum.valueFlags = kStatisticSum;
    t.layout.items = {amount, sum};
    t.run([&](PrintEngine& e) {
        rows.at = 0;
        e.ImprimeBlocs(QStringLiteral("Ligne"));
        // A new list under the same name, on a record with the same bookmark.
        e.forgetList(QStringLiteral(" lignes "));
        e.ImprimeBlocs(QStringLiteral("Ligne"));
        e.ImprimeBlocs(QStringLiteral("Total"));
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    // rows.at stays on 0, so this is the first amount counted before and after forgetList(), 10 +
    // 10, and not the second row. Without that call the shared bookmark would count once and give
    // 10.
    EXPECT_EQ(pages[0].blocks.last().values, QStringList{QStringLiteral("20")});
}

TEST(PageLayoutTest, AggregatesCountTheValuesBeforeTheirFormat)
{
    EngineTest t;
    AmountList rows;
    rows.rows = {1234.5, 0.25};
    t.language.lists.insert(QStringLiteral("Lignes"), &rows);
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20), block(QStringLiteral("Total"), 20)};
    LayoutItem amount;
    amount.kind = kItemObjectField;
    amount.name = QStringLiteral("Lignes");
    amount.expression = QStringLiteral("Montant");
    // Grouping, decimal comma and a correction marker, none of which reads back as a number.
    amount.format = QStringLiteral("#,0.00 3");
    amount.rect = QRect(10, 2, 50, 15);
    LayoutItem sum = amount;
    sum.rect.moveTop(22);
    sum.valueFlags = kStatisticSum;
    t.layout.items = {amount, sum};
    t.run([&](PrintEngine& e) {
        for (rows.at = 0; rows.at < rows.rows.size(); ++rows.at)
            e.ImprimeBlocs(QStringLiteral("Ligne"));
        e.ImprimeBlocs(QStringLiteral("Total"));
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    // The 3 that ends the format comes out as the character of code 3 behind the marker, ahead of
    // the digits.
    const QString marker = correctionMarker() + QChar(3);
    EXPECT_EQ(pages[0].blocks[0].values, QStringList{marker + QStringLiteral("1 234,50")});
    // The sum is made on the numbers, 1234.5 + 0.25, and formatted afterwards, so the marker
    // appears once.
    EXPECT_EQ(pages[0].blocks.last().values, QStringList{marker + QStringLiteral("1 234,75")});
}

TEST(PageLayoutTest, AHeadingStatisticCountsTheRecordsOfTheListNamedAfterItsTable)
{
    EngineTest t;
    AmountList rows;
    rows.rows = {1, 2, 3};
    t.language.lists.insert(QStringLiteral("Devis"), &rows);
    EditionType type;
    Heading total;
    total.number = 1;
    total.type = QLatin1Char('N');
    // The list is found by the part before the semicolon, Devis.
    total.table = QStringLiteral("Devis;Code");
    type.headings = {total};
    engineServices().loadEditionType = [type](const QString&) { return std::optional<EditionType>(type); };
    t.form.headings.insert(1, 12.5);
    t.layout.blocks = {block(QStringLiteral("Ligne"), 20), block(QStringLiteral("Total"), 20)};
    LayoutItem sum = heading(1, 20);
    sum.valueFlags = kStatisticSum;
    sum.format = QStringLiteral("0.00");
    t.layout.items = {heading(1, 0), sum};
    t.run([&](PrintEngine& e) {
        for (rows.at = 0; rows.at < rows.rows.size(); ++rows.at)
            e.ImprimeBlocs(QStringLiteral("Ligne"));
        e.ImprimeBlocs(QStringLiteral("Total"));
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    // The heading keeps the value 12.5 and is counted once for each record of Devis: 3 * 12.5 =
    // 37.5. The amounts 1, 2 and 3 play no part; they would give 6.
    EXPECT_EQ(pages[0].blocks.last().values, QStringList{QStringLiteral("37,50")});
}

TEST(PageLayoutTest, AClosedGroupPrintsItsBlocksWithTheRecordsOfItsStart)
{
    EngineTest t;
    AmountList rows;
    rows.rows = {10, 20, 30, 40};
    t.language.lists.insert(QStringLiteral("Lignes"), &rows);
    LayoutItem frame;
    frame.kind = kItemFrame;
    frame.rect = QRect(0, 0, 500, 20);
    LayoutItem amount;
    amount.kind = kItemObjectField;
    amount.name = QStringLiteral("Lignes");
    amount.expression = QStringLiteral("Montant");
    amount.rect = QRect(10, 22, 50, 15);
    LayoutItem first = amount;
    first.rect.moveTop(42);
    t.layout.blocks = {block(QStringLiteral("Entete"), 20), block(QStringLiteral("Ligne"), 20),
                       block(QStringLiteral("SousTotal"), 20)};
    t.layout.items = {frame, amount, first};
    int restored = -1;
    t.run([&](PrintEngine& e) {
        for (rows.at = 0; rows.at < rows.rows.size(); ++rows.at) {
            // Records 0 and 2 each start a group. The call at record 2 first closes the open group
            // with its SousTotal, then prints the new Entete.
            if (rows.at % 2 == 0)
                e.ImprimeBlocs(QStringLiteral("Entete...SousTotal"), 2);
            e.ImprimeBlocs(QStringLiteral("Ligne"));
        }
        rows.at = 3;
        e.FermeGroupe();
        restored = rows.at;
    });
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(blocksOf(pages[0]), (QList<int>{0, 1, 1, 2, 0, 1, 1, 2}));
    // This SousTotal is printed once the list is already on record 2, yet it shows the 10 of
    // record 0, where its group began. The last one shows the 30 of record 2 in the same way.
    EXPECT_EQ(pages[0].blocks[3].values, QStringList{QStringLiteral("10")});
    EXPECT_EQ(pages[0].blocks[7].values, QStringList{QStringLiteral("30")});
    // Closing a group reads the list at an earlier record, so the position must be put back or the
    // caller would go on from the wrong one.
    EXPECT_EQ(restored, 3);
}

TEST(PageLayoutTest, ABottomBlockOfThePageHeaderWaitsForTheEndOfEachPage)
{
    EngineTest t;
    t.layout = reportLayout();
    t.layout.blocks.append(block(QStringLiteral("Filigrane"), 40));
    t.layout.blocks[3].atBottom = true;
    t.layout.items.append(heading(4, 180));
    t.run([](PrintEngine& e) {
        e.ImprimeBlocs(QStringLiteral("Entete,Filigrane...Pied"), 1);
        for (int n = 0; n < 18; ++n)
            e.ImprimeBlocs(QStringLiteral("Ligne"));
    });
    // 15 lines fill the first page (1602 less the footer's 30).
    const QList<SpoolPage> pages = t.pages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(blocksOf(pages[1]), (QList<int>{0, 1, 1, 1, 3, 2}));
    // The lines end at 350. Filigrane goes to 1602 - 30 - 40 = 1532, with Pied below it at 1572.
    // Its 40 is not kept free while lines print: otherwise the first page would hold 14 of them,
    // not 15.
    EXPECT_EQ(linesOf(pages[1]), (QList<int>{0, 50, 150, 250, 1532, 1572}));
    // Index 0 is the header and 1 to 15 are the lines, so this keeps the last line and the two
    // closing blocks.
    EXPECT_EQ(blocksOf(pages[0]).mid(15), (QList<int>{1, 3, 2}));
}
