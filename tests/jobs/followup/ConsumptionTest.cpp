/*
 * Follows consumption on a job site from typed quantity to booked rows, against a real test
 * database. Quantities typed on a tranche gather in PendingEntries, are checked against what was
 * already consumed, and are then written by valideConsommation as totals, history, an information
 * row and stock movements. Supplier orders feed the same pending entries, and later changes to
 * history go through MajStock. A negative quantity is a return throughout: it lowers the consumed
 * total and enters stock. The last test needs no database and covers the text search over the
 * lines.
 */
#include "ConsumptionFixture.h"

#include "jobs/followup/ConsumptionRecap.h"
#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/ConsumptionStock.h"
#include "jobs/followup/ConsumptionValidation.h"
#include "jobs/followup/SiteOrders.h"

#include "platform/dao/WriteFault.h"
#include "support/MessageRecorder.h"

namespace {

using followup::ConsumptionLine;

const QString kSite = QStringLiteral("CH1");
const QString kErreur = QStringLiteral("Suivi des consommations (BC)");

// The fixed date lets a test look for 14/12/2026 in the history. A null `info` still produces an
// information row.
followup::ConsumptionValidation validation(const QString& info = QStringLiteral("Livraison"))
{
    return {kSite, QStringLiteral("Chantier"), info, QDate(2026, 12, 14)};
}

// The pointer goes into the vector itself, so it must be fetched again after lines are appended.
ConsumptionLine* lineOf(QVector<ConsumptionLine>& lines, const QString& code)
{
    for (ConsumptionLine& l : lines)
        if (l.ref == code)
            return &l;
    return nullptr;
}

TEST_F(ConsumptionTest, TheTreeHoldsEachTrancheUnderItsParentAndTheSiteUnderZero)
{
    // No tranche has the code 9999, and the tree loaded by SetUp does not know this new row, hence
    // the reload.
    const int orphan = tranche("Reprise", 9999);
    tree = followup::TrancheTree::load(*base, kSite);
    EXPECT_EQ(tree.RenvoiOrga(0), QString::number(grosOeuvre) + ";" + QString::number(orphan))
        << "a tranche whose parent left the document hangs under the site";
    EXPECT_EQ(tree.RenvoiOrga(grosOeuvre), QString::number(mur));
    EXPECT_TRUE(tree.VerifOrgaExistante(mur));
    EXPECT_FALSE(tree.VerifOrgaExistante(9999));
    struct Case {
        int tranche;
        int current;
        bool belongs;
    };
    // Read as "is the first inside the second". A tranche is inside itself and its ancestors, a
    // parent is not inside its child, and everything here is inside 0, the whole site. The site
    // itself is inside no tranche.
    const Case cases[] = {{mur, mur, true},        {mur, grosOeuvre, true}, {mur, 0, true},  {orphan, 0, true},
                          {grosOeuvre, mur, false}, {0, grosOeuvre, false},  {0, 0, true},    {orphan, grosOeuvre, false}};
    for (const Case& c : cases)
        EXPECT_EQ(tree.belongsTo(c.tranche, c.current), c.belongs) << c.tranche << " in " << c.current;
}

TEST_F(ConsumptionTest, LinesSumTheTranchesOfTheCurrentOneOnly)
{
    planned(grosOeuvre, "BETON", 2, 10);
    planned(mur, "BETON", 3, 10);
    consumed(mur, "BETON", 1);
    consumed(0, "BETON", 4);
    consumed(0, "ECHAF", 1);
    // Booked on the other site: if it leaked in, the consumed quantity for the whole site would be
    // 105 instead of 5.
    consumed(0, "BETON", 100, QStringLiteral("CH1*"));
    pending.AffecteTabRepart(2, 0, mur, QStringLiteral("BETON"), 11, 20);

    struct Case {
        int current;
        double prev;
        double cons;
        double sais;
        bool echaf;
    };
    // Whole site: planned 2 + 3 = 5, consumed 1 + 4 = 5. "Gros oeuvre" takes in "Mur", so planned
    // stays 5, but the 4 booked on tranche 0 drop out and leave 1. "Mur" alone has 3 and 1. The 2
    // typed on "Mur" count at each of the three levels.
    const Case cases[] = {{0, 5, 5, 2, true}, {grosOeuvre, 5, 1, 2, false}, {mur, 3, 1, 2, false}};
    for (const Case& c : cases) {
        QVector<ConsumptionLine> lines = followup::loadConsumption(*base, kSite, tree, c.current, pending);
        ConsumptionLine* beton = lineOf(lines, "BETON");
        ASSERT_TRUE(beton) << c.current;
        EXPECT_DOUBLE_EQ(beton->qtePrev, c.prev) << c.current;
        EXPECT_DOUBLE_EQ(beton->qteCons, c.cons) << c.current << ": tranche 0 counts only for the whole site";
        EXPECT_DOUBLE_EQ(beton->qteSais, c.sais) << c.current;
        // The position points to the entry typed on the current tranche itself. Higher up, the
        // typed 2 is in the sum but the line has no entry of its own, hence 0.
        EXPECT_EQ(beton->position, c.current == mur ? 1 : 0) << c.current;
        // The line break stored in the article's label is shown as one space.
        EXPECT_EQ(beton->lib, "Béton prêt");
        EXPECT_EQ(lineOf(lines, "ECHAF") != nullptr, c.echaf) << c.current;
    }
}

TEST_F(ConsumptionTest, ReferencesMustBeSuppliesEquipmentOrTheSitesOwnSupplies)
{
    add("SuiviConsoLib", {{"CodeSuivi", "CH1"}, {"CodeElem", "(1)"}, {"Libelle", "Sable"}, {"Prix", 3.5}});
    add("SuiviConsoLib", {{"CodeSuivi", "CH1*"}, {"CodeElem", "(2)"}, {"Libelle", "Autre"}, {"Prix", 1}});
    struct Case {
        const char* code;
        const char* error;
        const char* lib;
        double prix;
        double fg;
    };
    // MO1 exists but is labour, so its message differs from that of an unknown code. "(2)" exists
    // too, but on the other site, and is treated as unknown. "(1)" takes its price from the site's
    // own row and its overhead of 15 from the company settings.
    const Case cases[] = {
        {"BETON", "", "Béton prêt", 12, 20}, // the average cost of the stock
        {"ECHAF", "", "Echafaudage", 50, 10},
        {"MO1", "!#Ce code ne correspond pas à un@article de type Fourniture ou Matériel !", "", 0, 0},
        {"XX", "!#Ce code ne correspond pas@à un code article !", "", 0, 0},
        {"(1)", "", "Sable", 3.5, 15},
        {"(2)", "!#Ce code ne correspond pas@à un code article !", "", 0, 0},
    };
    for (const Case& c : cases) {
        const followup::ReferenceChoice r = followup::chooseReference(*base, kSite, QString::fromUtf8(c.code));
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << c.code;
        if (!*c.error) {
            EXPECT_EQ(r.lib, QString::fromUtf8(c.lib)) << c.code;
            EXPECT_DOUBLE_EQ(r.prix, c.prix) << c.code;
            EXPECT_DOUBLE_EQ(r.fg, c.fg) << c.code;
        }
    }

    // LibelleSuivi holds the last number given out: it was 1, so the new supply is "(2)" and the
    // counter moves to 2. The "(2)" of the other site does not clash, because supplies are told
    // apart by site and code together.
    EXPECT_EQ(followup::newUnreferencedSupply(*base, kSite, QStringLiteral("Gravier"), QStringLiteral("t"), 20), "(2)");
    EXPECT_EQ(value("SELECT LibelleSuivi FROM Suivi WHERE Code = 'CH1'").toInt(), 2) << "saved at once";
    EXPECT_EQ(value("SELECT Unite FROM SuiviConsoLib WHERE CodeSuivi = 'CH1' AND CodeElem = '(2)'").toString(), "t");
    followup::writeUnreferencedSupply(*base, kSite, QStringLiteral("(2)"), QStringLiteral("Gravier fin"),
                                      QStringLiteral("t"), 22);
    // Writing to an existing code changes its row: "(1)" and "(2)" are still the two rows of the
    // site.
    EXPECT_EQ(count("SuiviConsoLib WHERE CodeSuivi = 'CH1'"), 2);
    EXPECT_EQ(value("SELECT Libelle FROM SuiviConsoLib WHERE CodeSuivi = 'CH1' AND CodeElem = '(2)'").toString(),
              "Gravier fin");
}

TEST_F(ConsumptionTest, AQuantityMayNotTakeBackMoreThanWasConsumedNorLessThanIsSplit)
{
    // Nothing planned, 2 consumed, nothing typed, and position 0 because no entry exists yet.
    ConsumptionLine line{"BETON", "Béton", 0, 2, 0, "m3", 12, 20, 0};
    const QString tooMuch = QStringLiteral("!#Quantité saisie non valide !@@La quantité à déduire ne peut être"
                                           "@supérieure à la quantité consommée !");
    // Taking back 3 of 2 is refused before anything is stored. Taking back exactly 2 is the limit
    // and passes, creating entry 1.
    EXPECT_EQ(followup::enterQuantity(pending, tree, grosOeuvre, line, -3), tooMuch);
    EXPECT_TRUE(pending.entries().isEmpty());
    EXPECT_EQ(followup::enterQuantity(pending, tree, grosOeuvre, line, -2), "");
    EXPECT_EQ(line.position, 1);
    EXPECT_DOUBLE_EQ(pending.entry(1).quantite, -2);

    // 5 already split on "Mur": the tranche above keeps what exceeds it.
    pending.AffecteTabRepart(5, 0, mur, QStringLiteral("BETON"), 12, 20);
    // Counts what is typed below the given tranche, not on it: "Gros oeuvre" sees the 5 of "Mur",
    // while "Mur" itself has nothing beneath it.
    EXPECT_DOUBLE_EQ(pending.DonneQteReparti(tree, grosOeuvre, QStringLiteral("BETON")), 5);
    EXPECT_DOUBLE_EQ(pending.DonneQteReparti(tree, mur, QStringLiteral("BETON")), 0);
    EXPECT_TRUE(followup::enterQuantity(pending, tree, grosOeuvre, line, 3).contains("répartition égale@à 5"));
    // The typed 8 is a total for the branch: 8 - 5 = 3 is stored on "Gros oeuvre", replacing the
    // -2 in entry 1. The 5 on "Mur" keeps its own entry, so there are still two. A total of 3 was
    // refused because it is below the 5 already split.
    EXPECT_EQ(followup::enterQuantity(pending, tree, grosOeuvre, line, 8), "");
    EXPECT_DOUBLE_EQ(pending.entry(1).quantite, 3);
    EXPECT_EQ(pending.entries().size(), 2);
    followup::enterPrice(pending, line, 13);
    EXPECT_DOUBLE_EQ(pending.entry(1).prix, 13);
}

TEST_F(ConsumptionTest, PendingReturnsAreCheckedAgainOnTheTrancheTheyWereTypedOn)
{
    // 4 consumed on the whole site itself, `onMur` on "Mur" (under "Gros oeuvre").
    struct Case {
        double onMur;
        int tranche; // -1: "Mur", -2: "Gros oeuvre"
        double quantite;
        bool refused;
    };
    // A return is measured against the consumption of its tranche and those below. With 1 on
    // "Mur", "Gros oeuvre" can give back 1 but not 2. The whole site has 4 + 1 = 5, so -5 passes
    // and -6 is refused. The last case is no return, so it passes although "Mur" has consumed
    // nothing.
    const Case cases[] = {
        {3, -1, -3, false}, {1, -1, -3, true},  {1, -2, -1, false},
        {1, -2, -2, true},  {1, 0, -5, false}, {1, 0, -6, true}, {0, -1, 2, false},
    };
    for (const Case& c : cases) {
        base->Execute(QStringLiteral("DELETE FROM SuiviConso"));
        consumed(0, QStringLiteral("BETON"), 4);
        consumed(mur, QStringLiteral("BETON"), c.onMur);
        const int tranche = c.tranche == -1 ? mur : c.tranche == -2 ? grosOeuvre : 0;
        pending.clear();
        // A harmless line placed first, so that the refusal must name the BETON line and not
        // simply the first entry.
        pending.AffecteTabRepart(1, 0, tranche, QStringLiteral("ECHAF"), 50, 10);
        pending.AffecteTabRepart(c.quantite, 0, tranche, QStringLiteral("BETON"), 12, 20);
        const followup::PendingRefusal r = followup::checkPendingEntries(*base, kSite, tree, pending);
        const QString trace = QStringLiteral("%1 on %2").arg(c.quantite).arg(c.tranche);
        EXPECT_EQ(!r.message.isEmpty(), c.refused) << qPrintable(trace);
        if (c.refused) {
            // The text is expected to be the same whatever the amounts, so one refused pair, -1
            // against 0, stands for every case.
            EXPECT_EQ(r.message, followup::returnRefusal(-1, 0)) << qPrintable(trace);
            EXPECT_EQ(r.tranche, tranche) << qPrintable(trace);
            EXPECT_EQ(r.code, QStringLiteral("BETON")) << qPrintable(trace);
        }
    }
}

// A return of 2 typed on "Mur" where 3 were consumed; the history is
// corrected to 1 before the validation: the validation refuses it, names the
// line, and writes nothing.
TEST_F(ConsumptionTest, AReturnLargerThanWhatIsConsumedAtValidationIsRefusedAndWritesNothing)
{
    MessageRecorder messages;
    consumed(mur, QStringLiteral("BETON"), 3);
    pending.AffecteTabRepart(-2, 0, mur, QStringLiteral("BETON"), 12, 20);
    pending.AffecteTabRepart(1, 0, 0, QStringLiteral("ECHAF"), 50, 10);
    // At this point 3 are consumed, so the return of 2 is still acceptable. The refusal below can
    // come only from the correction that follows.
    ASSERT_TRUE(followup::checkPendingEntries(*base, kSite, tree, pending).message.isEmpty());
    base->Execute(QStringLiteral("UPDATE SuiviConso SET Quantite = 1 WHERE CodeElem = 'BETON'"));

    followup::PendingRefusal refus;
    // With the tree and a refusal passed in, the validation reports which entry it turned down.
    // The other tests leave both out.
    EXPECT_FALSE(followup::valideConsommation(*base, validation(), pending, kErreur, &tree, &refus));
    EXPECT_EQ(refus.message, followup::returnRefusal(-2, 1));
    EXPECT_EQ(refus.tranche, mur);
    EXPECT_EQ(refus.code, QStringLiteral("BETON"));
    EXPECT_EQ(value(QStringLiteral("SELECT Quantite FROM SuiviConso WHERE CodeElem = 'BETON'")).toDouble(), 1);
    EXPECT_EQ(count("SuiviConso"), 1) << "the equipment line is not booked either";
    EXPECT_EQ(count("SuiviConsoHisto"), 0);
    EXPECT_EQ(count("SuiviConsoInfo"), 0);
    EXPECT_EQ(count("ElementMvtStock"), 0);
}

TEST_F(ConsumptionTest, AValidationBooksTotalsHistoryAndStockExitsAndReturns)
{
    MessageRecorder messages;
    pending.AffecteTabRepart(3, 0, mur, QStringLiteral("BETON"), 12, 20);
    pending.AffecteTabRepart(1, 0, 0, QStringLiteral("ECHAF"), 50, 10);
    // The typed 0 must leave no trace: the counts below expect two rows, for BETON and ECHAF.
    pending.AffecteTabRepart(0, 0, 0, QStringLiteral("(9)"), 1, 0);
    ASSERT_TRUE(followup::valideConsommation(*base, validation(), pending, kErreur));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Quantite FROM SuiviConso WHERE Tranche = %1 AND CodeElem = 'BETON'").arg(mur))
                  .toDouble(),
              3);
    EXPECT_EQ(count("SuiviConso"), 2) << "a quantity of 0 adds no row";
    EXPECT_EQ(count("SuiviConsoHisto"), 2);
    EXPECT_EQ(count("SuiviConsoInfo"), 1);
    // Both history rows carry the CodeInfo of the same information row, which ties them to one
    // validation.
    EXPECT_EQ(count("SuiviConsoHisto WHERE CodeInfo = (SELECT CodeInfo FROM SuiviConsoInfo WHERE Info = 'Livraison')"),
              2);
    EXPECT_EQ(value("SELECT Format([Date], 'dd/mm/yyyy') FROM SuiviConsoHisto WHERE CodeElem = 'BETON'").toString(),
              "14/12/2026");
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 3);
    EXPECT_EQ(count("ElementMvtStock"), 1) << "equipment is booked but moves no stock";
    // One exit of 3 at the stock's average of 12, with the site code in its label.
    EXPECT_EQ(value("SELECT TypeMvt & '|' & Provenance & '|' & Info & '|' & Quantite & '|' & PA FROM ElementMvtStock")
                  .toString(),
              "S|S|Suivi Consommations [CH1]|3|12");

    // Taking 2 back on a line consumed 3: a return into stock.
    followup::PendingEntries next;
    // Loaded again after the booking, so the line knows the 3 consumed and accepts the return of
    // 2.
    QVector<ConsumptionLine> lines = followup::loadConsumption(*base, kSite, tree, mur, next);
    ASSERT_TRUE(lineOf(lines, "BETON"));
    ASSERT_EQ(followup::enterQuantity(next, tree, mur, *lineOf(lines, "BETON"), -2), "");
    ASSERT_TRUE(followup::valideConsommation(*base, validation(QString()), next, kErreur));
    EXPECT_EQ(value(QStringLiteral("SELECT Quantite FROM SuiviConso WHERE Tranche = %1 AND CodeElem = 'BETON'").arg(mur))
                  .toDouble(),
              1);
    EXPECT_EQ(count("SuiviConsoInfo"), 2) << "one information row per validation";
    // The movement holds a positive 2: its direction is in TypeMvt, E for the return and S for the
    // exit.
    EXPECT_EQ(value("SELECT TypeMvt & '|' & Info & '|' & Quantite FROM ElementMvtStock WHERE TypeMvt = 'E'").toString(),
              "E|Retour Suivi Consommations [CH1]|2");
    // A return is added to the supplied quantity, 10 + 2 = 12, rather than taken off the consumed
    // one.
    EXPECT_DOUBLE_EQ(stockOf("QttAppro"), 12);
}

