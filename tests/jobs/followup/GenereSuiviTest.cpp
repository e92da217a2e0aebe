/*
 * Runs GenereSuivi on small documents and checks the follow-up it writes: tranches, planned
 * consumption, labels of unreferenced lines and the list of supports. The last argument picks the
 * treatment: "A" adds the document, "M" updates it, "R" puts it in place of the others and "S"
 * removes it. Actual consumption and labour are inserted by hand between two runs, to see which
 * tranche they end up on. Expected figures are worked out from the fixture's estimate, so a change
 * to its lines changes the numbers in several tests.
 */
#include "FollowupFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "platform/dao/TableDef.h"

namespace {

const QString kSuivi = QStringLiteral("CHANTIER");

using GenereSuiviTest = FollowupTest;

TEST_F(GenereSuiviTest, AnEstimateBecomesATreeOfTranchesWithPlannedFiguresAndConsumption)
{
    addDocument("Devis", "D1", estimate());
    // The code is given in lower case with blanks around it, and the follow-up is read back as
    // CHANTIER.
    ASSERT_TRUE(GenereSuivi(*base, QStringLiteral(" chantier "), "D", "CLI1", "D1", "Chantier Dupont", "A"));

    EXPECT_EQ(supports(kSuivi), QStringLiteral("\tD1\t"));
    EXPECT_EQ(value("SELECT TypeSupport FROM Suivi").toString(), QStringLiteral("D"));
    EXPECT_EQ(value("SELECT CodeClient FROM Suivi").toString(), QStringLiteral("CLI1"));
    // The estimate has two unreferenced lines, but both are "Sable fin", so one label number is
    // used up.
    EXPECT_EQ(value("SELECT LibelleSuivi FROM Suivi").toInt(), 1);

    // Name, level, parent, order, quantity of each tranche; no tranche for
    // the variant sub-section.
    const int gros = trancheCode(kSuivi, "Gros oeuvre");
    const int mur = trancheCode(kSuivi, "Mur");
    const int finitions = trancheCode(kSuivi, "Finitions");
    // Sections keep their own level, 1 or 2, while works are at 3 and sub-works at 4 whatever the
    // depth around them: Mur is at level 3 directly under a section of level 1. Orders follow the
    // document from 1001. A sub-work's quantity includes that of its work, so Enduit has 2 x 3 =
    // 6. Reprise keeps its tranche although its quantity is 0.
    const struct {
        const char* nom;
        int niveau;
        int pere;
        int ordre;
        double quantite;
    } tranches[] = {
        {"<Hors Tranche> [Devis D1]", 0, 0, 1001, 1}, {"Gros oeuvre", 1, 0, 1002, 1},
        {"Mur", 3, gros, 1003, 3},                    {"Enduit", 4, mur, 1004, 6},
        {"Finitions", 1, 0, 1005, 1},                 {"Peinture", 2, finitions, 1006, 1},
        {"Reprise", 3, finitions, 1007, 0},
    };
    // The count comes first because the loop looks up expected names and would not notice an extra
    // tranche, such as one for the variant.
    EXPECT_EQ(count("FROM SuiviTranche"), int(std::size(tranches)));
    for (const auto& t : tranches) {
        SCOPED_TRACE(t.nom);
        const QString nom = QString::fromUtf8(t.nom);
        EXPECT_EQ(tranche(kSuivi, nom, "Niveau").toInt(), t.niveau);
        EXPECT_EQ(tranche(kSuivi, nom, "TranchePere").toInt(), t.pere);
        EXPECT_EQ(tranche(kSuivi, nom, "Ordre").toInt(), t.ordre);
        EXPECT_DOUBLE_EQ(tranche(kSuivi, nom, "Quantite").toDouble(), t.quantite);
        EXPECT_EQ(tranche(kSuivi, nom, "CodeSupport").toString(), QStringLiteral("D1"));
    }

    // Quantities multiplied down the tree; the unreferenced lines of one
    // label share "(1)"; nothing for the line of quantity 0, the variants or
    // the work of quantity 0. The equipment under the variant sub-section
    // goes to the section around it.
    const int enduit = trancheCode(kSuivi, "Enduit");
    const int peinture = trancheCode(kSuivi, "Peinture");
    // These quantities are for the whole site: PARPAING 10 x 3 = 30, ENDUIT 1.5 x 2 x 3 = 9.
    const struct {
        int tranche;
        const char* article;
        double quantite;
    } rows[] = {{gros, "BETON", 2},   {mur, "PARPAING", 30},   {enduit, "ENDUIT", 9},
                {gros, "(1)", 1},     {peinture, "(1)", 4},    {finitions, "ECHAF", 1}};
    EXPECT_EQ(count("FROM SuiviConsoPrev"), int(std::size(rows)));
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(planned(kSuivi, r.tranche, QString::fromUtf8(r.article)), r.quantite) << r.article;
    // The planned row keeps the price of its own line in Peinture.
    EXPECT_DOUBLE_EQ(planned(kSuivi, peinture, "(1)", "Prix"), 3.5);
    EXPECT_DOUBLE_EQ(planned(kSuivi, gros, "BETON", "Fg"), 20);
    EXPECT_EQ(count("FROM SuiviConsoLib"), 1);
    EXPECT_EQ(value("SELECT Libelle FROM SuiviConsoLib WHERE CodeElem = '(1)'").toString(), QStringLiteral("Sable fin"));
    // The two "Sable fin" lines cost 3 and 3.5, and the shared label holds the price of the later
    // one. The trailing blanks of that second line do not make it another label.
    EXPECT_DOUBLE_EQ(value("SELECT Prix FROM SuiviConsoLib WHERE CodeElem = '(1)'").toDouble(), 3.5);

    // Planned figures summed up the tree, each at its own quantity.
    const struct {
        const char* nom;
        const char* field;
        double value;
    } figures[] = {
        {"Gros oeuvre", "PrevDebFour", 89},   {"Gros oeuvre", "PrevPrFour", 106.8}, {"Gros oeuvre", "PrevPvFour", 133.5},
        {"Gros oeuvre", "PrevDebMO", 30},     {"Gros oeuvre", "PrevTpsMO", 0.75},   {"Mur", "PrevDebFour", 66},
        {"Mur", "PrevDebMO", 30},             {"Enduit", "PrevDebFour", 12},        {"Enduit", "PrevDebMO", 0},
        {"Finitions", "PrevDebFour", 14},     {"Finitions", "PrevDebMat", 50},      {"Finitions", "PrevTpsMat", 8},
        {"Peinture", "PrevDebFour", 14},      {"Reprise", "PrevDebFour", 0},
        {"<Hors Tranche> [Devis D1]", "PrevDebFour", 0},
    };
    for (const auto& f : figures)
        EXPECT_DOUBLE_EQ(tranche(kSuivi, QString::fromUtf8(f.nom), f.field).toDouble(), f.value)
            << f.nom << " " << f.field;
}

// A subcontracted section passes its state on to the work inside it, and the amounts go to the
// SsTrait columns instead of the plain ones. A labour line with its own subcontractor moves its
// own amount and leaves the section as it was.
TEST_F(GenereSuiviTest, SubcontractingFollowsTheSectionAndTheLabourLinesOwnSubcontractor)
{
    addDocument("Devis", "D1",
                {{"T", 1, 0, "", "", 1, 0},
                 {"T", 1, 0, "01", "Charpente", 1, 0, 0, false, "SOUSTR"},
                 {"O", 1, 0, "FERME", "Ferme", 2, 0},
                 {"F", 1, 1, "BOIS", "Bois", 1, 10},
                 {"T", 1, 0, "02", "", 1, 0},
                 {"F", 1, 0, "CLOU", "Clou", 1, 1},
                 {"M", 1, 0, "POSE", "Pose", 1, 20, 1, false, "SOUSTR"}});
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    EXPECT_TRUE(tranche(kSuivi, "Charpente", "SsTraitee").toBool());
    EXPECT_TRUE(tranche(kSuivi, "Ferme", "SsTraitee").toBool());
    // Two trusses at 10 make 20, found on the work and again in the section's total; the section's
    // plain column must then stay at 0, or the amount would be counted twice.
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "Ferme", "PrevDebFourSsTrait").toDouble(), 20);
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "Charpente", "PrevDebFourSsTrait").toDouble(), 20);
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "Charpente", "PrevDebFour").toDouble(), 0);
    // An unnamed section is named after its number.
    EXPECT_FALSE(tranche(kSuivi, "<Tranche 02>", "SsTraitee").toBool());
    // CLOU remains in the plain supplies with 1 x 1, while POSE's 1 x 20 and its hour go to the
    // subcontracted labour of the same section.
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "<Tranche 02>", "PrevDebFour").toDouble(), 1);
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "<Tranche 02>", "PrevDebMOSsTrait").toDouble(), 20);
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "<Tranche 02>", "PrevTpsMOSsTrait").toDouble(), 1);
    // The root line has an empty label in this document, yet its tranche is named as in the
    // estimate where the label is filled in.
    EXPECT_EQ(tranche(kSuivi, "<Hors Tranche> [Devis D1]", "Niveau").toInt(), 0);
}

