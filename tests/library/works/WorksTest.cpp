/*
 * Checks how works, elements made of articles and other works, are priced from their components
 * and how repricing is queued after a change. The first tests call the calculation on plain sums;
 * the others use a library database where the fixture stores one work, MUR, built from two
 * articles. MarqueOuvragesARecalculer fills the OuvrageRecalcul table, RecalculeOuvrage prices
 * what waits there and empties it, and RecalculeTousOuvrages does both for the whole library. MUR
 * starts with prices of 999, which tell whether a pricing has reached it.
 */
#include "library/works/CalculeOuvrage.h"
#include "library/works/WorkRepricing.h"
#include "library/works/TypeSums.h"
#include "library/works/WorkProgress.h"

#include "company/services/CompanyServices.h"
#include "platform/dao/WriteFault.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <QDateTime>

namespace {

using works::TypeSums;

// The messages shown, as the program coded them: icon, beeps, "@" breaks.
QStringList coded(const MessageRecorder& m)
{
    QStringList texts;
    // The icon number is an index into "!i?", so 1 gives i and 2 gives ?, while a negative one
    // adds nothing. One # follows per beep, and an empty line shows as @@.
    for (const messages::MessageRequest& r : m.shown)
        texts << (r.icon >= 0 ? QString(QStringLiteral("!i?").at(r.icon)) : QString()) + QString(r.beeps, QLatin1Char('#'))
                     + r.lines.join(QLatin1Char('@'));
    return texts;
}
using works::WorkPrices;

// The arrays come in the order purchase, cost, sale; inside each, the places follow the element
// types, as in the Fg rates.
TypeSums sums(std::array<double, 3> d, std::array<double, 3> r, std::array<double, 3> v)
{
    TypeSums s;
    s.purchase = d;
    s.cost = r;
    s.sale = v;
    return s;
}

// With modeD false the rates are derived from the sums and those in own are ignored. With modeD
// true the rates in own are applied to the purchase sums, and the cost and sale sums are ignored.
TEST(WorksRollUpTest, PricesOfAWorkFromItsSums)
{
    struct Case {
        const char* name;
        TypeSums sums;
        bool modeD;
        std::array<double, 3> fg;
        double ben;
        WorkPrices expected;
    };
    // Derived rates: 24 / 20 gives 20, 30 / 20 gives 50, and (70 - 54) / 54 gives 29.6296. With
    // rates of 10 the same purchases give 22 + 22 = 44, then 44 x 1.2 = 52.8.
    const TypeSums two = sums({20, 20, 0}, {24, 30, 0}, {30, 40, 0});
    // A type without purchases gets a derived rate of 0 instead of a division by zero; a given
    // rate, such as the 99, is kept but adds nothing. A loss gives a negative Ben: 99 / 110 is
    // -10.
    const Case cases[] = {
        {"derived rates", two, false, {5, 5, 5}, 3, {40, 54, 70, {20, 50, 0}, 29.6296}},
        {"one rate", two, true, {10, 10, 99}, 20, {40, 44, 52.8, {10, 10, 99}, 20}},
        {"differing rates", two, true, {10, 20, 0}, 0, {40, 46, 46, {10, 20, 0}, 0}},
        {"no dry cost: rate 0", sums({0, 0, 0}, {0, 0, 0}, {0, 0, 0}), true, {10, 20, 30}, 20, {0, 0, 0, {10, 20, 30}, 20}},
        {"empty work", sums({0, 0, 0}, {0, 0, 0}, {0, 0, 0}), false, {10, 20, 30}, 20, {0, 0, 0, {0, 0, 0}, 0}},
        {"loss", sums({100, 0, 0}, {110, 0, 0}, {99, 0, 0}), false, {}, 0, {100, 110, 99, {10, 0, 0}, -10}},
    };
    for (const Case& c : cases) {
        WorkPrices own;
        own.Fg = c.fg;
        own.Ben = c.ben;
        const WorkPrices p = works::rollUp(c.sums, c.modeD, own, true, {2, 2});
        EXPECT_DOUBLE_EQ(p.PA, c.expected.PA) << c.name;
        EXPECT_DOUBLE_EQ(p.Pr, c.expected.Pr) << c.name;
        EXPECT_DOUBLE_EQ(p.Pv, c.expected.Pv) << c.name;
        for (int t = 0; t < 3; ++t)
            EXPECT_DOUBLE_EQ(p.Fg[size_t(t)], c.expected.Fg[size_t(t)]) << c.name << " type " << t;
        EXPECT_DOUBLE_EQ(p.Ben, c.expected.Ben) << c.name;
    }
}

// 0.05 x 1.08 = 0.054 and 0.05 x 1.09 = 0.0545 both round to 0.05 when taken type by type, but
// their exact sum, 0.1085, rounds to 0.11. The fourth argument chooses between the two.
TEST(WorksRollUpTest, StoredWorksRoundEachTypeCostTheFormDoesNot)
{
    WorkPrices own;
    own.Fg = {8, 9, 0};
    const TypeSums s = sums({0.05, 0.05, 0}, {}, {});
    EXPECT_DOUBLE_EQ(works::rollUp(s, true, own, true, {2, 2}).Pr, 0.10);   // 0.05 + 0.05
    EXPECT_DOUBLE_EQ(works::rollUp(s, true, own, false, {2, 2}).Pr, 0.11);  // 0.054 + 0.0545
}

// The pair holds the decimals of unit prices, then those of totals. Adding a line uses the second
// and roundSums the first.
TEST(WorksTypeSumsCoreTest, LinesAreRoundedToTheTotalsThenTheSumsToUnitPrices)
{
    TypeSums s;
    works::addArticle(s, works::Supply, 1.333, 1.333, 1.333, 3, {2, 1});      // 3.999 -> 4.0 each
    works::addArticle(s, works::elementType("O"), 50, 50, 50, 1, {2, 1});     // a work adds nothing
    TypeSums sub;
    sub.purchase = {1.26, 0, 0};
    works::addSubWork(s, sub, 2, {2, 1});                                       // 2.52 -> 2.5
    // Supply stands at 4.0 + 2.5 = 6.5 here. Rounding must come after the last line: done before
    // the sub-work, it would leave 6.5.
    works::roundSums(s, {0, 1});
    EXPECT_DOUBLE_EQ(s.purchase[works::Supply], 7);                             // 6.5 -> 7
    EXPECT_DOUBLE_EQ(s.cost[works::Supply], 4);
}

// MUR holds 2 x SABLE and 1 x POSE, so its sums are 20 + 20 = 40, 24 + 30 = 54 and 30 + 40 = 70.
class WorksTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        article("SABLE", "F", 10, 12, 15);
        article("POSE", "M", 20, 30, 40);
        article("BENNE", "A", 5, 6, 7);
        work("MUR", {{"FgF", 10}, {"FgMO", 10}, {"Ben", 20}, {"PA", 999}, {"Pv", 999}});
        line("MUR", 1, "SABLE", 2);
        line("MUR", 2, "POSE", 1);
    }
    void TearDown() override
    {
        // The factory and the services outlive the fixture, and a test's lambdas may refer to its
        // local variables, so both are reset after each test.
        works::setProgressFactory({});
        resetCompanyServices();
        LibraryTest::TearDown();
    }
    struct Prices {
        double PA, Pr, Pv, FgF, FgMO, FgMat, Ben;
    };
    void expectPrices(const QString& code, const Prices& p)
    {
        EXPECT_DOUBLE_EQ(field("ElementOuv", code, "PA"), p.PA) << code.toStdString();
        EXPECT_DOUBLE_EQ(field("ElementOuv", code, "Pr"), p.Pr) << code.toStdString();
        EXPECT_DOUBLE_EQ(field("ElementOuv", code, "Pv"), p.Pv) << code.toStdString();
        EXPECT_DOUBLE_EQ(field("ElementOuv", code, "FgF"), p.FgF) << code.toStdString();
        EXPECT_DOUBLE_EQ(field("ElementOuv", code, "FgMO"), p.FgMO) << code.toStdString();
        EXPECT_DOUBLE_EQ(field("ElementOuv", code, "FgMat"), p.FgMat) << code.toStdString();
        EXPECT_DOUBLE_EQ(field("ElementOuv", code, "Ben"), p.Ben) << code.toStdString();
    }
};

