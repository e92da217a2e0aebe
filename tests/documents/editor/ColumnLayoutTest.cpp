/*
 * Follows a column layout from its saved text to the screen and back. parseLayout reads numbers
 * and percents, layoutWidths turns them into pixels that fill the given width, the edit functions
 * change the list, refitWidths restores the total, and formatLayout writes the text again. Layouts
 * are kept by number in the station's settings, separately for estimates and invoices, with number
 * 0 as the standard one used whenever another cannot be read. The last test adds the widths that
 * figures need, which must be measured before the layout is laid out.
 */
#include "BodyFixture.h"

#include "core/settings/Parametres.h"
#include "documents/editor/ColumnLayout.h"
#include "documents/editor/ColumnEdits.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/SavedLayouts.h"
#include "documents/editor/ValueWidths.h"

using namespace body;

namespace {

TEST(ColumnLayoutTest, ReadsTheStandardLayoutAndWidensNarrowColumnsToTheirMinimum)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(kStandardLayout, kEstimateColumns, l));
    EXPECT_EQ(l.name, QStringLiteral("Standard"));
    QList<int> numbers;
    for (const DisplayedColumn& c : l.columns)
        numbers << c.numero;
    EXPECT_EQ(numbers, (QList<int>{2, 1, 3, 10, 14, 4, 15}));
    EXPECT_DOUBLE_EQ(l.columns[2].percent, 45.7405);

    layoutWidths(l, 600);
    int total = 0;
    for (const DisplayedColumn& c : l.columns)
        total += c.width;
    EXPECT_EQ(total, 600);
    // 45.7405 % of 600 is 274.4, cut to whole pixels.
    EXPECT_EQ(l.columns[2].width, 274);
    EXPECT_EQ(l.columns[5].width, kMinColumnWidth) << "4.7 % of 600 is below the minimum";
}

// The last column would get 4 pixels and needs 35. The 31 it lacks come from its left neighbour,
// which goes from 156 to 125, so the first column keeps its 240.
TEST(ColumnLayoutTest, TheLastColumnTakesWhatItLacksFromTheColumnsOnItsLeft)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(QStringLiteral("Serré;3; 3P0T60; 10P0T39; 15P0T1;"), kEstimateColumns, l));
    layoutWidths(l, 400);
    EXPECT_EQ(l.columns[2].width, kMinColumnWidth);
    EXPECT_EQ(l.columns[0].width, 240) << "the designation is not asked while its neighbour can give";
    EXPECT_EQ(l.columns[1].width, 400 - 240 - kMinColumnWidth);
}

TEST(ColumnLayoutTest, DamagedTextsAreRefused)
{
    ColumnLayout l;
    // A layout is a name, a count, then one entry per column: number, P with 0 or 1 for skipped, T
    // with the percent. The texts break this in turn: nothing at all, no count, fewer entries than
    // counted, an unknown column, a bad flag, a column given twice, and a count of 19 where 18 is
    // the limit.
    for (const char* text : {"", "Nom", "Nom;2; 3P0T50;", "Nom;1; 30P0T100;", "Nom;1; 3X0T100;",
                             "Nom;2; 3P0T50; 3P0T50;", "Nom;19;"}) {
        EXPECT_FALSE(parseLayout(QString::fromUtf8(text), kEstimateColumns, l)) << text;
    }
    EXPECT_FALSE(parseLayout(QStringLiteral("Nom;1; 25P0T100;"), kEstimateColumns, l)) << "no progress on estimates";
    EXPECT_TRUE(parseLayout(QStringLiteral("Nom;1; 25P1T100;"), kInvoiceColumns, l));
    EXPECT_TRUE(l.columns[0].skipped);
}

// The swap is a pairing and not a shift by one: 10 becomes 11 and 15 becomes 16, but 13 becomes
// 12. The designation has no euro counterpart and stays.
TEST(ColumnLayoutTest, EuroCalculationShowsTheEuroColumnsInPlaceOfTheFrancOnes)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(QStringLiteral("E;4; 10P0T25; 13P0T25; 15P0T25; 3P0T25;"), kEstimateColumns, l));
    swapCurrencyColumns(l);
    QList<int> numbers;
    for (const DisplayedColumn& c : l.columns)
        numbers << c.numero;
    EXPECT_EQ(numbers, (QList<int>{11, 12, 16, 3}));
}