// The estimate rounds a work's unit figures before multiplying them by its
// quantity, and so does the plan: 8 walls of 0.75 h at 41.18 plan 30.89 x 8
// = 247.12, not 6 x 41.18 = 247.08. The estimate's TotalPR: 8 x the wall's
// cost price 37.46 (0.75 x 49.416 = 37.06, plus 0.333 x 1.2 = 0.40) = 299.68.
TEST_F(GenereSuiviTest, PlannedFiguresAreTheEstimatesRoundedWorkByWork)
{
    addDocument("Devis", "D1",
                {{"T", 1, 0, "", "", 1, 0},
                 {"T", 1, 0, "01", "Maçonnerie", 1, 0},
                 {"O", 1, 0, "MUR", "Mur", 8, 0},
                 {"M", 1, 1, "MO1", "Maçon", 0.75, 41.18, 0.75},
                 {"F", 1, 1, "SABLE", "Sable", 1, 0.333}});
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    const struct {
        const char* field;
        double value;
    } figures[] = {
        {"PrevDebMO", 247.12},  // 30.885 -> 30.89, x 8
        {"PrevPrMO", 296.48},   // 37.062 -> 37.06, x 8
        {"PrevPvMO", 370.64},   // 0.75 x 61.77 = 46.3275 -> 46.33, x 8
        {"PrevTpsMO", 4.48},    // 0.5625 -> 0.56, x 8
        {"PrevDebFour", 2.64},  // 0.333 -> 0.33, x 8
        {"PrevPrFour", 3.2},    // 0.3996 -> 0.40, x 8
    };
    // The section has quantity 1 and holds this one work, so both must show the same figures. A
    // section that added up unrounded amounts would differ from its work here.
    for (const char* nom : {"Mur", "Maçonnerie"})
        for (const auto& f : figures)
            EXPECT_DOUBLE_EQ(tranche(kSuivi, QString::fromUtf8(nom), f.field).toDouble(), f.value) << nom << " " << f.field;
    // 296.48 + 3.20 = 299.68. The tolerance absorbs the floating-point error of the addition, not
    // a cent of difference.
    EXPECT_NEAR(tranche(kSuivi, "Maçonnerie", "PrevPrMO").toDouble()
                    + tranche(kSuivi, "Maçonnerie", "PrevPrFour").toDouble(),
                299.68, 1e-9)
        << "the estimate's TotalPR";
}

