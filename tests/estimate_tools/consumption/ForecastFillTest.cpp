/*
 * Checks the table that fillForecastTable writes from one estimate. A fixture test stores an
 * estimate line by line, then calls fill, which runs the function and reads the table back, and
 * compares the rows by position. A row stands for an article line that was kept, with the
 * quantities of its enclosing sections and works multiplied in. Headings give no row; their texts
 * arrive in the shared labels member.
 */
#include "estimate_tools/consumption/ForecastFill.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

#include "ForecastFixture.h"

#include <gmock/gmock.h>

using namespace consumption;

namespace {

const QString kTable = QStringLiteral("TempPrev01");

class ForecastFillTest : public ForecastTest {
protected:
    // The table's rows in the order they were written.
    std::vector<ForecastRow> stored()
    {
        std::vector<ForecastRow> rows;
        // The columns are read by position below, so the SELECT list and the reads must keep the
        // same order. Sorting by rowid makes rows[i] the i-th line kept.
        dao::ReadRows(*base,
                      QStringLiteral("SELECT NumTranche, Type, Code, Libelle, Qtt, Debourse, Unite, SSTrait, "
                                     "DebourseTot, FlagSSTrait, NivTr, NivOuv, NumOuvrage FROM ")
                          + kTable + QStringLiteral(" ORDER BY rowid"),
                      [&](const dao::RowReader& r) {
                          ForecastRow& row = rows.emplace_back();
                          row.numTranche = r.Int(0);
                          row.type = r.FirstChar(1, QLatin1Char(' '));
                          row.code = r.Text(2);
                          row.libelle = r.Text(3);
                          row.qtt = r.Double(4);
                          row.debourse = r.Double(5);
                          row.unite = r.Text(6);
                          row.ssTrait = r.Text(7);
                          row.debourseTot = r.Double(8);
                          // True is stored as -1, as the supplier test checks, so the value is
                          // compared with 0 and not with 1.
                          row.flagSsTrait = r.Int(9) != 0;
                          row.nivTr = r.Int(10);
                          row.nivOuv = r.Int(11);
                          row.numOuvrage = r.Int(12);
                      });
        return rows;
    }
    std::vector<ForecastRow> fill(const QString& code)
    {
        // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(fillForecastTable(*base, kTable, code, labels));
        return stored();
    }

    // Keyed by the numbers the rows carry: tranches by numTranche, ouvrages by numOuvrage.
    ForecastLabels labels;
};

// Seven lines give four rows, since the section, the work and the sub-work only supply
// multipliers. Number 0 in a row means no section or no work.
TEST_F(ForecastFillTest, QuantitiesMultiplyThroughSectionsWorksAndTime)
{
    estimate(QStringLiteral("D1"), {article("MO", 4, 30, 0, QLatin1Char('M'), 1.5), section(3, "Gros oeuvre"),
                                    work(2, "Mur"), article("BRIQUE", 5, 2, 1), work(4, "Enduit", QLatin1Char('o')),
                                    article("CIMENT", 0.5, 10, 2), article("GRUE", 2, 50, 1, QLatin1Char('A'), 0.25)});
    const std::vector<ForecastRow> rows = fill(QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 4u);
    // Labour before any section: quantity × time.
    EXPECT_EQ(rows[0].code, QStringLiteral("MO"));
    EXPECT_DOUBLE_EQ(rows[0].qtt, 6);
    // 6 × 30: the time is already in the quantity and is not applied again to the cost.
    EXPECT_DOUBLE_EQ(rows[0].debourseTot, 180);
    EXPECT_EQ(rows[0].numTranche, 0);
    EXPECT_EQ(rows[0].numOuvrage, 0);
    // Section 3 × work 2 × line 5.
    EXPECT_DOUBLE_EQ(rows[1].qtt, 30);
    EXPECT_DOUBLE_EQ(rows[1].debourseTot, 60);
    EXPECT_EQ(rows[1].numTranche, 1);
    EXPECT_EQ(rows[1].numOuvrage, 1);
    EXPECT_EQ(rows[1].nivOuv, 1);
    // Inside the sub-work of 4: 3 × 2 × 4 × 0.5.
    EXPECT_DOUBLE_EQ(rows[2].qtt, 12);
    // Back at work level: the sub-work no longer counts; 3 × 2 × (2 × 0.25).
    EXPECT_EQ(rows[3].type, QLatin1Char('A'));
    EXPECT_DOUBLE_EQ(rows[3].qtt, 3);
    EXPECT_EQ(labels.tranches.value(1), QStringLiteral("Gros oeuvre"));
    EXPECT_EQ(labels.ouvrages.value(1), QStringLiteral("Mur"));
}

// The same estimate is filled twice with only DecQte changed in between, so the decimals have to
// be read at each fill.
TEST_F(ForecastFillTest, TimeTimesQuantityIsRoundedToTheQuantityDecimals)
{
    // 1.333 × 1.5 = 1.9995: 2.00 to 2 decimals, kept to 4; then × 3 for the section.
    documentSettings().DecQte = 2;
    estimate(QStringLiteral("D1"), {section(3, "Gros oeuvre"), article("MO", 1.333, 30, 0, QLatin1Char('M'), 1.5)});
    std::vector<ForecastRow> rows = fill(QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].qtt, 6);
    documentSettings().DecQte = 4;
    rows = fill(QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].qtt, 5.9985, 1e-9);
}

