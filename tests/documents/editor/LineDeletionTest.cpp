/*
 * Deletes lines from a small priced document body and checks what remains: line types, section
 * ids, numbering, and the sums carried by headings and subtotals. Most tests delete through one
 * wrapper that also checks the store's invariants, while the selection test calls its deletion
 * function directly. Where a question can come up, a message recorder holding a preset answer must
 * exist before the deletion runs. Each test builds its own body, so the 1-based line numbers refer
 * to the same starting layout until a deletion shifts them.
 */
#include "PricedBody.h"
#include "StoreFixture.h"

#include "documents/editor/LineDeletion.h"
#include "documents/editor/LineInsertion.h"
#include "documents/editor/LineNumbering.h"
#include "support/MessageRecorder.h"

using namespace body;

namespace {

class DeletionBody : public PricedBody {
public:
    // Deletions calculate with the same settings that the tests pass to the insertion functions,
    // so mixed sequences stay comparable.
    DeletionBody() { d.calcul = s; }
    // Invariants are checked even when the deletion was cancelled and returned 0. With the default
    // argument a heading takes its content along and no question is put.
    int remove(int ligne, HeadingContent contenu = HeadingContent::Delete)
    {
        const int r = deleteLineWithBlock(store, ligne, d, contenu);
        store.checkInvariants();
        return r;
    }
    // Joins the section id of each line in body order, so one string comparison shows which lines
    // changed section.
    QString tranches() const
    {
        QString t;
        for (int i = 1; i <= store.count(); ++i)
            t += store.line(i).IdTranche + QLatin1Char(' ');
        return t.trimmed();
    }
    DeletionSettings d;
};

} // namespace

TEST(LineDeletionDeleteLineWithBlockTest, AHeadingAsksAboutItsContentAndAnnulerLeavesTheBodyAlone)
{
    DeletionBody b;
    // The recorder's number picks a button counting from 1: 3 is Annuler here, while 1 answers Oui
    // and 2 answers Non in the tests below.
    MessageRecorder told(3);
    EXPECT_EQ(b.remove(4, HeadingContent::Ask), 0);
    EXPECT_EQ(b.types(), QStringLiteral("TFMTFEOFMFSTA"));
    ASSERT_EQ(told.shown.size(), 1);
    EXPECT_EQ(told.texts.value(0), QStringLiteral("Supprimer également le contenu de la tranche ?"));
    EXPECT_EQ(told.titles.value(0), QStringLiteral("Suppression"));
    const messages::MessageRequest& m = told.shown.front();
    ASSERT_EQ(m.buttons.size(), 3);
    EXPECT_EQ(m.buttons[2].caption, QStringLiteral("&Annuler"));
    EXPECT_TRUE(m.buttons[2].isDefault && m.buttons[2].isEscape);
}

TEST(LineDeletionDeleteLineWithBlockTest, AHeadingDeletedWithNonLeavesItsLinesCountingInTheEnclosingSection)
{
    DeletionBody b;
    MessageRecorder told(2);
    EXPECT_EQ(b.remove(4, HeadingContent::Ask), 4);
    EXPECT_EQ(b.types(), QStringLiteral("TFMFEOFMFSTA"));
    EXPECT_EQ(b.tranches(), QStringLiteral("01 01 01 01 01 01 01 01 01 01 04 04"));
    EXPECT_EQ(b.at(4).NivTr, 1);
    EXPECT_EQ(sectionsOf(b.store), QStringLiteral("1,10,11|00 01 03 04 "));
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 129.36) << "the same lines, now counted directly";
    EXPECT_DOUBLE_EQ(b.at(10).Prix.Pv, 129.36) << "the subtotal's group now starts at the section";
    EXPECT_EQ(b.at(11).CodeElem, QStringLiteral("2"));
    expectFreshSums(b.store);
}

TEST(LineDeletionDeleteLineWithBlockTest, AHeadingDeletedWithOuiTakesItsWholeSection)
{
    DeletionBody b;
    MessageRecorder told(1);
    EXPECT_EQ(b.remove(4, HeadingContent::Ask), 4);
    EXPECT_EQ(b.types(), QStringLiteral("TFMTA"));
    EXPECT_EQ(sectionsOf(b.store), QStringLiteral("1,4|00 01 04 "));
    // Only the two direct lines are left: 129.36 - 63.36 = 66.
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 66);
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Deb, 50);
    EXPECT_DOUBLE_EQ(b.at(1).Temps, 2);
    expectFreshSums(b.store);

    // The first section with its content: the second becomes "1".
    EXPECT_EQ(b.remove(1), 1);
    EXPECT_EQ(b.types(), QStringLiteral("TA"));
    EXPECT_EQ(b.at(1).CodeElem, QStringLiteral("1"));
}