// A work of 0.04 holding 149.51 of supplies, 59.40 of labour and 5.94 of
// equipment: the estimate totals 214.85 x 0.04 = 8.594, 8.59, where each kind
// apart would make 5.98 + 2.38 + 0.24 = 8.60. The plan keeps 8.59, the cent
// taken off the first kind.
TEST_F(GenereSuiviTest, PlannedKindsAddUpToTheEstimatesWhole)
{
    addDocument("Devis", "D1",
                {{"T", 1, 0, "", "", 1, 0},
                 {"T", 1, 0, "01", "Dallage", 1, 0},
                 {"O", 1, 0, "DALLE", "Dalle", 0.04, 0},
                 {"F", 1, 1, "BETON", "Béton", 1, 149.51},
                 {"M", 1, 1, "MO1", "Maçon", 1, 59.40},
                 {"A", 1, 1, "BETONNIERE", "Bétonnière", 1, 5.94}});
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    for (const char* nom : {"Dalle", "Dallage"}) {
        SCOPED_TRACE(nom);
        const QString tr = QString::fromUtf8(nom);
        // 5.97 + 2.38 + 0.24 = 8.59. The section is checked as well, since it has to add up the
        // adjusted amounts and not the 5.98 that supplies alone would round to.
        EXPECT_DOUBLE_EQ(tranche(kSuivi, tr, "PrevDebFour").toDouble(), 5.97);
        EXPECT_DOUBLE_EQ(tranche(kSuivi, tr, "PrevDebMO").toDouble(), 2.38);
        EXPECT_DOUBLE_EQ(tranche(kSuivi, tr, "PrevDebMat").toDouble(), 0.24);
    }
}