TEST_F(ConsumptionTest, AValidationFailingHalfWayLeavesNothingAndMovesNoStock)
{
    MessageRecorder messages;
    pending.AffecteTabRepart(3, 0, mur, QStringLiteral("BETON"), 12, 20);
    pending.AffecteTabRepart(1, 0, 0, QStringLiteral("ECHAF"), 50, 10);
    bool done = false;
    // Makes the first write fail, then the second, and so on, until a validation gets through
    // without meeting the fault. The bound of 40 keeps the loop finite if none ever does. The same
    // pending entries serve each round, so a failed validation must leave them usable.
    for (int failing = 1; failing < 40 && !done; ++failing) {
        {
            // The inner block ends the fault before the checks run their own statements.
            dao::faults::WriteFault fault(failing);
            done = followup::valideConsommation(*base, validation(), pending, kErreur);
        }
        if (done)
            break;
        EXPECT_EQ(count("SuiviConso"), 0) << failing;
        EXPECT_EQ(count("SuiviConsoHisto"), 0) << failing;
        EXPECT_EQ(count("SuiviConsoInfo"), 0) << failing;
        EXPECT_EQ(count("ElementMvtStock"), 0) << failing;
        EXPECT_DOUBLE_EQ(stockOf("QttConso"), 0) << failing;
        EXPECT_EQ(value("SELECT Libelle FROM Suivi WHERE Code = 'CH1'").toString(), "Chantier") << failing;
        EXPECT_FALSE(messages.texts.isEmpty()) << failing << ": the failure is told";
        // Emptied so that the next round has to produce its own message.
        messages.texts.clear();
    }
    ASSERT_TRUE(done) << "a validation with no fault writes";
    // Two rows and not more: the failed rounds left nothing behind for the successful one to add
    // to.
    EXPECT_EQ(count("SuiviConsoHisto"), 2);
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 3);
}