class ColumnLayoutDefaultLayoutTest : public BodyFixture {};

TEST_F(ColumnLayoutDefaultLayoutTest, AMissingLayoutSaysSoAndFallsBackOnTheStandardOne)
{
    MessageRecorder messages;
    const QString section = stationSection();
    // The default points to layout 3, which was not written. The fallback also sets the stored
    // number back to 0, so the message is not repeated at each opening.
    EcritParametre(section, QStringLiteral("Devis:Colonnage Défaut"), QStringLiteral("3"));
    const ColumnLayout l = readDefaultLayout(true, false, kEstimateColumns);
    EXPECT_EQ(l.name, QStringLiteral("Standard"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Ce colonnage n'existe pas ou n'est pas correct !\nApplication du colonnage standard ..."));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Colonnage"));
    EXPECT_EQ(LitParametre(section, QStringLiteral("Devis:Colonnage Défaut")), QStringLiteral("0"));

    // Invoices have their own keys, so the estimate's default plays no part here. The count of
    // messages below stays at 1, as this layout is read without complaint.
    EcritParametre(section, QStringLiteral("Facture:Colonnage 0"), QStringLiteral("Mien;2; 3P0T50; 25P0T50;"));
    const ColumnLayout mine = readDefaultLayout(false, false, kInvoiceColumns);
    EXPECT_EQ(mine.name, QStringLiteral("Mien"));
    EXPECT_EQ(messages.texts.size(), 1);
}

} // namespace

namespace {

QList<int> numbersOf(const ColumnLayout& l)
{
    QList<int> numbers;
    for (const DisplayedColumn& c : l.columns)
        numbers << c.numero;
    return numbers;
}

int totalWidth(const ColumnLayout& l)
{
    int total = 0;
    for (const DisplayedColumn& c : l.columns)
        total += c.width;
    return total;
}

// The digits are counted over the whole number, not after the comma: 33.333333333 keeps five
// decimals. Trailing zeros go, and 9.99999999 rounds up to a plain 10.
TEST(ColumnLayoutTextTest, PercentsKeepSevenSignificantDigitsWithTheDecimalComma)
{
    const struct {
        double percent;
        const char* text;
    } cases[] = {{7.208388, "7,208388"}, {45.7405, "45,7405"}, {100, "100"}, {0.5, "0,5"},
                 {33.333333333, "33,33333"}, {9.99999999, "10"}, {12.0, "12"}};
    for (const auto& c : cases)
        EXPECT_EQ(percentText(c.percent), QString::fromUtf8(c.text)) << c.percent;
}

TEST(ColumnLayoutTextTest, WritingWhatWasReadGivesTheSameTextAndTheWidthsAddUpToAHundred)
{
    for (const QString& text : {kStandardLayout, QStringLiteral("Mien;3; 3P0T50; 10P1T25; 25P0T25;")}) {
        ColumnLayout l;
        ASSERT_TRUE(parseLayout(text, kInvoiceColumns, l));
        EXPECT_EQ(formatLayout(l, false), text) << "unlaid columns keep their percents";
    }

    ColumnLayout l;
    ASSERT_TRUE(parseLayout(kStandardLayout, kEstimateColumns, l));
    // Once laid out, the percents written come from the pixel widths. They are rounded to seven
    // digits, so their sum is only nearly 100, yet close enough to give the same pixels again at
    // the same total width.
    layoutWidths(l, 917);
    ColumnLayout again;
    ASSERT_TRUE(parseLayout(formatLayout(l, false), kEstimateColumns, again));
    double sum = 0;
    for (const DisplayedColumn& c : again.columns)
        sum += c.percent;
    EXPECT_NEAR(sum, 100, 1e-4);
    layoutWidths(again, 917);
    for (std::size_t i = 0; i < l.columns.size(); ++i)
        EXPECT_EQ(again.columns[i].width, l.columns[i].width) << "a saved layout reads back to the same pixels";
}

TEST(ColumnLayoutTextTest, EuroCalculationWritesTheFrancNumbersBack)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(kStandardLayout, kEstimateColumns, l));
    swapCurrencyColumns(l);
    EXPECT_EQ(numbersOf(l), (QList<int>{2, 1, 3, 11, 14, 4, 16}));
    // With true the franc numbers are written, so the saved text does not depend on the currency
    // it was edited in. With false the numbers are written as they stand.
    EXPECT_EQ(formatLayout(l, true), kStandardLayout);
    EXPECT_TRUE(formatLayout(l, false).contains(QStringLiteral(" 11P0T10,48493;")));
}

