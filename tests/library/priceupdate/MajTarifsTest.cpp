/*
 * Runs the automatic price update on a library database and reads back what it left there. Tests
 * add articles with priced and supplier rows with row, call MAJAutomatique, then compare its
 * BilanTarifs, the stored prices and the report shown at the end. Besides the arithmetic they pin
 * down which articles are passed over but still counted, where a selection ends, what a failed
 * write undoes, and when a batch becomes visible to another connection.
 */
#include "library/priceupdate/MajTarifs.h"

#include "library/works/WorkProgress.h"
#include "platform/dao/Engine.h"
#include "platform/dao/WriteFault.h"

#include "library/pricechanges/PriceChange.h"
#include "library/LibraryFixture.h"
#include "support/FakeWait.h"
#include "support/MessageRecorder.h"

namespace {

// The report as the program coded it: icon, beeps, "@" breaks.
QString coded(const messages::MessageRequest& r)
{
    // An icon of 1 and one beep give "i#" before the text. A negative icon adds no letter, and the
    // lines are joined with "@".
    return (r.icon >= 0 ? QString(QStringLiteral("!i?").at(r.icon)) : QString()) + QString(r.beeps, QLatin1Char('#'))
           + r.lines.join(QLatin1Char('@'));
}

using pricechange_tests::change;

PorteeTarifs one(const QString& code)
{
    PorteeTarifs p;
    p.code = code;
    return p;
}

class MajTarifsPriceUpdateTest : public LibraryTest {
protected:
    MajTarifsPriceUpdateTest() : LibraryTest({"ElementPrixAchat"}) {}

    // PA 10, Fg 20, Ben 25, coef 1.5, Pv 15.
    void priced(const QString& code, const QString& type = "F", int numPA = 0, const QString& four = {})
    {
        // NumPA 0 stands for no default row. Any other number names a row that the test has to add
        // itself with row.
        add("ElementArt", {{"Code", code}, {"Type", type}, {"PA", 10.0}, {"Fg", 20.0}, {"Pr", 12.0}, {"Ben", 25.0},
                           {"coef", 1.5}, {"Pv", 15.0}, {"NumPA", numPA}, {"CodeFour", four}});
    }
    void row(const QString& code, int numPA, const QString& four, double pub, double remise)
    {
        // The net is worked out from the two other figures, 100 less 10% giving 90, so a row
        // starts consistent.
        add("ElementPrixAchat", {{"CodeElem", code}, {"NumPA", numPA}, {"CodeFour", four}, {"PAPublic", pub},
                                 {"RemiseFour", remise}, {"PaNet", pub * (1 - remise / 100)}});
    }
    double rowField(const QString& code, int numPA, const QString& name)
    {
        // The first arg fills %1 and %2 together, the second puts the number in %3.
        return value(QStringLiteral("SELECT %1 FROM ElementPrixAchat WHERE CodeElem = '%2' AND NumPA = %3")
                         .arg(name, code)
                         .arg(numPA))
            .toDouble();
    }
    // Lives as long as the fixture, so an index into it counts the messages of the whole test,
    // across several runs.
    MessageRecorder messages;
};

} // namespace

TEST(MajTarifsPriceUpdateReportTest, SingularForNoneAndOne)
{
    // The number written chooses the form, not the total: 0 out of 5 stays singular.
    EXPECT_EQ(RapportTarifs(0, 5), "i#0 / 5 élément modifié.");
    EXPECT_EQ(RapportTarifs(1, 1), "i#1 / 1 élément modifié.");
    EXPECT_EQ(RapportTarifs(2, 5), "i#2 / 5 éléments modifiés.");
}

TEST_F(MajTarifsPriceUpdateTest, OneArticleIsWrittenAndItsWorksFollow)
{
    priced("SABLE");
    work("MUR");
    line("MUR", 1, "SABLE", 2);
    // The empty arguments are the supplier, left open here, and the article to resume from.
    const BilanTarifs b = MAJAutomatique(*base, change('P', 10, false), {}, one("SABLE"), {}, "Tarifs");
    EXPECT_EQ(b.ecrits, 1);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "PA"), 11);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "Pr"), 13.2);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "Pv"), 16.5);
    EXPECT_EQ(value("SELECT MotifMAJ FROM ElementArt").toString(), "Tarifs articles");
    // MUR uses 2 of SABLE, so its cost is 2 x 11. The queue is empty below because the run has
    // already repriced the work.
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 22);
    EXPECT_TRUE(queued().isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(coded(messages.shown.at(0)), "i#1 / 1 élément modifié.");
    EXPECT_EQ(messages.titles.at(0), "Tarifs");
}

