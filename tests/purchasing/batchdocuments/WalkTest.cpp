/*
 * Checks how a batch of purchasing or sales documents is chosen and handed to the print engine one
 * code at a time. Rows go into the fixture's company, a BatchCriteria narrows them, and the codes
 * are read back either straight from BatchDocumentWalk or through ImpressionGroupee, which answers
 * numbered calls. There, call 1 has to come before the reads, since it puts the walk back at its
 * start.
 */
#include "BatchFixture.h"

#include "purchasing/batchdocuments/ImpressionGroupee.h"

using purchasing::BatchCriteria;

namespace {

QStringList walk(dao::Database& db, const QString& type, const BatchCriteria& c)
{
    purchasing::BatchDocumentWalk p(db, purchasing::genrePiece(type), c);
    QStringList codes;
    // An empty code is the end mark, so the loop stops at the first one.
    for (QString code = p.suivant(); !code.isEmpty(); code = p.suivant())
        codes << code;
    return codes;
}

} // namespace

using WalkTest = BatchTest;

TEST_F(WalkTest, TheWalkKeepsTheDatesAndPartiesAsked)
{
    estimate("D3", QDate(2026, 3, 10));
    estimate("D1", QDate(2026, 2, 1));
    estimate("D2", QDate(2026, 3, 1), "MOREL");
    estimate("D4", QDate(2026, 4, 1));
    BatchCriteria all;
    EXPECT_EQ(walk(*base, "DEVCLI", all), QStringList({"D1", "D2", "D3", "D4"}));
    BatchCriteria march;
    // Both bounds are inclusive: D2, dated 1 March, stays in, while D4 of 1 April falls just
    // outside.
    march.debut = QDate(2026, 3, 1);
    march.fin = QDate(2026, 3, 31);
    EXPECT_EQ(walk(*base, "DEVCLI", march), QStringList({"D2", "D3"}));
    BatchCriteria dupont = march;
    dupont.tiers = "DUPONT";
    EXPECT_EQ(walk(*base, "DEVCLI", dupont), QStringList({"D3"}));
    BatchCriteria markedParties;
    markedParties.selectionTiers = true;
    markedParties.tiersMarques = {"MOREL"};
    EXPECT_EQ(walk(*base, "DEVCLI", markedParties), QStringList({"D2"}));
    // A marked list keeps its order and drops what no longer exists.
    EXPECT_EQ(walk(*base, "DEVCLI", marked({"D4", "D9", "D1"})), QStringList({"D4", "D1"}));
}

TEST_F(WalkTest, ThePrintOfAllOrdersGivesEachCodeOnceThenVide)
{
    add("CmdFou", {{"Code", "C2"}, {"DateCmd", QDate(2026, 3, 2)}, {"CodeFou", "POINTP"}});
    add("CmdFou", {{"Code", "C1"}, {"DateCmd", QDate(2026, 3, 1)}, {"CodeFou", "POINTP"}});
    add("CmdFou", {{"Code", "C0"}, {"DateCmd", QDate(2025, 3, 1)}, {"CodeFou", "POINTP"}});
    BatchCriteria c;
    c.debut = QDate(2026, 1, 1);
    purchasing::ImpressionGroupee answers(base, purchasing::genrePiece("CMDFOU"), c,
                                          [](const QString&, const QString& champ) {
                                              return champ == "TotalTTC" ? QVariant(120.5) : QVariant();
                                          });
    for (int copy = 0; copy < 2; ++copy) {
        answers.FROMZUVIMPR(1, {});
        QStringList codes;
        // Each read of CODECOURANT moves to the next order. Two orders lie in the period, so reads
        // three and four both give _VIDE, and the second copy starts again from C1.
        for (int i = 0; i < 4; ++i)
            codes << answers.FROMZUVIMPR(2, {"CODECOURANT"}).toString();
        EXPECT_EQ(codes, QStringList({"C1", "C2", "_VIDE", "_VIDE"})) << copy;
    }
    QString again;
    answers.reimprime = [&](const QString& sortie) { again = sortie; };
    answers.FROMZUVIMPR(11, {"I"});
    EXPECT_EQ(again, "I");
}

TEST_F(WalkTest, ThePrintOfInvoicesAnswersTheValuesOfTheCurrentOne)
{
    invoice("F1", 100);
    invoice("F2", 250);
    purchasing::ImpressionGroupee answers(base, purchasing::genrePiece("FACCLI"), {}, {});
    answers.FROMZUVIMPR(0, {});
    answers.FROMZUVIMPR(1, {});
    EXPECT_EQ(answers.FROMZUVIMPR(2, {"CODECOURANT"}).toString(), "F1");
    EXPECT_EQ(answers.FROMZUVIMPR(2, {"CODECOURANT"}).toString(), "F2");
    EXPECT_EQ(answers.FROMZUVIMPR(2, {"CODECOURANT"}).toString(), "_VIDE");
}