// The price of 65.5957 francs is ten times the fixture's rate of 6.55957, so it converts to
// exactly 10, and two units cost 20. The sale price is not divided by the rate: 65.5957 x 1.5 x 2
// = 196.7871, rounded to 196.79.
TEST_F(GenereSuiviTest, AnEstimateInFrancsIsConvertedForACompanyInEuros)
{
    addDocument("Devis", "DF", {{"T", 1, 0, "", "", 1, 0}, {"F", 1, 0, "BETON", "Béton", 2, 65.5957}}, false);
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "DF", "Chantier", "A"));
    const int root = trancheCode(kSuivi, "<Hors Tranche> [Devis DF]");
    EXPECT_DOUBLE_EQ(planned(kSuivi, root, "BETON", "Prix"), 10);
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "<Hors Tranche> [Devis DF]", "PrevDebFour").toDouble(), 20);
    // The sale price is the line's price in euros.
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "<Hors Tranche> [Devis DF]", "PrevPvFour").toDouble(),
                     Arrondit(65.5957 * 1.5 * 2, 2));
}

TEST_F(GenereSuiviTest, RemovingD10LeavesD1AndAddingOneBesideD1AppendsIt)
{
    addDocument("Devis", "D1", estimate());
    addDocument("Devis", "D10", estimate());
    // The code "1" is part of both "D1" and "D10", so a search for bare text in the support list
    // would take it as already present. Its line reuses the label "Sable fin", and with it the
    // article "(1)".
    addDocument("Devis", "1", {{"T", 1, 0, "", "", 1, 0}, {"F", 1, 0, "", "Sable fin", 1, 3}});
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D10", "Chantier", "A"));
    EXPECT_EQ(supports(kSuivi), QStringLiteral("\tD1\tD10\t"));
    // The thousands come from the document's place in the support list and the rest from the
    // tranche's place in the document: the first tranche of the second support is 2001.
    EXPECT_EQ(tranche(kSuivi, "<Hors Tranche> [Devis D10]", "Ordre").toInt(), 2001);
    EXPECT_EQ(value("SELECT LibelleSuivi FROM Suivi").toInt(), 1); // one label for both

    // False does not mean failure here. The call returns true when it has generated a document's
    // tranches, and a removal generates none, so its effect is checked through the tables.
    EXPECT_FALSE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D10", "Chantier", "S"));
    EXPECT_EQ(supports(kSuivi), QStringLiteral("\tD1\t"));
    EXPECT_EQ(count("FROM SuiviTranche WHERE CodeSupport = 'D10'"), 0);
    // 7 tranches and 6 planned rows are what D1 gives on its own. Fewer would mean that removing
    // D10 had reached into D1.
    EXPECT_EQ(count("FROM SuiviTranche WHERE CodeSupport = 'D1'"), 7);
    EXPECT_EQ(count("FROM SuiviConsoPrev"), 6);
    // D1 still uses the label.
    EXPECT_EQ(count("FROM SuiviConsoLib WHERE CodeElem = '(1)'"), 1);

    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "1", "Chantier", "A"));
    EXPECT_EQ(supports(kSuivi), QStringLiteral("\tD1\t1\t"));
    // D10 is gone, so the new document takes second place in the list and its orders start at 2001
    // again.
    EXPECT_EQ(tranche(kSuivi, "<Hors Tranche> [Devis 1]", "Ordre").toInt(), 2001);
    EXPECT_DOUBLE_EQ(planned(kSuivi, trancheCode(kSuivi, "<Hors Tranche> [Devis 1]"), "(1)"), 1);

    // Removing the last user of a label deletes it.
    EXPECT_FALSE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "S"));
    EXPECT_FALSE(GenereSuivi(*base, kSuivi, "D", "CLI1", "1", "Chantier", "S"));
    EXPECT_EQ(supports(kSuivi), QString());
    EXPECT_EQ(count("FROM SuiviConsoLib"), 0);
    EXPECT_EQ(count("FROM SuiviTranche"), 0);
}