// The semicolon separates the fields of the text, so it is written as a comma, and the space at
// the end of the name is dropped.
TEST(ColumnLayoutTextTest, ASemicolonTypedInTheNameCannotBreakTheText)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(QStringLiteral("A;1; 3P0T100;"), kEstimateColumns, l));
    l.name = QStringLiteral("Chantier; gros oeuvre ");
    ColumnLayout again;
    ASSERT_TRUE(parseLayout(formatLayout(l, false), kEstimateColumns, again));
    EXPECT_EQ(again.name, QStringLiteral("Chantier, gros oeuvre"));
}

TEST(ColumnLayoutEditsTest, AddingRemovingMovingAndResizing)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(kStandardLayout, kEstimateColumns, l));
    layoutWidths(l, 1000);

    EXPECT_EQ(addColumn(l, 2, 5, 60), AddColumn::Added);
    EXPECT_EQ(numbersOf(l), (QList<int>{2, 1, 3, 5, 10, 14, 4, 15})) << "after the column under the pointer";
    EXPECT_EQ(l.columns[3].width, 60);
    EXPECT_FALSE(l.columns[3].skipped);
    EXPECT_EQ(addColumn(l, 0, 5, 60), AddColumn::AlreadyShown);
    // Position -1 inserts before the first column. The 10 pixels asked for are raised to the
    // minimum.
    EXPECT_EQ(addColumn(l, -1, 6, 10), AddColumn::Added);
    EXPECT_EQ(l.columns[0].numero, 6);
    EXPECT_EQ(l.columns[0].width, kMinColumnWidth) << "never below the minimum";
    // Adding does not touch the other widths, so the columns overflow by 60 plus the minimum until
    // they are refitted.
    refitWidths(l, 1000);
    EXPECT_EQ(totalWidth(l), 1000) << "the last column gives what the new ones took";

    // Nine columns are shown at this point, and the loop adds 7, 8, 9, 11, 12, 13, 16, 17 and 18
    // to reach the limit of 18. Column 22 is still absent, so the refusal below is for lack of
    // room and not because it is already shown.
    for (int n = 7; int(l.columns.size()) < kMaxDisplayedColumns; ++n)
        if (!isDisplayed(l, n)) {
            ASSERT_EQ(addColumn(l, 0, n, 40), AddColumn::Added);
        }
    EXPECT_EQ(addColumn(l, 0, 22, 40), AddColumn::Full) << "a 19th column";

    ColumnLayout one;
    ASSERT_TRUE(parseLayout(QStringLiteral("Un;1; 3P0T100;"), kEstimateColumns, one));
    EXPECT_FALSE(removeColumn(one, 0)) << "the last column stays";

    ASSERT_TRUE(parseLayout(kStandardLayout, kEstimateColumns, l));
    layoutWidths(l, 1000);
    ASSERT_TRUE(removeColumn(l, 3));
    refitWidths(l, 1000);
    EXPECT_EQ(numbersOf(l), (QList<int>{2, 1, 3, 14, 4, 15}));
    EXPECT_EQ(totalWidth(l), 1000);

    // The target is the position in the list after the column has been taken out, so column 2 ends
    // up at index 3, behind 14. A move onto itself reports no change.
    ASSERT_TRUE(moveColumn(l, 0, 3));
    EXPECT_EQ(numbersOf(l), (QList<int>{1, 3, 14, 2, 4, 15}));
    EXPECT_FALSE(moveColumn(l, 2, 2));
}