TEST_F(WorksTest, StoredWorkInEitherMode)
{
    CalculeOuvrage("MUR");
    expectPrices("MUR", {40, 54, 70, 20, 50, 0, 29.6296});
    EXPECT_EQ(value("SELECT DateDernMAJ FROM ElementOuv").toDate(), QDate::currentDate());

    settings("D", 2, 2, 2);
    // The first pricing replaced the stored rates with 20, 50 and 29.6296. Mode D reads them from
    // the row, so they are set again first.
    base->Execute("UPDATE ElementOuv SET FgF = 10, FgMO = 10, FgMat = 30, Ben = 20");
    CalculeOuvrage("MUR");
    expectPrices("MUR", {40, 44, 52.8, 10, 10, 30, 20});  // no equipment: its rate plays no part

    // 20 x 1.1 + 20 x 1.2 = 46, then 46 x 1.2 = 55.2.
    base->Execute("UPDATE ElementOuv SET FgMO = 20");
    CalculeOuvrage("MUR");
    expectPrices("MUR", {40, 46, 55.2, 10, 20, 30, 20});
}

TEST_F(WorksTest, SubWorksCountByTheirArticlesOneLevelDeep)
{
    work("ENDUIT", {{"PA", 500}, {"Pr", 500}, {"Pv", 500}});  // stored prices are not read
    line("ENDUIT", 1, "SABLE", 1);
    line("ENDUIT", 2, "MUR", 3);                               // a work inside the sub-work
    line("ENDUIT", 3, "INCONNU", 4);                           // neither article nor work
    work("FACADE");
    line("FACADE", 1, "ENDUIT", 2);
    line("FACADE", 2, "BENNE", 1);
    // ENDUIT brings in its SABLE, but neither the MUR inside it nor the unknown code counts. The
    // sums are 2 x 10 + 5 = 25, 2 x 12 + 6 = 30 and 2 x 15 + 7 = 37; 24 / 20 and 6 / 5 both give a
    // rate of 20, and 7 / 30 gives 23.3333.
    CalculeOuvrage("FACADE");
    // 2 x SABLE through ENDUIT, then BENNE.
    expectPrices("FACADE", {25, 30, 37, 20, 0, 20, 23.3333});

    works::TypeSums s;
    SommeSousOuvrage(s, "ENDUIT");
    EXPECT_DOUBLE_EQ(s.purchase[works::Supply], 10);
    EXPECT_DOUBLE_EQ(s.purchase[works::Labour], 0) << "MUR inside ENDUIT adds nothing";
}

