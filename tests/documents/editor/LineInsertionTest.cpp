#include "StoreFixture.h"

#include "documents/editor/LineInsertion.h"

using namespace body;

namespace {

struct Case {
    int ligne;
    int result; // 0: refused
    QChar type;
    const char* tranche;
    int nivOuv;
    bool nonEdit;
};

void check(int (*insert)(LineStore&, int), const Case& c)
{
    LineStore s = smallBody();
    const int avant = s.count();
    const int n = insert(s, c.ligne);
    ASSERT_EQ(n, c.result) << c.ligne;
    s.checkInvariants();
    if (!n) {
        EXPECT_EQ(s.count(), avant) << c.ligne;
        return;
    }
    EXPECT_EQ(s.count(), avant + 1) << c.ligne;
    const LigneDocument& l = s.line(n);
    EXPECT_EQ(l.Type, c.type) << c.ligne;
    EXPECT_EQ(l.IdTranche, QString::fromLatin1(c.tranche)) << c.ligne;
    EXPECT_EQ(l.NivOuv, c.nivOuv) << c.ligne;
    EXPECT_EQ(l.Drapeaux.NonEdit, c.nonEdit) << c.ligne;
    EXPECT_EQ(l.Drapeaux.Variante, c.nonEdit) << c.ligne;
    EXPECT_TRUE(l.Libelle.isEmpty()) << c.ligne;
}

} // namespace

TEST(LineInsertionInsereLigneTest, SlipsAnEmptyLineBeforeTheCurrentOne)
{
    const Case cases[] = {
        {2, 2, u' ', "00", 0, false},        // before a section heading: still out of section
        {3, 3, u' ', "01", 0, false},        // before a work: outside it
        {4, 4, kWorkText, "01", 1, false},   // before a work's text: part of that text
        {6, 6, u' ', "01", 1, false},        // before a sub-work: in the work
        {10, 10, u' ', "03", 0, true},       // in a not printed, not included section
        {11, 0, {}, "", 0, false},           // below the last line
        {0, 0, {}, "", 0, false},
    };
    for (const Case& c : cases)
        check(InsereLigne, c);
}

TEST(LineInsertionInsereSuiteTest, ContinuesTheVisibleLineAbove)
{
    const Case cases[] = {
        {4, 4, kWorkText, "01", 1, false},     // under a work
        {7, 7, kSubWorkText, "01", 2, false},  // under a sub-work
        {8, 8, kText, "01", 2, false},         // under a component
        {2, 2, kText, "00", 0, false},         // under a free line
        {11, 11, kText, "03", 0, false},       // past the end, under the last line
        {3, 0, {}, "", 0, false},              // under a section heading
        {9, 0, {}, "", 0, false},              // under a subtotal
        {1, 0, {}, "", 0, false},              // nothing above
    };
    for (const Case& c : cases)
        check(InsereSuite, c);
}

TEST(LineInsertionInsereSuiteTest, SkipsTheLinesTheDisplayModeHides)
{
    LineStore s = smallBody();
    s.setDisplayMode(3); // works without their contents
    ASSERT_EQ(InsereSuite(s, 8), 5);
    EXPECT_EQ(s.line(5).Type, kWorkText);
    s.checkInvariants();
}

TEST(LineInsertionInsereDansOuvrageTest, PutsAFreeLineIntoTheWorkAbove)
{
    const Case cases[] = {
        {8, 8, u' ', "01", 1, false},  // before the subtotal: into the work, not its sub-work
        {7, 7, u' ', "01", 2, false},  // among the sub-work's components
        {6, 6, u' ', "01", 1, false},  // before the sub-work: in the work
        {9, 9, u' ', "01", 0, false},  // under a subtotal: no work above
        {2, 2, u' ', "00", 0, false},
        {1, 0, {}, "", 0, false},      // no line above
        {3, 0, {}, "", 0, false},      // under a section heading
        {4, 0, {}, "", 0, false},      // on a continuation line
        {12, 0, {}, "", 0, false},
    };
    for (const Case& c : cases)
        check(InsereDansOuvrage, c);

    for (int mode : {3, 4}) {
        LineStore s = smallBody();
        s.setDisplayMode(mode);
        EXPECT_EQ(InsereDansOuvrage(s, 8), 0) << mode;
    }
}
