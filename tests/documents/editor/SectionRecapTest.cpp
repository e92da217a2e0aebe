/*
 * Checks the rows and totals that AffRecap gives a section recap, and the row it selects for the
 * current line. Both tests build a body with PricedLines, insert sections, then pass a
 * RecordedRecap that keeps what it receives. PutTabTr gets a first call with Indtr -1, which
 * clears, then one call per row; ActiveForm gets the row count and the selected row.
 */
#include "PricedLines.h"

#include "documents/editor/SectionInsertion.h"
#include "documents/editor/SectionRecap.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace body;

namespace {

// Records what the body hands the recap.
class RecordedRecap : public RecapReceiver {
public:
    void PutTabTr(int Indtr, const RecapEntry& e) override
    {
        puts << QStringLiteral("%1:%2:%3").arg(Indtr).arg(e.ligne).arg(e.reference);
        entries.push_back(e);
    }
    void ActiveForm(int NbTr, int RowSelect) override
    {
        shown = NbTr;
        row = RowSelect;
    }
    QStringList puts;
    std::vector<RecapEntry> entries;
    // Starts at -1, which no test expects, so a missing ActiveForm call shows as a failure.
    int shown = -1;
    int row = -1;
};

} // namespace

TEST(SectionRecapTest, ClearsThenGivesTheLinesOutOfSectionAndEverySectionHeadingButNoSubtotal)
{
    // 1 F  2 F  3 T "1"  4 F  5 S  6 T "1.1"  7 M  8 T "2"  9 F
    PricedLines b;
    b.add(u'F', 1, 10);
    b.add(u'F', 2, 20);
    b.add(u'F', 1, 100);
    b.add(u'M', 1, 5);
    b.add(u'A', 1, 50);
    ASSERT_EQ(InsereTranche(b.store, 3, 1, b.s), 3);
    ASSERT_EQ(InsereSousTotal(b.store, 5, b.s), 5);
    ASSERT_EQ(InsereTranche(b.store, 6, 2, b.s), 6);
    ASSERT_EQ(InsereTranche(b.store, 8, 1, b.s), 8);
    b.store.at(3).Libelle = QStringLiteral("Gros oeuvre");

    struct Case {
        int courante, row;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {7, 2}, {9, 3}};
    for (const Case& c : cases) {
        RecordedRecap recap;
        EXPECT_EQ(AffRecap(b.store, b.s, c.courante, recap), 4);
        EXPECT_EQ(recap.puts, (QStringList{"-1:0:", "0:1:", "1:3:1", "3:6:1.1", "4:8:2"})) << c.courante;
        EXPECT_EQ(recap.shown, 4);
        EXPECT_EQ(recap.row, c.row) << c.courante;
    }

    RecordedRecap recap;
    AffRecap(b.store, b.s, 1, recap);
    const RecapEntry& hors = recap.entries[1];
    EXPECT_EQ(hors.designation, QStringLiteral("<Hors Tranche>"));
    EXPECT_DOUBLE_EQ(hors.prix.Pv, 13.2 + 52.8);
    EXPECT_DOUBLE_EQ(hors.prix.Deb, 50);
    EXPECT_EQ(recap.entries[2].designation, QStringLiteral("Gros oeuvre"));
    EXPECT_DOUBLE_EQ(recap.entries[2].prix.Pv, 132 + 6.6);
    EXPECT_DOUBLE_EQ(recap.entries[4].prix.Pv, 66);
    b.store.checkInvariants();
}

TEST(SectionRecapTest, GivesNoOutOfSectionRowWithoutPricedLinesBeforeTheFirstSection)
{
    PricedLines b;
    b.add(u' ', 0, 0);
    b.add(u'F', 1, 10);
    ASSERT_EQ(InsereTranche(b.store, 2, 1, b.s), 2);
    RecordedRecap recap;
    EXPECT_EQ(AffRecap(b.store, b.s, 1, recap), 1);
    EXPECT_EQ(recap.puts, (QStringList{"-1:0:", "1:2:1"}));
    EXPECT_EQ(recap.row, 0);
}
