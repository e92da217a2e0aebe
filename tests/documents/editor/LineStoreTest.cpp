/*
 * Exercises the line store through its numbered operations: insert, delete, read, write, reset and
 * stepping over hidden lines. The table-driven tests apply one operation to a fresh smallBody(),
 * then compare the returned line number, the neighbouring ids and the section table as
 * sectionsOf() prints it. Line numbers count from 1 and shift, while NumBuf travels with its line,
 * which lets a test tell a moved line from a new one. Later tests look at growth, display modes,
 * blocks and the invariant check.
 */
#include "StoreFixture.h"

#include <QSet>

#include <stdexcept>

using namespace body;

namespace {

// One insertion into a ten-line body: operation and n go into OpereLigne(), the rest says where
// the new line lands and what it takes from its surroundings.
struct InsertCase {
    const char* name;
    int operation;
    int n;
    int result;
    QChar type;
    const char* tranche;
    int nivTr;
    const char* ssTotal;
    int nivOuv;
    bool flags; // NonEdit and Variante taken from the section heading
    const char* sections;
};

class LineStoreInsertionTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(LineStoreInsertionTest, TakesItsPlaceFromItsNeighbour)
{
    const InsertCase& c = GetParam();
    LineStore s = smallBody();
    // Kept to show that the line at n slid to n + 1. In PastTheEnd, n is 40, so this read and the
    // later one at 41 both fall outside the lines and simply have to agree.
    const qint32 avant = s.line(c.n).NumBuf;

    EXPECT_EQ(s.OpereLigne(c.operation, c.n), c.result);