// Labour entries refer to a tranche by its code, so an update has to keep the code of a tranche
// that has some. The root tranche, with nothing entered on it, is made again under a new code.
TEST_F(GenereSuiviTest, UpdateKeepsATrancheWithLabourAndRebuildsItsPlannedConsumption)
{
    addDocument("Devis", "D1", estimate());
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    const int mur = trancheCode(kSuivi, "Mur");
    const int racine = trancheCode(kSuivi, "<Hors Tranche> [Devis D1]");
    add("SuiviMo", {{"CodeSuivi", kSuivi}, {"CodeSalarie", 7}, {"Date", QDate(2026, 3, 2)}, {"Tranche", mur}});
    // Doubles the blocks of one wall from 10 to 20; the stored follow-up still plans 30 until the
    // update below.
    setLineQuantity("D1", 4, 20); // PARPAING

    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "M"));
    EXPECT_EQ(trancheCode(kSuivi, "Mur"), mur);
    EXPECT_NE(trancheCode(kSuivi, "<Hors Tranche> [Devis D1]"), racine);
    EXPECT_EQ(count("FROM SuiviTranche"), 7);
    // Three walls of 20 blocks plan 60, at 1 each. Enduit's unchanged part, 3 x 12 = 36, completes
    // the supplies of Mur checked below.
    EXPECT_DOUBLE_EQ(planned(kSuivi, mur, "PARPAING"), 60);
    // Its figures are the document's, not added to the former ones.
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "Mur", "PrevDebFour").toDouble(), 60 + 36);
    EXPECT_DOUBLE_EQ(tranche(kSuivi, "Mur", "PrevDebMO").toDouble(), 30);
    // The sub-work has to hang from the kept code, or it would point to a tranche that no longer
    // exists.
    EXPECT_EQ(tranche(kSuivi, "Enduit", "TranchePere").toInt(), mur);
    EXPECT_EQ(count("FROM SuiviConsoPrev"), 6);
    EXPECT_EQ(value("SELECT Tranche FROM SuiviMo").toInt(), mur);

    // Adding the same support again counts it once.
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    EXPECT_EQ(supports(kSuivi), QStringLiteral("\tD1\t"));
    // The form refuses "A" for a document already listed, but a direct call goes through, and the
    // plan must come out at 60 and not 120.
    EXPECT_DOUBLE_EQ(planned(kSuivi, mur, "PARPAING"), 60);
    EXPECT_EQ(count("FROM SuiviTranche"), 7);
}

// Tranche 0 stands for the site as a whole. Actual figures entered on a tranche that is about to
// go are moved there, so what was consumed and worked is not lost with the plan.
TEST_F(GenereSuiviTest, ReplaceAndRemoveMoveActualsToTheSiteAndMergeThem)
{
    addDocument("Devis", "D1", estimate());
    addDocument("Devis", "D2", {{"T", 1, 0, "", "", 1, 0}, {"F", 1, 0, "BETON", "Béton", 1, 10}});
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    const int gros = trancheCode(kSuivi, "Gros oeuvre");
    const int peinture = trancheCode(kSuivi, "Peinture");
    // The same article is consumed on two tranches and on the site itself, so once moved the three
    // rows collide on tranche 0 and have to become one of 2 + 3 + 1 = 6.
    add("SuiviConso", {{"CodeSuivi", kSuivi}, {"Tranche", gros}, {"CodeElem", "BETON"}, {"Quantite", 2}});
    add("SuiviConso", {{"CodeSuivi", kSuivi}, {"Tranche", peinture}, {"CodeElem", "BETON"}, {"Quantite", 3}});
    add("SuiviConso", {{"CodeSuivi", kSuivi}, {"Tranche", 0}, {"CodeElem", "BETON"}, {"Quantite", 1}});
    add("SuiviConso", {{"CodeSuivi", kSuivi}, {"Tranche", gros}, {"CodeElem", "(1)"}, {"Quantite", 1}});
    add("SuiviConsoHisto", {{"CodeSuivi", kSuivi}, {"Tranche", gros}, {"CodeElem", "BETON"}, {"Quantite", 2}});
    add("SuiviConsoHisto", {{"CodeSuivi", kSuivi}, {"Tranche", peinture}, {"CodeElem", "BETON"}, {"Quantite", 3}});
    add("SuiviMo", {{"CodeSuivi", kSuivi}, {"CodeSalarie", 7}, {"Date", QDate(2026, 3, 2)}, {"Tranche", gros}});
    // Same employee and date as the row above but already on the site, so the moved entry lands
    // beside an identical one.
    add("SuiviMo", {{"CodeSuivi", kSuivi}, {"CodeSalarie", 7}, {"Date", QDate(2026, 3, 2)}, {"Tranche", 0}});

    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D2", "Chantier", "R"));
    EXPECT_EQ(supports(kSuivi), QStringLiteral("\tD2\t"));
    EXPECT_EQ(count("FROM SuiviTranche WHERE CodeSupport = 'D1'"), 0);
    // One row for BETON and one for "(1)", both now on the site.
    EXPECT_EQ(count("FROM SuiviConso"), 2);
    EXPECT_DOUBLE_EQ(value("SELECT Quantite FROM SuiviConso WHERE Tranche = 0 AND CodeElem = 'BETON'").toDouble(), 6);
    // History rows are moved but not added together: both stay, although they are of the same
    // article. The two labour entries are kept apart in the same way.
    EXPECT_EQ(count("FROM SuiviConsoHisto WHERE Tranche = 0"), 2);
    EXPECT_EQ(count("FROM SuiviMo WHERE Tranche = 0"), 2);
    // "(1)" is still consumed: its label stays, though no longer planned.
    EXPECT_EQ(count("FROM SuiviConsoLib WHERE CodeElem = '(1)'"), 1);
    // What remains planned is D2's single BETON line.
    EXPECT_EQ(count("FROM SuiviConsoPrev"), 1);
}