TEST_F(ConsumptionTest, OrderSharesAreTakenOnlyOnceAndOnlyWhenValidated)
{
    add("CmdFou", {{"Code", "O1"}, {"CalculEuro", true}});
    // This order is in francs: 65.5957 at the fixed rate of 6.55957 francs to the euro gives the
    // price of 10 checked below.
    add("CmdFou", {{"Code", "O2"}, {"CalculEuro", false}});
    add("CmdFouLigne", {{"Code", "O2"}, {"NumLig", 1}, {"ID", 1}, {"TypeLig", "F"}, {"CodeElem", "ECHAF"},
                        {"PaNet", 65.5957}, {"Qte", 1}});
    add("CmdFouSuiv", {{"Code", "O2"}, {"ID", 1}, {"CodeSuivi", "CH1"}, {"Qte", 1}, {"QteConso", 0}});
    add("CmdFouLigne", {{"Code", "O1"}, {"NumLig", 1}, {"ID", 7}, {"TypeLig", "F"}, {"CodeElem", "BETON"},
                        {"Libelle", "Béton"}, {"PaNet", 11}, {"Qte", 6}});
    add("CmdFouLigne", {{"Code", "O1"}, {"NumLig", 2}, {"ID", 8}, {"TypeLig", "N"}, {"Libelle", "Treillis"},
                        {"Unite", "pan"}, {"PaNet", 4}, {"Qte", 10}});
    add("CmdFouLigne", {{"Code", "O1"}, {"NumLig", 3}, {"ID", 9}, {"TypeLig", "I"}, {"Libelle", "Livrer le matin"}});
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 7}, {"CodeSuivi", "CH1"}, {"Qte", 4}, {"QteConso", 0}});
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 8}, {"CodeSuivi", "CH1"}, {"Qte", 10}, {"QteConso", 0}});
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 9}, {"CodeSuivi", "CH1"}, {"Qte", 1}, {"QteConso", 0}});
    add("CmdFouSuiv", {{"Code", "O1"}, {"ID", 7}, {"CodeSuivi", "CH1*"}, {"Qte", 2}, {"QteConso", 0}});

    const QVector<followup::SiteOrderLine> orders = followup::siteOrderLines(*base, kSite);
    ASSERT_EQ(orders.size(), 3) << "information lines and other sites left out";

    // Integrated, then abandoned: the shares stay available.
    {
        followup::PendingEntries abandoned;
        QVector<ConsumptionLine> lines = followup::loadConsumption(*base, kSite, tree, 0, abandoned);
        // Integration fills the lines and the pending entries but leaves QteConso alone, so
        // dropping `abandoned` is enough to free the shares.
        EXPECT_EQ(followup::integreCommandes(*base, kSite, orders, lines, abandoned, 0), 3);
    }
    EXPECT_EQ(count("CmdFouSuiv WHERE QteConso <> 0"), 0);
    EXPECT_DOUBLE_EQ(followup::siteOrderLines(*base, kSite).at(0).qteConso, 0);

    QVector<ConsumptionLine> lines = followup::loadConsumption(*base, kSite, tree, 0, pending);
    // A quantity of 2 at 14 already typed by hand. The order's 4 at 11 join this line instead of
    // adding another: (2 x 14 + 4 x 11) / 6 = 12.
    lines.append({QStringLiteral("BETON"), QStringLiteral("Béton"), 0, 0, 2, QStringLiteral("m3"), 14, 20, 0});
    lines.last().position = pending.AffecteTabRepart(2, 0, 0, QStringLiteral("BETON"), 14, 20);
    ASSERT_EQ(followup::integreCommandes(*base, kSite, orders, lines, pending, 0), 3);
    // Fetched after the integration, which appends lines and may move the vector. The second
    // integration adds nothing, so the pointer still holds for the last check.
    ConsumptionLine* beton = lineOf(lines, "BETON");
    EXPECT_DOUBLE_EQ(beton->qteSais, 6);
    EXPECT_DOUBLE_EQ(beton->prix, 12) << "the mean of 2 at 14 and 4 at 11";
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].lib, "Treillis");
    EXPECT_TRUE(lines[1].ref.startsWith('(')) << "a line without article becomes an unreferenced supply";
    // The lines of O1 come before those of O2, although O2 was inserted first.
    EXPECT_EQ(lines[2].ref, "ECHAF");
    EXPECT_DOUBLE_EQ(lines[2].prix, 10) << "an order in francs converted to the company's euros";
    EXPECT_DOUBLE_EQ(lines[2].qteSais, 1);
    // QteConso is still 0 in the database here, so it is the pending entries that show the shares
    // as taken.
    EXPECT_EQ(followup::integreCommandes(*base, kSite, orders, lines, pending, 0), 0) << "nothing left to take";
    EXPECT_DOUBLE_EQ(lines[1].prix, 4);
    EXPECT_DOUBLE_EQ(beton->qteSais, 6);

    ASSERT_TRUE(followup::valideConsommation(*base, validation(), pending, kErreur));
    EXPECT_EQ(value("SELECT QteConso FROM CmdFouSuiv WHERE ID = 7 AND CodeSuivi = 'CH1'").toDouble(), 4);
    EXPECT_EQ(value("SELECT QteConso FROM CmdFouSuiv WHERE ID = 8").toDouble(), 10);
    EXPECT_EQ(value("SELECT QteConso FROM CmdFouSuiv WHERE CodeSuivi = 'CH1*'").toDouble(), 0);
    EXPECT_EQ(value("SELECT Quantite FROM SuiviConso WHERE CodeElem = 'BETON'").toDouble(), 6);
    // With fresh entries and orders read again, the refusal to take a share twice now rests on the
    // QteConso that the validation wrote.
    followup::PendingEntries later;
    QVector<ConsumptionLine> again = followup::loadConsumption(*base, kSite, tree, 0, later);
    EXPECT_EQ(followup::integreCommandes(*base, kSite, followup::siteOrderLines(*base, kSite), again, later, 0), 0);
}