    ASSERT_EQ(s.count(), 11);
    const LigneDocument& l = s.line(c.result);
    EXPECT_EQ(l.NumBuf, 11);
    EXPECT_EQ(s.lastId(), 11);
    EXPECT_EQ(l.Type, c.type);
    EXPECT_EQ(l.IdTranche, QString::fromLatin1(c.tranche));
    EXPECT_EQ(l.NivTr, c.nivTr);
    EXPECT_EQ(l.IdSsTotal, QString::fromLatin1(c.ssTotal));
    EXPECT_EQ(l.NivOuv, c.nivOuv);
    EXPECT_EQ(l.Drapeaux.NonEdit, c.flags);
    EXPECT_EQ(l.Drapeaux.Variante, c.flags);
    EXPECT_EQ(sectionsOf(s), QString::fromLatin1(c.sections));
    if (c.operation == kInsertBefore) {
        EXPECT_EQ(s.line(c.n + 1).NumBuf, avant) << "the old line moved down";
    }
}

INSTANTIATE_TEST_SUITE_P(
    OpereLigne, LineStoreInsertionTest,
    ::testing::Values(
        InsertCase{"BeforeFirstSection", kInsertBefore, 2, 2, u' ', "00", 1, "", 0, false, "3,9,10|00 01 02 03 "},
        InsertCase{"BeforeSectionAfterSubtotal", kInsertBefore, 9, 9, u' ', "01", 1, "", 0, false,
                   "2,8,10|00 01 02 03 "},
        InsertCase{"BeforeWorkStandsOutside", kInsertBefore, 3, 3, u' ', "01", 1, "02", 0, false,
                   "2,9,10|00 01 02 03 "},
        InsertCase{"BeforeSubWorkJoinsWork", kInsertBefore, 6, 6, u' ', "01", 1, "02", 1, false,
                   "2,9,10|00 01 02 03 "},
        InsertCase{"BeforeTextJoinsDesignation", kInsertBefore, 4, 4, kWorkText, "01", 1, "02", 1, false,
                   "2,9,10|00 01 02 03 "},
        InsertCase{"InFlaggedSection", kInsertBefore, 10, 10, u' ', "03", 1, "", 0, true, "2,8,9|00 01 02 03 "},
        InsertCase{"AfterSubtotalTakesNextGroup", kInsertAfter, 8, 9, u' ', "01", 1, "", 0, false,
                   "2,8,10|00 01 02 03 "},
        InsertCase{"AfterWorkBeforeItsText", kInsertAfter, 3, 4, kWorkText, "01", 1, "02", 1, false,
                   "2,9,10|00 01 02 03 "},
        InsertCase{"AfterLastLine", kInsertAfter, 10, 11, u' ', "03", 1, "", 0, true, "2,8,9|00 01 02 03 "},
        InsertCase{"PastTheEnd", kInsertBefore, 40, 11, u' ', "03", 1, "", 0, true, "2,8,9|00 01 02 03 "}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

struct DeleteCase {
    const char* name;
    int n;
    int count;
    const char* sections;
};

class LineStoreDeletionTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(LineStoreDeletionTest, ShiftsTheSectionTable)
{
    const DeleteCase& c = GetParam();
    LineStore s = smallBody();
    // Identity of the line below, which must move up into n. A new row therefore needs an n with a
    // line under it; the last line has its own test.
    const qint32 suivante = s.line(c.n + 1).NumBuf;

    EXPECT_EQ(s.OpereLigne(kDelete, c.n), c.n);

    EXPECT_EQ(s.count(), c.count);
    EXPECT_EQ(s.line(c.n).NumBuf, suivante);
    EXPECT_EQ(sectionsOf(s), QString::fromLatin1(c.sections));
}

INSTANTIATE_TEST_SUITE_P(OpereLigne, LineStoreDeletionTest,
                         ::testing::Values(DeleteCase{"FreeLine", 1, 9, "1,7,8|00 01 02 03 "},
                                           DeleteCase{"Section", 2, 9, "7,8|00 02 03 "},
                                           DeleteCase{"Subtotal", 8, 9, "2,8|00 01 03 "},
                                           DeleteCase{"Component", 5, 9, "2,7,8|00 01 02 03 "}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// The count stays at 10 because a blank free line replaces the deleted one. It takes id 11 rather
// than reusing 10, and stays in group 03.
TEST(LineStoreTest, DeletingTheLastLineLeavesAnEmptyLineWithANewId)
{
    LineStore s = smallBody();

    EXPECT_EQ(s.OpereLigne(kDelete, 10), 10);

    ASSERT_EQ(s.count(), 10);
    const LigneDocument& l = s.line(10);
    EXPECT_EQ(l.NumBuf, 11);
    EXPECT_EQ(l.Type, u' ');
    EXPECT_EQ(l.IdTranche, QStringLiteral("03"));
    EXPECT_EQ(l.NivTr, 1);
    EXPECT_TRUE(l.Drapeaux.Variante) << "taken from the line above";
    EXPECT_TRUE(l.Libelle.isEmpty());
}

TEST(LineStoreTest, DeletingALastSectionLineDropsItsEntry)
{
    LineStore s;
    s.setInvariantChecks(true);
    LigneDocument libre = LineStore::emptyRecord();
    libre.NumBuf = 1;
    libre.IdTranche = QStringLiteral("00");
    libre.NivTr = 1;
    s.append(libre);
    LigneDocument tranche = libre;
    tranche.NumBuf = 2;
    tranche.Type = kSection;
    tranche.IdTranche = QStringLiteral("01");
    s.append(tranche);
    s.addSection({2, kSection, 1, QString()}, QStringLiteral("01"));
    s.setLastId(2);

    EXPECT_EQ(s.OpereLigne(kDelete, 2), 2);

    EXPECT_EQ(sectionsOf(s), QStringLiteral("|00 "));
    EXPECT_EQ(s.line(2).Type, u' ');
    EXPECT_EQ(s.line(2).IdTranche, QStringLiteral("00"));
}

// A range goes in one pass, leaving what deleting its lines one by one from
// the last leaves: every range of the small body.
TEST(LineStoreTest, DeletingARangeLeavesWhatDeletingItsLinesOneByOneLeaves)
{
    // Flattens the section table, the id, type and group of each line and the last id into one
    // string, so a single comparison covers them. Other fields are not compared.
    const auto picture = [](const body::LineStore& s) {
        QString p = sectionsOf(s) + QLatin1Char('|');
        for (int i = 1; i <= s.count(); ++i)
            p += QStringLiteral("%1:%2%3 ").arg(s.line(i).NumBuf).arg(s.line(i).Type).arg(s.line(i).IdTranche);
        return p + QString::number(s.lastId());
    };
    const int count = smallBody().count();
    for (int first = 1; first <= count; ++first)
        for (int last = first; last <= count; ++last) {
            SCOPED_TRACE(QStringLiteral("%1-%2").arg(first).arg(last).toStdString());
            // Ranges that orphan a continuation line too: both must agree.
            body::LineStore oneByOne = smallBody();
            oneByOne.setInvariantChecks(false);
            for (int n = last; n >= first; --n)
                oneByOne.OpereLigne(body::kDelete, n);
            body::LineStore range = smallBody();
            range.setInvariantChecks(false);
            range.deleteLines(first, last);
            EXPECT_EQ(picture(range), picture(oneByOne));
        }
}

TEST(LineStoreTest, InsertingManyLinesGrowsByStepsAndLosesNone)
{
    LineStore s;
    s.setInvariantChecks(true);
    s.OpereLigne(kReset, 0);
    for (int i = 2; i <= 10; ++i)
        s.OpereLigne(kInsertAfter, s.count());
    std::vector<qint32> premieres;
    for (int i = 1; i <= 10; ++i)
        premieres.push_back(s.line(i).NumBuf);
    std::vector<int> capacites{s.capacity()};

    for (int i = 0; i < 150; ++i) {
        s.OpereLigne(i % 2 ? kInsertBefore : kInsertAfter, 1 + (i * 7) % s.count());
        if (s.capacity() != capacites.back())
            capacites.push_back(s.capacity());
    }

    EXPECT_EQ(s.count(), 160);
    // Room is added 100 lines at a time: the first ten fit in 100, and 160 need one step to 200.
    EXPECT_EQ(capacites, (std::vector<int>{100, 200}));
    QSet<qint32> ids;
    std::vector<qint32> restantes;
    for (int i = 1; i <= s.count(); ++i) {
        ids.insert(s.line(i).NumBuf);
        if (s.line(i).NumBuf <= 10)
            restantes.push_back(s.line(i).NumBuf);
    }
    EXPECT_EQ(ids.size(), 160);
    EXPECT_EQ(restantes, premieres) << "the first ten lines keep their order";
}

TEST(LineStoreTest, ReadsAndWritesOutsideTheArrayTouchNoLine)
{
    LineStore s = smallBody();
    s.OpereLigne(kRead, 3);
    EXPECT_EQ(s.current().Type, kWork);

    // No line has number 0, so the read empties the current record instead of leaving the work
    // read just before in it.
    EXPECT_EQ(s.OpereLigne(kRead, 0), 0);
    EXPECT_EQ(s.current().NumBuf, 0);
    EXPECT_EQ(s.current().Type, u' ');
    EXPECT_TRUE(s.current().IdTranche.isEmpty());

    s.current().Libelle = QStringLiteral("perdu");
    EXPECT_EQ(s.OpereLigne(kWrite, 11), 11);
    EXPECT_EQ(s.count(), 10);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(s.line(i).Libelle.isEmpty());
    EXPECT_TRUE(s.line(11).Libelle.isEmpty());
}

TEST(LineStoreTest, ResetCreatesTheFirstLineOfAnEmptyStore)
{
    LineStore s;
    EXPECT_EQ(s.OpereLigne(kReset, 0), 1);
    ASSERT_EQ(s.count(), 1);
    EXPECT_EQ(s.line(1).NumBuf, 1);
    EXPECT_EQ(s.line(1).IdTranche, QStringLiteral("00"));
    // Both resets return 1, so the count is what tells a created line from one already there.
    EXPECT_EQ(s.OpereLigne(kReset, 0), 1);
    EXPECT_EQ(s.count(), 1) << "a store with lines keeps them";
}

TEST(LineStoreTest, DisplayModesHideLinesFromTheVisibleSteps)
{
    LineStore s = smallBody();
    struct Step {
        int mode;
        int operation;
        int from;
        int expected;
    };
    const Step steps[] = {
        {1, kNextVisible, 4, 5},      {3, kNextVisible, 3, 4},      {3, kNextVisible, 4, 8},
        {3, kPreviousVisible, 8, 4},  {4, kNextVisible, 3, 8},      {2, kNextVisible, 3, 5},
        {3, kNext, 4, 5},             {3, kPrevious, 8, 7},         {3, kVisible, 5, 8},
        {3, kVisible, 4, 4},          {4, kVisible, 4, 8},          {1, kNextVisible, 10, 0},
    };
    for (const Step& st : steps) {
        s.setDisplayMode(st.mode);
        EXPECT_EQ(s.OpereLigne(st.operation, st.from), st.expected)
            << "mode " << st.mode << ", operation " << st.operation << " from " << st.from;
    }
    s.setDisplayMode(3);
    s.OpereLigne(kRead, 3);
    EXPECT_EQ(s.OpereLigne(kVisible, 5), 8);
    EXPECT_EQ(s.current().Type, kWork) << "asking for visibility moves nothing";
    s.OpereLigne(kNextVisible, 10);
    EXPECT_EQ(s.current().NumBuf, 0) << "nothing further empties the current line";
}

TEST(LineStoreTest, TheCheckCatchesAnOrphanContinuationLine)
{
    LineStore s = smallBody();
    EXPECT_THROW(s.OpereLigne(kDelete, 3), std::logic_error);

    LineStore sansControle = smallBody();
    // The switch governs the check made during operations; a direct call to checkInvariants()
    // still throws.
    sansControle.setInvariantChecks(false);
    sansControle.OpereLigne(kDelete, 3);
    EXPECT_THROW(sansControle.checkInvariants(), std::logic_error);
}

TEST(LineStoreTest, TheCheckCatchesDuplicateIdsAndStraySections)
{
    LineStore ids = smallBody();
    ids.at(5).NumBuf = 2;
    EXPECT_THROW(ids.checkInvariants(), std::logic_error);

    LineStore sections = smallBody();
    sections.at(8).Type = u'F';
    EXPECT_THROW(sections.checkInvariants(), std::logic_error);
}

} // namespace

namespace {

TEST(LineStoreTest, AWorksBlockRunsToTheNextWorkOrALowerLevel)
{
    LineStore s = smallBody();
    const int n = s.OpereLigne(kInsertAfter, 1);
    // A line is edited through the current record: read it in, change it there, then write it back
    // to the same number.
    s.OpereLigne(kRead, n);
    s.current().Type = kText;
    s.OpereLigne(kWrite, n);
    // 1 free line, 2 its text, 3 section, 4 work, 5 work text, 6 supply, 7 sub-work, 8 equipment, 9 subtotal
    const std::pair<int, int> blocs[] = {{4, 8}, {7, 8}, {6, 6}, {1, 2}, {3, 3}, {9, 9}, {0, 0}};
    for (const auto& [tete, fin] : blocs)
        EXPECT_EQ(s.blockEnd(tete), fin) << "block of line " << tete;
}

} // namespace