TEST_F(MajTarifsPriceUpdateTest, DiscountSkipsLabourAndEquipmentButCountsThem)
{
    priced("A1");
    priced("A2");
    priced("M1", "M");
    priced("E1", "A");
    priced("V1", "F", 1);  // default row missing: left alone
    const BilanTarifs b = MAJAutomatique(*base, change('R', 10, false), {}, {}, {}, "Tarifs");
    // A1 and A2 are the ones written; the labour, the equipment and V1 still count in the total of
    // 5.
    EXPECT_EQ(b.ecrits, 2);
    EXPECT_EQ(b.total, 5);
    EXPECT_EQ(coded(messages.shown.value(0)), "i#2 / 5 éléments modifiés.");
    EXPECT_DOUBLE_EQ(field("ElementArt", "A2", "PA"), 9);
    EXPECT_DOUBLE_EQ(field("ElementArt", "M1", "PA"), 10);
    EXPECT_DOUBLE_EQ(field("ElementArt", "V1", "PA"), 10);
}

TEST_F(MajTarifsPriceUpdateTest, SalePriceNotAboveCostIsNotWritten)
{
    priced("SABLE");
    // Sets PA directly to make the case: 15 less 20% is 12, which is not above 12.5.
    base->Execute("UPDATE ElementArt SET PA = 12.5");
    const BilanTarifs b = MAJAutomatique(*base, change('V', -20, false), {}, one("SABLE"));
    EXPECT_EQ(b.ecrits, 0);
    EXPECT_DOUBLE_EQ(field("ElementArt", "SABLE", "Pv"), 15);
    // MotifMAJ is filled on writing, so an empty one shows that the article was not touched at
    // all.
    EXPECT_TRUE(value("SELECT MotifMAJ FROM ElementArt").toString().isEmpty());
}

TEST_F(MajTarifsPriceUpdateTest, DefaultRowAndSupplierRows)
{
    priced("A", "F", 1, "DUPONT");
    row("A", 1, "DUPONT", 100, 10);
    priced("B", "F", 1, "MARTIN");
    row("B", 1, "MARTIN", 50, 0);
    row("B", 2, "DUPONT", 100, 10);

    // Each article's default row, the article following its new net price.
    MAJAutomatique(*base, change('P', 10, false), {}, {});
    EXPECT_DOUBLE_EQ(rowField("A", 1, "PAPublic"), 110);
    EXPECT_DOUBLE_EQ(rowField("A", 1, "PaNet"), 99);
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 99);
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "Pv"), 148.5);
    EXPECT_DOUBLE_EQ(rowField("B", 1, "PaNet"), 55);
    EXPECT_DOUBLE_EQ(rowField("B", 2, "PaNet"), 90) << "not a default row";

    // One supplier: its row of B changes, B keeps its prices.
    MAJAutomatique(*base, change('R', 20, false), "DUPONT", {});
    // R sets the discount, it does not add to the 10 already there: 100 less 20% is 80.
    EXPECT_DOUBLE_EQ(rowField("B", 2, "RemiseFour"), 20);
    EXPECT_DOUBLE_EQ(rowField("B", 2, "PaNet"), 80);
    EXPECT_DOUBLE_EQ(field("ElementArt", "B", "PA"), 55);
    // Starts from the public price left by the first run: 110 less 20% is 88. This is A's default
    // row, so the article follows.
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 88);
    // The report counts articles, not rows: B's row changed but B itself did not, hence 1 out of
    // 2.
    EXPECT_EQ(coded(messages.shown.value(1)), "i#1 / 2 élément modifié.");
}