TEST(LineDeletionDeleteLineWithBlockTest, ASectionDeletedAloneGivesItsLinesToTheHeadingTheyNowStandUnder)
{
    // The first section: its own lines go out of section, its sub-section stays.
    DeletionBody first;
    // The heading and both of its lines carry the flag, as they would in a section that is not
    // printed. Deleting the heading must clear it on the lines that outlive it.
    first.store.at(1).Drapeaux.NonEdit = true;
    first.store.at(2).Drapeaux.NonEdit = true;
    first.store.at(3).Drapeaux.NonEdit = true;
    EXPECT_EQ(first.remove(1, HeadingContent::Keep), 1);
    EXPECT_EQ(first.tranches(), QStringLiteral("00 00 02 02 02 02 02 02 02 02 04 04"));
    EXPECT_FALSE(first.at(1).Drapeaux.NonEdit) << "the flag came from the heading that went";
    EXPECT_EQ(first.at(12).CodeElem, QString()) << "not a heading";
    // The last heading moved from 12 to 11 and takes code 1, as the section before it no longer
    // exists.
    EXPECT_EQ(first.at(11).CodeElem, QStringLiteral("1"));
    expectFreshSums(first.store);

    // The last section: its line now stands in the sub-section above it.
    DeletionBody last;
    EXPECT_EQ(last.remove(12, HeadingContent::Keep), 12);
    EXPECT_EQ(last.at(12).IdTranche, QStringLiteral("02"));
    EXPECT_EQ(last.at(12).NivTr, 2);
    // The line worth 132 joins the sub-section directly above, not the outer section, so both
    // enclosing headings grow by the same 132.
    EXPECT_DOUBLE_EQ(last.at(4).Prix.Pv, 63.36 + 132);
    EXPECT_DOUBLE_EQ(last.at(1).Prix.Pv, 129.36 + 132);
    expectFreshSums(last.store);
}

TEST(LineDeletionDeleteLineWithBlockTest, ALineGoesWithItsBlockAndTheFiguresAroundItFollow)
{
    struct Case {
        // Line to delete in a fresh body; the other fields describe the body afterwards.
        int ligne;
        const char* types;
        double sousSection; // Pv of the sub-section heading
        double sousTotal;   // of the subtotal, -1 when it went
    } cases[] = {
        {7, "TFMTFEFSTA", 34.32, 34.32},             // a work with its components
        {8, "TFMTFEOMFSTA", 6.6 + 21.12 + 27.72, 55.44}, // a component: its work recomputes
        {9, "TFMTFEOFFSTA", 6.6 + 7.92 + 27.72, 42.24},
        {5, "TFMTOFMFSTA", 56.76, 56.76},            // a supply with its text
        {6, "TFMTFOFMFSTA", 63.36, 63.36},           // a text line alone
        {11, "TFMTFEOFMFTA", 63.36, -1},             // the subtotal
        {3, "TFTFEOFMFSTA", 63.36, 63.36},
    };
    for (const Case& c : cases) {
        DeletionBody b;
        const int section = 1;
        const double avant = b.at(section).Prix.Pv;
        const double sousSectionAvant = b.at(4).Prix.Pv;
        EXPECT_EQ(b.remove(c.ligne), c.ligne) << c.ligne;
        EXPECT_EQ(b.types(), QString::fromUtf8(c.types)) << c.ligne;
        const int sousSection = c.ligne < 4 ? 3 : 4;
        EXPECT_NEAR(b.at(sousSection).Prix.Pv, c.sousSection, 1e-9) << c.ligne;
        if (c.ligne >= 4) {
            EXPECT_NEAR(b.at(section).Prix.Pv, avant - (sousSectionAvant - c.sousSection), 1e-9) << c.ligne;
        }
        if (c.sousTotal >= 0) {
            // Finds the subtotal by type because its position depends on how many lines went;
            // indexOf counts from 0 and lines from 1.
            const int st = b.types().indexOf(u'S') + 1;
            EXPECT_NEAR(b.at(st).Prix.Pv, c.sousTotal, 1e-9) << c.ligne;
        } else {
            EXPECT_EQ(b.at(8).IdSsTotal, QString()) << "no group left";
        }
        expectFreshSums(b.store);
    }
}