// A follow-up holds documents of one type. Adding an invoice to one made from estimates therefore
// takes the estimate out, so "A" acts here like a replacement.
TEST_F(GenereSuiviTest, ChangingTheSupportTypeMovesActualsBeforeDeletingTheTranches)
{
    addDocument("Devis", "D1", estimate());
    addDocument("Facture", "F1", {{"T", 1, 0, "", "", 1, 0}, {"F", 1, 0, "BETON", "Béton", 1, 10}});
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    const int gros = trancheCode(kSuivi, "Gros oeuvre");
    add("SuiviConso", {{"CodeSuivi", kSuivi}, {"Tranche", gros}, {"CodeElem", "BETON"}, {"Quantite", 2}});

    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "F", "CLI1", "F1", "Chantier", "A"));
    EXPECT_EQ(supports(kSuivi), QStringLiteral("\tF1\t"));
    EXPECT_EQ(value("SELECT TypeSupport FROM Suivi").toString(), QStringLiteral("F"));
    EXPECT_EQ(count("FROM SuiviTranche"), 1);
    // The list starts afresh with F1 in first place, so its orders begin at 1001 and not 2001.
    EXPECT_EQ(tranche(kSuivi, "<Hors Tranche> [Facture F1]", "Ordre").toInt(), 1001);
    // The consumption entered on the deleted section is now on the site.
    EXPECT_EQ(value("SELECT Tranche FROM SuiviConso").toInt(), 0);
    // "(1)" was planned by D1 and never consumed, so its label goes. In the replacement test
    // above, an actual consumption kept it.
    EXPECT_EQ(count("FROM SuiviConsoLib"), 0);
}

// In Access SQL, * and ? are wildcards of LIKE and an apostrophe ends a text. Unless codes are
// compared exactly, removing "A*" would also take "AB" away, and "A'B" would break the statement.
TEST_F(GenereSuiviTest, CodesWithQuotesOrWildcardsTouchNoOtherFollowUp)
{
    addDocument("Devis", "D1", estimate());
    for (const char* code : {"AB", "A*", "A'B", "A?"})
        ASSERT_TRUE(GenereSuivi(*base, QString::fromLatin1(code), "D", "CLI1", "D1", "Chantier", "A")) << code;
    EXPECT_FALSE(GenereSuivi(*base, QStringLiteral("A*"), "D", "CLI1", "D1", "Chantier", "S"));
    ASSERT_TRUE(GenereSuivi(*base, QStringLiteral("A'B"), "D", "CLI1", "D1", "Chantier", "R"));
    ASSERT_TRUE(GenereSuivi(*base, QStringLiteral("A?"), "D", "CLI1", "D1", "Chantier", "M"));
    EXPECT_EQ(count("FROM SuiviTranche WHERE CodeSuivi = 'AB'"), 7);
    EXPECT_EQ(count("FROM SuiviTranche WHERE CodeSuivi = 'A*'"), 0);
    // The apostrophe is doubled to stand inside an SQL text; the stored code has one.
    EXPECT_EQ(count("FROM SuiviTranche WHERE CodeSuivi = 'A''B'"), 7);
    EXPECT_EQ(count("FROM SuiviTranche WHERE CodeSuivi = 'A?'"), 7);
    EXPECT_EQ(count("FROM SuiviConsoPrev WHERE CodeSuivi = 'AB'"), 6);
    // Labels belong to a follow-up: one remains for each of AB, A'B and A?, and that of "A*" went
    // with its document.
    EXPECT_EQ(count("FROM SuiviConsoLib"), 3);
}