TEST_F(ForecastFillTest, NestedSectionsAndTheirResets)
{
    // A sub-section of 2 inside a section of 3; a new level-1 section
    // forgets the sub-section's quantity; a "00" section is not numbered.
    estimate(QStringLiteral("D1"), {section(3, "Bâtiment A"), section(2, "Étage", 2, "02"), atLevel(2, work(5, "Mur")),
                                    atLevel(2, article("BRIQUE", 1, 2, 1)), atLevel(2, article("CIMENT", 1, 10)),
                                    section(1, "Hors tranche", 1, "00"), article("CIMENT", 7, 10)});
    const std::vector<ForecastRow> rows = fill(QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].qtt, 30); // 3 × 2 × work 5 × 1
    EXPECT_EQ(rows[0].nivTr, 2);
    EXPECT_DOUBLE_EQ(rows[1].qtt, 6);  // the line outside the work: 3 × 2
    EXPECT_EQ(rows[1].numOuvrage, 0);
    EXPECT_DOUBLE_EQ(rows[2].qtt, 7);
    // Bâtiment A is 1 and Étage is 2; the "00" section takes no new number, so its line still
    // carries 2.
    EXPECT_EQ(rows[2].numTranche, 2);
    EXPECT_EQ(labels.tranches.size(), 2);
}

// A variant heading takes its content with it until a line of a higher level ends it: after the
// variant sub-work, the BRIQUE line of 5 is back at work level and counts. The quantities differ
// from line to line, so a wrong row can be told by its quantity.
TEST_F(ForecastFillTest, VariantsAreLeftOutAtEveryLevel)
{
    estimate(QStringLiteral("D1"),
             {variant(section(1, "Option véranda")), article("BRIQUE", 10, 2), section(1, "Gros oeuvre", 1, "02"),
              variant(work(1, "Mur en option")), article("BRIQUE", 20, 2, 1), work(1, "Mur"),
              variant(work(1, "Enduit en option", QLatin1Char('o'))), article("CIMENT", 1, 10, 2),
              variant(article("CIMENT", 2, 10, 1)), article("BRIQUE", 5, 2, 1), article("CIMENT", 0, 10),
              article("CIMENT", 3, 10)});
    const std::vector<ForecastRow> rows = fill(QStringLiteral("D1"));
    // Only the plain line of the plain work and the last line remain; the
    // line of quantity 0 is left out.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, QStringLiteral("BRIQUE"));
    EXPECT_DOUBLE_EQ(rows[0].qtt, 5);
    EXPECT_EQ(rows[1].code, QStringLiteral("CIMENT"));
    EXPECT_DOUBLE_EQ(rows[1].qtt, 3);
}

// A row takes the line's own supplier if there is one, else that of the subcontracted section or
// work around it, else the one behind the article's main purchase price, else an empty text. The
// flag follows the section or work, not the line: LAFARGE appears once with it and once without.
TEST_F(ForecastFillTest, SubcontractorsAndSuppliers)
{
    estimate(QStringLiteral("D1"),
             {supplied(section(1, "Sous-traitée"), "SECTST"), article("CIMENT", 1, 10),
              supplied(article("CIMENT", 1, 10), "LAFARGE"), section(1, "Propre", 1, "02"),
              supplied(work(1, "Mur"), "SOUSTR"), article("BRIQUE", 1, 2, 1), article("CIMENT", 2, 10),
              supplied(article("CIMENT", 3, 10), "LAFARGE"), article("BRIQUE", 4, 2)});
    const std::vector<ForecastRow> rows = fill(QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 6u);
    struct Expected {
        const char* ssTrait;
        bool flag;
    };
    // One entry per row, in table order; the size check above keeps the loop from reading past the
    // sixth.
    const Expected expected[] = {
        {"SECTST", true},   // in a subcontracted section
        {"LAFARGE", true},  // its own supplier replaces the section's
        {"SOUSTR", true},   // in a subcontracted work
        {"", false},        // CIMENT has no main purchase price
        {"LAFARGE", false}, // only its own supplier
        {"TERRE", false},   // BRIQUE's main purchase price (its second)
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].ssTrait, QString::fromLatin1(expected[i].ssTrait));
        EXPECT_EQ(rows[i].flagSsTrait, expected[i].flag);
    }
    // ForecastRow holds only a bool, so the raw column is read here: MIN gives -1 because true is
    // stored as -1 and false as 0.
    EXPECT_EQ(value(QStringLiteral("SELECT MIN(FlagSSTrait) FROM TempPrev01")).toInt(), -1);
}