TEST_F(WorksTest, WorkWithoutComponentsIsPricedZero)
{
    work("VIDE", {{"PA", 8}, {"Pr", 9}, {"Pv", 10}, {"FgF", 5}, {"Ben", 11}});
    CalculeOuvrage("VIDE");
    expectPrices("VIDE", {0, 0, 0, 0, 0, 0, 0});
    CalculeOuvrage("ABSENT");  // a missing work is left alone
    // The two rows are MUR and VIDE: pricing ABSENT created none.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementOuv").toInt(), 2);
}

// The queue rows of one change are written together or not at all.
TEST_F(WorksTest, AFailedQueueWriteLeavesNoPartOfTheQueue)
{
    work("FACADE");
    line("FACADE", 1, "MUR", 2);
    work("AUTRE");
    line("AUTRE", 1, "MUR", 1);
    MessageRecorder messages;
    {
        // MUR has two holders, so the second write fails after one entry has gone in, and that
        // entry must be undone too. The block ends the fault before the retry.
        dao::faults::WriteFault fault(2);
        EXPECT_FALSE(MarqueOuvragesARecalculer("MUR", nullptr, nullptr, nullptr, true));
    }
    EXPECT_TRUE(queued().isEmpty()) << queued().join(',').toStdString();
    EXPECT_TRUE(MarqueOuvragesARecalculer("MUR", nullptr, nullptr, nullptr, true));
    EXPECT_EQ(queued(), (QStringList{"AUTRE", "FACADE"}));
}

TEST_F(WorksTest, ChangedArticleRepricesItsWorksAndTheirHolders)
{
    work("FACADE");
    line("FACADE", 1, "MUR", 2);
    work("AUTRE");
    line("AUTRE", 1, "POSE", 1);
    base->Execute("UPDATE ElementArt SET PA = 11, Pr = 13, Pv = 16 WHERE Code = 'SABLE'");

    // The answer tells whether a holder was found: MUR uses SABLE, while nothing uses BENNE.
    EXPECT_TRUE(MarqueOuvragesARecalculer("SABLE"));
    EXPECT_EQ(queued(), QStringList{"MUR"}) << "an article is not queued itself";
    EXPECT_FALSE(MarqueOuvragesARecalculer("BENNE"));
    EXPECT_TRUE(MarqueOuvragesARecalculer("MUR", nullptr, nullptr, nullptr, true));
    EXPECT_EQ(queued(), (QStringList{"FACADE", "MUR"})) << "each queued once";

    // MUR becomes 2 x 11 + 20 = 42 and FACADE twice that, 84.
    RecalculeOuvrage();
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 42);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "FACADE", "PA"), 84);
    EXPECT_DOUBLE_EQ(field("ElementOuv", "AUTRE", "PA"), 0) << "not using the article: left alone";

    // The queue run also reaches the holders of a queued sub-work.
    base->Execute("UPDATE ElementArt SET PA = 12 WHERE Code = 'SABLE'");
    auto queue = table("OuvrageRecalcul", "Code");
    AjouteSiAbsent(queue.get(), "MUR");
    AjouteSiAbsent(queue.get(), "MUR");
    EXPECT_EQ(queued(), QStringList{"MUR"});
    // MUR alone is queued, yet FACADE follows: 2 x (2 x 12 + 20) = 88.
    RecalculeOuvrage();
    EXPECT_DOUBLE_EQ(field("ElementOuv", "FACADE", "PA"), 88);
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(WorksTest, WaitingWorkIsPricedAtOnce)
{
    auto queue = table("OuvrageRecalcul", "Code");
    AjouteSiAbsent(queue.get(), "MUR");
    // A code that is not waiting changes nothing in the queue; a waiting one is priced and its
    // entry removed.
    RecalculeOuvrageEnAttente("AUTRE", queue.get());
    EXPECT_EQ(queued(), QStringList{"MUR"});
    RecalculeOuvrageEnAttente("MUR", queue.get());
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 40);
}