TEST_F(GenereSuiviTest, NothingIsGeneratedWithoutACodeASupportOrADocument)
{
    addDocument("Devis", "D1", estimate());
    // A code made of blanks counts as empty, and not even the header is written.
    EXPECT_FALSE(GenereSuivi(*base, QStringLiteral("  "), "D", "CLI1", "D1", "Chantier", "A"));
    EXPECT_EQ(count("FROM Suivi"), 0);
    // A follow-up of no document: its header only.
    EXPECT_FALSE(GenereSuivi(*base, kSuivi, "A", "CLI1", "", "Chantier", "A"));
    EXPECT_EQ(value("SELECT Libelle FROM Suivi").toString(), QStringLiteral("Chantier"));
    EXPECT_EQ(value("SELECT DateCreation FROM Suivi").toDate(), QDate::currentDate());
    // A missing document is not listed as a support; the label changed on
    // the form is saved all the same.
    EXPECT_FALSE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D9", "Autre", "A"));
    EXPECT_EQ(supports(kSuivi), QString());
    EXPECT_EQ(value("SELECT Libelle FROM Suivi").toString(), QStringLiteral("Autre"));
    // A caller that gives no label leaves it.
    EXPECT_FALSE(GenereSuivi(*base, kSuivi, "A", "CLI1", "", "", "A"));
    EXPECT_EQ(value("SELECT Libelle FROM Suivi").toString(), QStringLiteral("Autre"));
    EXPECT_EQ(count("FROM SuiviTranche"), 0);
}

} // namespace

namespace {

// The generation is all or nothing: an error on the way shows a message, returns false and leaves
// the tables as they were before the call.
TEST_F(GenereSuiviTest, AFailureHalfWayIsReportedAndLeavesNothingWritten)
{
    addDocument("Devis", "D1", estimate());
    ASSERT_TRUE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "A"));
    const int tranches = count("FROM SuiviTranche");
    // The estimate has unreferenced lines, whose labels are kept in this table, so generating it
    // again cannot finish without it.
    base->TableDefs().Delete(QStringLiteral("SuiviConsoLib"));

    QStringList titles;
    // Answers the message in place of a user and keeps its title and lines. It stays in force to
    // the end of the test, so it covers the second failing call too.
    modal::ScopedResponder<messages::MessageRequest> answer([&](const messages::MessageRequest& r) {
        titles << r.title << r.lines.join(QLatin1Char(' '));
        return 1;
    });
    EXPECT_FALSE(GenereSuivi(*base, kSuivi, "D", "CLI1", "D1", "Chantier", "R"));
    EXPECT_TRUE(titles.join(QLatin1Char(' ')).contains(QStringLiteral("Suivi (IS)"))) << titles.join(" | ").toStdString();
    // The replacement would have deleted and rebuilt these rows; finding the counts of the first
    // run shows that the deletions were undone as well.
    EXPECT_EQ(count("FROM SuiviTranche"), tranches);
    EXPECT_EQ(count("FROM SuiviConsoPrev"), 6);
    EXPECT_FALSE(GenereSuivi(*base, QStringLiteral("NOUVEAU"), "D", "CLI1", "D1", "Chantier", "A"));
    // A follow-up normally gets its header even when its document is missing, so having none here
    // shows that the header was undone with the rest.
    EXPECT_EQ(count("FROM Suivi WHERE Code = 'NOUVEAU'"), 0);
}

} // namespace