// One estimate is in euros and one in francs, and each is filled under both company currencies, so
// two of the four cases convert. The total uses the rounded unit cost: 1.97 × 10 = 19.7, where the
// unrounded 1.967871 would give 19.67871.
TEST_F(ForecastFillTest, CostsComeInTheCompanysCurrency)
{
    estimate(QStringLiteral("EUR"), {article("BRIQUE", 10, 0.3)}, true);
    estimate(QStringLiteral("FRF"), {article("BRIQUE", 10, 0.3)}, false);
    std::vector<ForecastRow> rows = fill(QStringLiteral("EUR"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_DOUBLE_EQ(rows[0].debourse, 1.97); // 0.3 × 6.55957, to 2 decimals
    EXPECT_DOUBLE_EQ(rows[0].debourseTot, 19.7);
    rows = fill(QStringLiteral("FRF"));
    EXPECT_DOUBLE_EQ(rows.at(0).debourse, 0.3);

    documentSettings().DossierEuro = true;
    rows = fill(QStringLiteral("FRF"));
    EXPECT_DOUBLE_EQ(rows.at(0).debourse, 0.05); // 0.3 / 6.55957
    rows = fill(QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(rows.at(0).debourse, 0.3);
}

TEST_F(ForecastFillTest, TheTableIsMadeOnFirstUseAndEmptiedBeforeEachEstimate)
{
    estimate(QStringLiteral("D1"), {article("BRIQUE", 1, 2), article("CIMENT", 2, 10)});
    estimate(QStringLiteral("D2"), {article("CIMENT", 5, 10)});
    estimate(QStringLiteral("VIDE"), {});
    base->TableDefs().Refresh();
    ASSERT_FALSE(base->TableDefs().Contains(kTable));
    EXPECT_EQ(fill(QStringLiteral("D1")).size(), 2u);
    // Texts of the table accept empty values; the label is cut to 100.
    EXPECT_TRUE(base->TableDefs()[kTable].Fields()[QStringLiteral("Unite")].AllowZeroLength());
    // One row, not three: the two rows of D1 were removed first.
    EXPECT_EQ(fill(QStringLiteral("D2")).size(), 1u);
    // VIDE has a header but no lines, NONE has neither. The row left by D2 makes VIDE prove that a
    // fill returning false still empties the table.
    for (const char* missing : {"VIDE", "NONE"}) {
        EXPECT_FALSE(fillForecastTable(*base, kTable, QString::fromLatin1(missing), labels));
        EXPECT_TRUE(stored().empty()) << missing;
    }
    dropForecastTable(*base, kTable);
    base->TableDefs().Refresh();
    EXPECT_FALSE(base->TableDefs().Contains(kTable));
    dropForecastTable(*base, kTable); // already gone
}

TEST_F(ForecastFillTest, LongTextsAreCutToTheirFields)
{
    // The label is set by hand because article() builds a short one from the code.
    LigneDocument l = article("BRIQUE", 1, 2);
    l.Libelle = QString(150, QLatin1Char('x'));
    l.Unite = QStringLiteral("m2");
    estimate(QStringLiteral("D1"), {l});
    const std::vector<ForecastRow> rows = fill(QStringLiteral("D1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].libelle.size(), 100);
    EXPECT_EQ(rows[0].unite, QStringLiteral("m2"));
}

// Needs no database, hence no fixture. The number is passed as text, so its leading zero is kept.
TEST(ForecastFillTableNameTest, TwoDigitWorkstationNumber)
{
    EXPECT_EQ(forecastTableName(QStringLiteral("07")), QStringLiteral("TempPrev07"));
}

} // namespace