TEST_F(ConsumptionTest, HistoryRowsChangedOrDeletedMoveTheirStockMovement)
{
    MessageRecorder messages;
    pending.AffecteTabRepart(3, 0, mur, QStringLiteral("BETON"), 12, 20);
    ASSERT_TRUE(followup::valideConsommation(*base, validation(), pending, kErreur));
    const QDate day(2026, 12, 14);
    // The old and new quantities come first, then the old and new prices. Going from 3 to 5
    // rewrites the existing movement, so there is still a single one, now of 5.
    ASSERT_TRUE(followup::MajStock(*base, kSite, QStringLiteral("BETON"), day, 3, 5, 12, 12, followup::StockChangedRow));
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 5);
    EXPECT_EQ(value("SELECT Quantite FROM ElementMvtStock").toDouble(), 5);
    // A consumption turned into a return: the exit goes, an entry comes.
    ASSERT_TRUE(followup::MajStock(*base, kSite, QStringLiteral("BETON"), day, 5, -1, 12, 12, followup::StockChangedRow));
    // The whole exit of 5 is undone, 5 - 5 = 0, and the return of 1 goes to the supplied side, 10
    // + 1 = 11.
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 0);
    EXPECT_DOUBLE_EQ(stockOf("QttAppro"), 11);
    EXPECT_EQ(value("SELECT TypeMvt & Quantite FROM ElementMvtStock").toString(), "E1");
    // Brings the history row in line with the stock, so that the deletion below reverses a return
    // of 1 and the supplied quantity goes from 11 back to 10.
    base->Execute("UPDATE SuiviConsoHisto SET Quantite = -1");

    // The article taken off "Gros oeuvre" and "Mur": its return reversed too.
    followup::PendingEntries later;
    later.AffecteTabRepart(4, 0, mur, QStringLiteral("BETON"), 12, 20);
    ASSERT_TRUE(followup::supprimeArticle(*base, kSite, tree, grosOeuvre, QStringLiteral("BETON"), later, kErreur));
    EXPECT_EQ(count("SuiviConso"), 0);
    EXPECT_EQ(count("SuiviConsoHisto"), 0);
    EXPECT_EQ(count("ElementMvtStock"), 0);
    EXPECT_DOUBLE_EQ(stockOf("QttAppro"), 10);
    // The entry typed on "Mur" is set to 0, not removed, so its position stays valid. A quantity
    // of 0 books nothing.
    EXPECT_DOUBLE_EQ(later.entry(1).quantite, 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();

    // An inventory lowered the consumed quantity since: taking the exit back
    // follows the stock's rule, 1 - 4.
    followup::PendingEntries third;
    third.AffecteTabRepart(4, 0, mur, QStringLiteral("BETON"), 12, 20);
    ASSERT_TRUE(followup::valideConsommation(*base, validation(), third, kErreur));
    // Stands for the inventory: the validation had brought the consumed quantity to 4.
    base->Execute("UPDATE ElementStock SET QttConso = 1");
    ASSERT_TRUE(followup::MajStock(*base, kSite, QStringLiteral("BETON"), day, 4, 0, 12, 0, followup::StockDeletedRow));
    // The result is not held at zero: the stock goes negative rather than losing the difference.
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), -3);
    EXPECT_EQ(count("ElementMvtStock"), 0);
}