TEST(ColumnLayoutEditsTest, ABorderMovesWithinTheMinimumsOfItsTwoColumns)
{
    ColumnLayout l;
    ASSERT_TRUE(parseLayout(QStringLiteral("R;3; 3P0T50; 14P0T20; 15P0T30;"), kEstimateColumns, l));
    layoutWidths(l, 1000);
    ASSERT_EQ(l.columns[0].width, 500);
    ASSERT_EQ(l.columns[1].width, 200);
    const struct {
        int position;
        int asked;
        bool changed;
        int left;
        int right;
    } cases[] = {
        {0, 600, true, 600, 100},        {0, 900, true, 665, kMinColumnWidth}, {0, 10, true, kMinDesignationWidth, 550},
        {0, 150, false, 150, 550},       {1, 0, true, kMinColumnWidth, 815},    {2, 100, false, 815, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resizeBorder(l, c.position, c.asked), c.changed) << c.position << " " << c.asked;
        EXPECT_EQ(l.columns[size_t(c.position)].width, c.left) << c.asked;
        if (c.position + 1 < int(l.columns.size())) {
            EXPECT_EQ(l.columns[size_t(c.position + 1)].width, c.right) << c.asked;
        }
    }
    EXPECT_EQ(totalWidth(l), 1000);
}

class ColumnLayoutSavedLayoutsTest : public BodyFixture {
protected:
    // Only the estimate side is filled, with the standard layout at 0 and L1 to L3 after it. The
    // invoice side stays empty, and two of the tests depend on that.
    void SetUp() override
    {
        BodyFixture::SetUp();
        writeStandardLayoutIfMissing(true);
        for (int n = 1; n <= 3; ++n)
            writeLayoutText(true, n, QStringLiteral("L%1;1; 3P0T100;").arg(n));
    }
};

TEST_F(ColumnLayoutSavedLayoutsTest, DeletingTheSecondOfFourRenumbersTheNextAndTheStandardBecomesTheDefault)
{
    setDefaultLayoutNumber(true, 2);
    EXPECT_EQ(nextFreeLayout(true), 4);
    EXPECT_FALSE(deleteLayout(true, 0)) << "the standard layout stays";
    // Numbers stay without gaps: L3 moves down to 2 and slot 3 is emptied. The default pointed to
    // the deleted layout, so it goes to 0 instead of silently meaning L3.
    ASSERT_TRUE(deleteLayout(true, 2));
    const std::vector<SavedLayout> left = savedLayouts(true);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[2].numero, 2);
    EXPECT_EQ(left[2].name, QStringLiteral("L3"));
    EXPECT_TRUE(layoutText(true, 3).isEmpty());
    EXPECT_EQ(defaultLayoutNumber(true), 0);
    EXPECT_TRUE(savedLayouts(false).empty()) << "invoices keep layouts of their own";

    for (int n = 3; n < kMaxLayouts; ++n)
        writeLayoutText(true, n, QStringLiteral("X;1; 3P0T100;"));
    EXPECT_EQ(nextFreeLayout(true), -1) << "ten layouts at most";
}

TEST_F(ColumnLayoutSavedLayoutsTest, TheDefaultLayoutIsReadByItsNumberAndADamagedOneFallsBack)
{
    MessageRecorder messages;
    setDefaultLayoutNumber(true, 3);
    ColumnLayout l = readDefaultLayout(true, false, kEstimateColumns);
    EXPECT_EQ(l.name, QStringLiteral("L3"));
    EXPECT_EQ(l.numero, 3);
    EXPECT_TRUE(messages.texts.isEmpty());

    for (const char* damaged : {"L2;2; 3P0T100;", "", "L2;1; 3P0T;"}) {
        writeLayoutText(true, 2, QString::fromUtf8(damaged));
        // Has to be set again for each text, because the failed reading before it has put the
        // default back to 0.
        setDefaultLayoutNumber(true, 2);
        l = readDefaultLayout(true, false, kEstimateColumns);
        EXPECT_EQ(l.name, QStringLiteral("Standard")) << damaged;
        EXPECT_EQ(l.numero, 0);
        EXPECT_EQ(defaultLayoutNumber(true), 0);
    }
    EXPECT_EQ(messages.texts.size(), 3);
    // A default that is not a number is handled like a missing layout, with one more message and
    // the standard layout.
    EcritParametre(stationSection(), QStringLiteral("Devis:Colonnage Défaut"), QStringLiteral("deux"));
    EXPECT_EQ(readDefaultLayout(true, false, kEstimateColumns).name, QStringLiteral("Standard"));
    EXPECT_EQ(messages.texts.size(), 4);
}