// Stops when asked for step `stopAt` (never when -1).
class StoppingProgress : public works::Progress {
public:
    explicit StoppingProgress(int stopAt) : stopAt_(stopAt) {}
    bool start(const QString& titre, int, const QString&) override
    {
        title = titre;
        return true;
    }
    // A false answer asks the run to stop at that step.
    bool step(int current, const QString&) override { return current != stopAt_; }
    void finish() override {}
    QString title;

private:
    int stopAt_;
};

TEST_F(WorksTest, FullRecomputationReportsWhatItDid)
{
    // The count is the total of works present, and the answer is the button given to the question:
    // 1 confirms, 2 refuses.
    struct Case {
        int works;
        int answer;
        QStringList texts;
    };
    const QString question = "?#Le recalcul complet des ouvrages@peut s'avérer très long.@@Confirmez-vous le traitement ?";
    base->Execute("DELETE FROM ElementOuv");
    const Case cases[] = {
        {0, 1, {"i#Aucun ouvrage à recalculer."}},
        {1, 1, {question, "i#Un ouvrage recalculé."}},
        {3, 1, {question, "i#3 ouvrages recalculés."}},
        {3, 2, {question}},
    };
    int made = 0;
    for (const Case& c : cases) {
        while (made < c.works)
            work(QStringLiteral("W%1").arg(++made));
        // These works have no components, so pricing turns their Pv to 0. Rows still at 5 were not
        // priced.
        base->Execute("UPDATE ElementOuv SET Pv = 5");
        MessageRecorder messages(c.answer);
        RecalculeTousOuvrages();
        EXPECT_EQ(coded(messages), c.texts) << c.works;
        EXPECT_EQ(value("SELECT COUNT(*) FROM ElementOuv WHERE Pv = 5").toInt(), c.answer == 1 ? 0 : c.works);
        EXPECT_TRUE(queued().isEmpty());
    }

    MessageRecorder silent;
    RecalculeTousOuvrages(true);
    EXPECT_TRUE(silent.texts.isEmpty());
}

TEST_F(WorksTest, StoppingWhileQueueingLeavesTheRestForTheQueue)
{
    work("W2");
    work("W3");
    // The run queues the works before it prices them. Stopped at step 1, it has queued MUR and W2
    // but not W3, and no pricing starts.
    works::setProgressFactory([] { return std::make_unique<StoppingProgress>(1); });
    MessageRecorder messages(1);
    RecalculeTousOuvrages();
    EXPECT_EQ(coded(messages).value(1), "i#Aucun ouvrage recalculé.");
    EXPECT_EQ(queued(), (QStringList{"MUR", "W2"}));
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 999) << "nothing priced yet";

    works::setProgressFactory({});
    RecalculeOuvrage();
    EXPECT_TRUE(queued().isEmpty());
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 40);
}

// An entry leaves the queue only after its work's row is written, so a later run can take up a
// failed one. The count of 3 depends on the writes made before that row.
TEST_F(WorksTest, AWriteThatFailsKeepsItsWorkQueued)
{
    MessageRecorder messages(1);
    {
        // The emptying of the queue, the one entry, then the work's row.
        dao::faults::WriteFault fault(3);
        RecalculeTousOuvrages();
    }
    EXPECT_EQ(coded(messages).last(), "i#Aucun ouvrage recalculé.");
    EXPECT_EQ(queued(), QStringList{"MUR"});
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 999);
}

TEST_F(WorksTest, WithoutTheRightNothingRuns)
{
    int ended = 0;
    // Refusing number 38 alone is enough to stop the run before its question, its pricing and its
    // end notice.
    companyServices().verifieDroitAcces = [](int travail, const QString&) { return travail != 38; };
    companyServices().termineTravail = [&ended](int) { ++ended; };
    MessageRecorder messages(1);
    RecalculeTousOuvrages();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_DOUBLE_EQ(field("ElementOuv", "MUR", "PA"), 999);
    EXPECT_EQ(ended, 0);

    companyServices().verifieDroitAcces = [](int, const QString&) { return true; };
    RecalculeTousOuvrages();
    EXPECT_EQ(ended, 1) << "the work registered by the right check ends";
}

} // namespace