// A return of 3 at 12.37 into 10 at 12.00: 157.11 / 13 = 12.0854, kept as
// 12.09. Taken back, the average is 12.00 again, where the reverse rule
// would give (157.17 - 37.11) / 10 = 12.01.
TEST_F(ConsumptionTest, AReturnTakenBackGivesBackTheAverageToTheCent)
{
    const QDate day(2026, 12, 14);
    ASSERT_TRUE(followup::MajStock(*base, kSite, QStringLiteral("BETON"), day, 0, -3, 0, 12.37, followup::StockNewRow));
    ASSERT_DOUBLE_EQ(stockOf("PAMP"), 12.09);
    // Mirrors the call above: -3 and 12.37 are now the old values, and the new ones are 0. The
    // supplied quantity goes 13 - 3 = 10.
    ASSERT_TRUE(
        followup::MajStock(*base, kSite, QStringLiteral("BETON"), day, -3, 0, 12.37, 0, followup::StockDeletedRow));
    EXPECT_DOUBLE_EQ(stockOf("PAMP"), 12);
    EXPECT_DOUBLE_EQ(stockOf("QttAppro"), 10);
    EXPECT_EQ(count("ElementMvtStock"), 0);
}

TEST_F(ConsumptionTest, TheRecapComparesPlannedAndConsumed)
{
    struct Case {
        double prevu;
        double consomme;
        double pct;
    };
    // The gap is measured against the plan: (10 - 4) / 10 is 60 % left, (4 - 5) / 4 is 25 % over.
    // With nothing planned there is no divisor, so any consumption counts as -100 and none as 0.
    for (const Case& c : {Case{0, 5, -100}, Case{0, 0, 0}, Case{10, 4, 60}, Case{4, 5, -25}})
        EXPECT_DOUBLE_EQ(followup::gapPercent(c.prevu, c.consomme), c.pct) << c.prevu << "/" << c.consomme;

    planned(mur, "BETON", 2, 10.555);
    pending.AffecteTabRepart(5, 0, grosOeuvre, QStringLiteral("ECHAF"), 50, 10);
    pending.AffecteTabRepart(1, 0, mur, QStringLiteral("BETON"), 12, 20);
    ASSERT_TRUE(followup::valideConsommation(*base, validation(), pending, kErreur));
    const followup::ConsumptionRecap echaf = followup::recapArticle(*base, kSite, tree, grosOeuvre, "ECHAF");
    EXPECT_DOUBLE_EQ(echaf.qtePrev, 0);
    EXPECT_DOUBLE_EQ(echaf.qteCons, 5);
    EXPECT_DOUBLE_EQ(echaf.ecart, -5);
    EXPECT_DOUBLE_EQ(echaf.ecartPct, -100);
    // 5 at 50, without the 10 % overhead, which would have made 275.
    EXPECT_DOUBLE_EQ(echaf.montantCons, 250);
    const followup::ConsumptionRecap beton = followup::recapArticle(*base, kSite, tree, 0, "BETON");
    // 2 x 10.555 = 21.11: the amount is rounded after the multiplication, since a price first
    // rounded to 10.56 would give 21.12. Of the 2 planned, 1 is consumed, hence the 50 % below.
    EXPECT_DOUBLE_EQ(beton.montantPrev, 21.11);
    EXPECT_DOUBLE_EQ(beton.ecartPct, 50);
    // Equipment booked on "Gros oeuvre" does not go down to "Mur". An article with no rows there
    // gives a recap of zeros.
    EXPECT_DOUBLE_EQ(followup::recapArticle(*base, kSite, tree, mur, "ECHAF").qteCons, 0);
}

} // namespace