// A missing layout 0 is not an error but the first use. The text saved has the franc numbers,
// while the layout returned is already swapped to the euro columns.
TEST_F(ColumnLayoutSavedLayoutsTest, TheFirstUseWritesTheStandardLayoutWithoutComplaint)
{
    MessageRecorder messages;
    const ColumnLayout l = readDefaultLayout(false, true, kInvoiceColumns);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(layoutText(false, 0), kStandardLayout);
    EXPECT_EQ(numbersOf(l), (QList<int>{2, 1, 3, 11, 14, 4, 16})) << "euro calculation";
}

} // namespace

// A figure column is never narrower than its widest value: the last column
// borrows from its neighbours down to their values, a border stops there,
// and a wider figure typed in asks for more room. Texts are cut into lines
// and never asked for.
TEST(ColumnLayoutValueWidthsTest, AFigureColumnIsNeverNarrowerThanItsWidestValue)
{
    const std::vector<ColumnDescription> columns = bodyColumns({true, false, false, QStringLiteral("&0 - Aucun;#F")});
    BodySettings settings;
    PaintContext context;
    context.settings = &settings;
    // Seven pixels for each character, whatever the font, so the expected widths can be worked out
    // by hand.
    const FixedWidthMeasure measure(7);
    LineStore store;
    LigneDocument a;
    a.Type = u' ';
    a.Libelle = QStringLiteral("Un libellé bien plus long que toutes les colonnes de chiffres");
    a.Prix.Pv = 1234.5;
    store.append(a);
    LigneDocument b = a;
    b.Prix.Pv = 9.5;
    store.append(b);

    ColumnLayout l;
    ASSERT_TRUE(parseLayout(QStringLiteral("Serré;3; 3P0T60; 15P0T39; 10P0T1;"), kEstimateColumns, l));
    // Must come before layoutWidths, which reads the least widths set here.
    measureValueWidths(l, columns, store, context, measure);
    // "1 234,50": 8 characters, 2 pixels in from each side, the rule.
    EXPECT_EQ(l.columns[2].least, 8 * 7 + 5);
    EXPECT_EQ(l.columns[0].least, 0);
    EXPECT_EQ(l.columns[1].least, 0) << "no quantity: every amount is blank";

    layoutWidths(l, 400);
    EXPECT_EQ(l.columns[2].width, 61) << "1 % of 400 would have cut it";
    EXPECT_EQ(l.columns[0].width + l.columns[1].width + l.columns[2].width, 400);
    // This would leave 40 pixels to the last column, which needs 61 and has just that. The border
    // cannot move at all, hence false.
    EXPECT_FALSE(resizeBorder(l, 1, 400 - l.columns[0].width - 40)) << "already as wide as it may be";
    EXPECT_EQ(l.columns[2].width, 61);

    store.at(2).Prix.Pv = 99999.99;
    // Only the lines listed are measured, so the caller has to name the ones that changed. The
    // result is true when a column now needs more room; the widths themselves change at the next
    // layoutWidths.
    EXPECT_FALSE(widenForLines(l, columns, store, {1}, context, measure)) << "line 1 is as it was";
    EXPECT_TRUE(widenForLines(l, columns, store, {2}, context, measure));
    // "99 999,99" has 9 characters, one more than before, so the need goes from 61 to 68.
    EXPECT_EQ(l.columns[2].least, 9 * 7 + 5);
    layoutWidths(l, 400);
    EXPECT_EQ(l.columns[2].width, 68);
}