TEST(LineDeletionDeleteLineWithBlockTest, TheLastLineLeavesAnEmptyLineAndTheNumbersCloseUp)
{
    DeletionBody b;
    RenumeroteLignes(b.store, 1, 1);
    EXPECT_EQ(b.at(4).Numerotation, QStringLiteral("1.3"));
    EXPECT_EQ(b.at(5).Numerotation, QStringLiteral("1.3.1"));
    EXPECT_EQ(b.remove(2), 2);
    EXPECT_EQ(b.at(2).Numerotation, QStringLiteral("1.1"));
    EXPECT_EQ(b.at(3).Numerotation, QStringLiteral("1.2"));
    EXPECT_EQ(b.at(4).Numerotation, QStringLiteral("1.2.1"));

    const int nombre = b.store.count();
    EXPECT_EQ(b.remove(nombre), nombre);
    // The count does not drop: the last line is replaced by an empty one that stays in section 04,
    // whose heading then sums to 0.
    EXPECT_EQ(b.store.count(), nombre);
    EXPECT_EQ(b.at(nombre).Type, u' ');
    EXPECT_EQ(b.at(nombre).IdTranche, QStringLiteral("04"));
    EXPECT_DOUBLE_EQ(b.at(nombre - 1).Prix.Pv, 0);
}

TEST(LineDeletionDeleteSelectedLinesTest, AsksFirstThenDeletesEachLineWithItsBlock)
{
    DeletionBody b;
    {
        // The inner scope ends this recorder before the next one, with the opposite answer, is
        // created.
        MessageRecorder told(2);
        EXPECT_EQ(deleteSelectedLines(b.store, 3, 5, b.d), 0);
        EXPECT_EQ(told.texts.value(0), QStringLiteral("Confirmez-vous la suppression de la sélection ?"));
        EXPECT_EQ(told.titles.value(0), QStringLiteral("Suppression"));
        EXPECT_EQ(b.types(), QStringLiteral("TFMTFEOFMFSTA"));
    }
    MessageRecorder told(1);
    // The sub-section heading goes with its section, without a question.
    EXPECT_EQ(deleteSelectedLines(b.store, 5, 3, b.d), 3);
    EXPECT_EQ(told.shown.size(), 1);
    EXPECT_EQ(b.types(), QStringLiteral("TFTA"));
    EXPECT_DOUBLE_EQ(b.at(1).Prix.Pv, 13.2);
    expectFreshSums(b.store);

    // A selection ending on the last line leaves the empty line the store keeps.
    EXPECT_EQ(deleteSelectedLines(b.store, 2, 4, b.d), 2);
    EXPECT_EQ(b.types(), QStringLiteral("T "));
    b.store.checkInvariants();
}

TEST(LineDeletionOperationsTest, AnySequenceLeavesHeadingsAndSubtotalsEqualToTheEngineSums)
{
    DeletionBody b;
    // Answers Non to the steps that ask, so those headings go alone and their content remains for
    // the later steps.
    MessageRecorder told(2);
    // The steps share one body, so each line number applies to the result of the steps before it;
    // reordering them changes what is deleted.
    const std::function<void(DeletionBody&)> steps[] = {
        [](DeletionBody& x) { InsereSousTotal(x.store, 3, x.s); },
        [](DeletionBody& x) { InsereTranche(x.store, 11, 2, x.s); },
        [](DeletionBody& x) { x.remove(5, HeadingContent::Ask); },
        [](DeletionBody& x) { InsereTranche(x.store, 2, 1, x.s); },
        [](DeletionBody& x) { x.remove(9); },
        [](DeletionBody& x) { x.remove(x.store.count() - 1, HeadingContent::Ask); },
        [](DeletionBody& x) { InsereLigne(x.store, 4); },
        [](DeletionBody& x) { x.remove(1, HeadingContent::Delete); },
    };
    int etape = 0;
    for (const auto& step : steps) {
        step(b);
        // Adds the step's 0-based index to a failure in the two checks below.
        SCOPED_TRACE(etape++);
        b.store.checkInvariants();
        expectFreshSums(b.store);
    }
}