// The search of the window walks from the line after the current one to the
// end, then from the top back to the current one, whatever the case.
TEST(ConsumptionSearchTest, FindsTheNextLineHoldingTheTextAndGoesRoundOnce)
{
    QVector<ConsumptionLine> lines(4);
    lines[0].ref = QStringLiteral("BETON");
    lines[0].lib = QStringLiteral("Béton prêt à l'emploi");
    lines[1].ref = QStringLiteral("SABLE");
    lines[1].lib = QStringLiteral("Sable de Loire");
    lines[2].ref = QStringLiteral("(1)");
    lines[2].lib = QStringLiteral("Location de bétonnière");
    lines[3].ref = QStringLiteral("BETON2");
    lines[3].lib = QStringLiteral("Béton fibré");
    const struct {
        int current;
        bool reference;
        const char* text;
        int found;
    } cases[] = {
        {0, true, "beton", 3},      // the next one, not the current one
        {3, true, "beton", 0},      // round to the top
        {1, false, "BÉTON", 2},     // labels, whatever the case
        {-1, true, "sable", 1},     // no current line: from the top
        {2, true, "(1)", 2},        // only the current one holds it
        {0, false, "plâtre", -1},
        {0, true, "  ", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(followup::findConsumptionLine(lines, c.current, c.reference, QString::fromUtf8(c.text)), c.found)
            << c.current << " " << c.text;
}