TEST_F(MajTarifsPriceUpdateTest, SelectionStopsAtAMissingKeyAndResumesFromAnArticle)
{
    priced("A");
    priced("B");
    priced("C");
    // The keys are taken in this order. C is written, GONE ends the run, and A after it keeps its
    // Fg of 20, though the total still counts all three keys.
    PorteeTarifs selection{{}, true, {"C", "GONE", "A"}};
    const BilanTarifs b = MAJAutomatique(*base, change('F', 30, false), {}, selection);
    EXPECT_EQ(b.ecrits, 1);
    EXPECT_DOUBLE_EQ(field("ElementArt", "C", "Fg"), 30);
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "Fg"), 20);
    EXPECT_EQ(coded(messages.shown.value(0)), "i#1 / 3 élément modifié.");

    // Going on from B in code order: B and C, out of the two left.
    const BilanTarifs rest = MAJAutomatique(*base, change('B', 50, false), {}, {}, QString("B"));
    EXPECT_EQ(rest.ecrits, 2);
    EXPECT_EQ(rest.total, 2);
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "Ben"), 25);
    EXPECT_DOUBLE_EQ(field("ElementArt", "B", "Ben"), 50);
}

TEST_F(MajTarifsPriceUpdateTest, AnArticleWhoseWriteFailsKeepsItsSupplierRowAsItWas)
{
    priced("A", "F", 1, "DUPONT");
    row("A", 1, "DUPONT", 100, 10);
    priced("B", "F", 1, "DUPONT");
    row("B", 1, "DUPONT", 50, 0);
    // Declared outside the block so that the fault has ended before the checks read the database.
    BilanTarifs b;
    {
        // A's row is the first write, A itself the second.
        dao::faults::WriteFault fault(2);
        b = MAJAutomatique(*base, change('P', 10, false), {}, {});
    }
    EXPECT_EQ(b.ecrits, 1);
    // The row had already been written when the article failed, so 100 and 90 show that it was
    // taken back along with it. The run then goes on to B.
    EXPECT_DOUBLE_EQ(rowField("A", 1, "PAPublic"), 100);
    EXPECT_DOUBLE_EQ(rowField("A", 1, "PaNet"), 90);
    EXPECT_DOUBLE_EQ(field("ElementArt", "A", "PA"), 10);
    EXPECT_DOUBLE_EQ(rowField("B", 1, "PaNet"), 55);
    EXPECT_DOUBLE_EQ(field("ElementArt", "B", "PA"), 55);
    // Reads the last message, as the failure may have put others before the report.
    EXPECT_EQ(coded(messages.shown.value(messages.shown.size() - 1)), "i#1 / 2 élément modifié.");
}

namespace {

// Each step of the progress runs `onStep`.
class WatchingProgress : public works::Progress {
public:
    explicit WatchingProgress(std::function<void()> onStep) : onStep_(std::move(onStep)) {}
    bool start(const QString&, int, const QString&) override { return true; }
    // Runs the callback in the middle of the update, then answers true; with that answer the run
    // goes through to its last article.
    bool step(int, const QString&) override
    {
        onStep_();
        return true;
    }
    void finish() override {}

private:
    std::function<void()> onStep_;
};

} // namespace

// A batch of articles is committed once it has held the file for a second:
// another workstation then sees its articles while the run goes on.
TEST_F(MajTarifsPriceUpdateTest, ABatchIsCommittedOnceItHasHeldTheFileForASecond)
{
    for (const char* code : {"A1", "A2", "A3", "A4", "A5"})
        priced(code);
    FakeWait wait;
    // A second connection to the same file sees what has been committed, not the pending writes of
    // base.
    auto other = dao::OpenDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
    QList<int> seen;
    works::setProgressFactory([&] {
        return std::make_unique<WatchingProgress>([&] {
            // Opens a new snapshot at each step, because one kept open would go on giving its
            // first count. Prices go from 10 to 11, so 10.5 separates the updated articles.
            auto rs = other->OpenRecordset(QStringLiteral("SELECT count(*) FROM ElementArt WHERE PA > 10.5"),
                                           dao::dbOpenSnapshot);
            seen << rs->Fields(0).Value().toInt();
            wait.now += 400;
        });
    });
    const BilanTarifs b = MAJAutomatique(*base, change('P', 10, false), {}, {});
    // The factory holds references to seen, other and wait, which end with this test, so it must
    // be cleared before returning.
    works::setProgressFactory({});
    EXPECT_EQ(b.ecrits, 5);
    // The clock gains 400 a step and stands at 1200 after the third. The fourth article is
    // therefore written and the batch committed before its step looks: it sees 4. The fifth
    // belongs to a new batch, only 400 old, and is not visible yet.
    EXPECT_EQ(seen, QList<int>({0, 0, 0, 4, 4}));
    EXPECT_DOUBLE_EQ(field("ElementArt", "A5", "PA"), 11);
}
