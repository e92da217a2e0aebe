/*
 * Checks how the booked consumption of one material on one site is read back, corrected and
 * deleted. book() goes through the consumption window's validation, which writes a total, a dated
 * history entry, its information text and a stock movement. A test then loads the entries, edits
 * them and passes them to correctHistory() or deleteHistory() with a function that updates the
 * stock. Totals, history, movements and stock counters must move together, and a refusal or
 * failure must leave them all as they were.
 */
#include "jobs/followup/ConsumptionFixture.h"

#include "jobs/followup/ConsumptionStock.h"
#include "jobs/followup/ConsumptionValidation.h"
#include "jobs/history/ConsumptionHistory.h"

#include "platform/dao/RowReader.h"
#include "platform/dao/WriteFault.h"
#include "support/MessageRecorder.h"

namespace {

using followup::HistoryEntry;

const QString kSite = QStringLiteral("CH1");
const QString kBeton = QStringLiteral("BETON");
const QString kErreur = QStringLiteral("Historique [Béton] (BC)");
const QDate kLundi(2026, 12, 14);
const QDate kMardi(2026, 12, 15);

// Entries booked through the consumption window's validation, corrected
// with its stock update.
class ConsumptionHistoryTest : public ConsumptionTest {
protected:
    // Books one entry; a negative quantity is a return. The ASSERT leaves only this helper, so
    // after a failed booking the calling test still runs on.
    void book(int tranche, double quantite, double prix, const QDate& day, const QString& info,
              const QString& suivi = kSite)
    {
        followup::PendingEntries entries;
        entries.AffecteTabRepart(quantite, 0, tranche, kBeton, prix, 20);
        ASSERT_TRUE(followup::valideConsommation(*base, {suivi, QStringLiteral("Chantier"), info, day}, entries,
                                                 kErreur));
    }
    // Binds the database and the site, and leaves the code, date, old and new values to be
    // supplied by the correction or deletion. The site is captured by value, so the function stays
    // usable after this call returns.
    followup::StockUpdate stock(const QString& suivi = kSite)
    {
        return [this, suivi](const QString& code, const QDate& date, double oldQte, double newQte, double oldPrix,
                             double newPrix, int mode) {
            return followup::MajStock(*base, suivi, code, date, oldQte, newQte, oldPrix, newPrix, mode);
        };
    }
    QVector<HistoryEntry> history() { return followup::loadHistory(*base, kSite, kBeton); }
    // Returns a pointer into the list itself so that a test can edit the entry in place; it holds
    // only while the list is not resized. The first entry of that day wins, and a day without one
    // gives null.
    static HistoryEntry* on(QVector<HistoryEntry>& entries, const QDate& day)
    {
        for (HistoryEntry& e : entries)
            if (e.date == day)
                return &e;
        return nullptr;
    }
    double total(int tranche = 0)
    {
        return value(QStringLiteral("SELECT Quantite FROM SuiviConso WHERE CodeSuivi = 'CH1' AND Tranche = %1"
                                    " AND CodeElem = 'BETON'")
                         .arg(tranche))
            .toDouble();
    }
    // The stock movements: type, quantity and price, by date.
    QString movements()
    {
        QStringList found;
        dao::ReadRows(*base,
                      QStringLiteral("SELECT TypeMvt, Quantite, PA FROM ElementMvtStock ORDER BY [Date], NumLig"),
                      [&](const dao::RowReader& row) {
                          found << row.Text(0) + row.Text(1) + QLatin1Char('@') + row.Text(2);
                      });
        return found.join(QLatin1Char(' '));
    }
};

TEST_F(ConsumptionHistoryTest, ACorrectionMovesTheTotalAndThatDaysStockMovementOnly)
{
    struct Case {
        double quantite;
        double prix;
        double total;
        const char* movements; // Monday's, then Tuesday's
        double consomme;
        double approvisionne;
    };
    // Monday's entry of 5 is corrected and Tuesday's 2 stays. With 3 the total is 3 + 2 = 5. With
    // -1 it is -1 + 2 = 1, but the stock counts the return as supply: consumed falls to 2 and
    // supplied rises from 10 to 11.
    const Case cases[] = {
        {3, 12, 5, "S3@12 S2@12", 5, 10},
        {-1, 12, 1, "E1@12 S2@12", 2, 11}, // Monday's exit turned into a return
        {5, 13, 7, "S5@13 S2@12", 7, 10},  // only the price: the total stays
        {8, 12, 10, "S8@12 S2@12", 10, 10},
    };
    for (const Case& c : cases) {
        // Each case starts from empty tables and the same counters, 0 consumed and 10 supplied;
        // otherwise the figures of one case would carry over into the next.
        for (const char* table : {"SuiviConso", "SuiviConsoHisto", "SuiviConsoInfo", "ElementMvtStock"})
            base->Execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        base->Execute("UPDATE ElementStock SET QttConso = 0, QttAppro = 10");
        book(0, 5, 12, kLundi, QStringLiteral("Livraison"));
        book(0, 2, 12, kMardi, QStringLiteral("Complément"));
        ASSERT_DOUBLE_EQ(total(), 7);

        QVector<HistoryEntry> entries = history();
        ASSERT_EQ(entries.size(), 2);
        on(entries, kLundi)->quantite = c.quantite;
        on(entries, kLundi)->prix = c.prix;
        // Both entries are passed although only Monday's was edited; Tuesday's must come through
        // with its movement untouched.
        ASSERT_TRUE(followup::correctHistory(*base, kSite, kBeton, entries, stock(), kErreur)) << c.quantite;
        EXPECT_DOUBLE_EQ(total(), c.total) << c.quantite;
        EXPECT_EQ(movements(), QString::fromLatin1(c.movements)) << c.quantite;
        EXPECT_DOUBLE_EQ(stockOf("QttConso"), c.consomme) << c.quantite;
        EXPECT_DOUBLE_EQ(stockOf("QttAppro"), c.approvisionne) << c.quantite;
        const QVector<HistoryEntry> after = history();
        ASSERT_EQ(after.size(), 2);
        EXPECT_DOUBLE_EQ(after[1].quantite, c.quantite) << "\"Livraison\" sorts after \"Complément\"";
        EXPECT_DOUBLE_EQ(after[1].prix, c.prix);
        EXPECT_FALSE(after[1].changed());
    }
}

TEST_F(ConsumptionHistoryTest, AnEntryWhoseMovementWasPurgedMovesNoStockWhenCorrected)
{
    book(0, 5, 12, kLundi, QStringLiteral("Livraison"));
    base->Execute("DELETE FROM ElementMvtStock"); // a purge of old movements
    QVector<HistoryEntry> entries = history();
    entries[0].quantite = 3;
    ASSERT_TRUE(followup::correctHistory(*base, kSite, kBeton, entries, stock(), kErreur));
    EXPECT_DOUBLE_EQ(total(), 3);
    EXPECT_EQ(movements(), QString()) << "no exit of 3 booked over the purged one of 5";
    // The total follows the correction down to 3, but the counter stays at 5: with no movement
    // left to correct, the stock is not touched.
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 5);
}

// An inventory set the consumed quantity to 2 after 5 were consumed: taking
// the consumption back follows the stock's one rule, as the stock movements
// window does, 2 - 5 = -3, rather than stopping at 0.
TEST_F(ConsumptionHistoryTest, AConsumptionTakenBackFollowsTheStocksRule)
{
    book(0, 5, 12, kLundi, QStringLiteral("Livraison"));
    base->Execute("UPDATE ElementStock SET QttConso = 2");
    QVector<HistoryEntry> entries = history();
    ASSERT_EQ(entries.size(), 1);
    ASSERT_TRUE(followup::deleteHistory(*base, kSite, kBeton, entries[0], stock(), kErreur));
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), -3);
    EXPECT_DOUBLE_EQ(stockOf("QttAppro"), 10);
    EXPECT_EQ(count("ElementMvtStock"), 0);
}

TEST_F(ConsumptionHistoryTest, DeletingAnEntryTakesItFromItsTotalAndGivesTheStockBack)
{
    MessageRecorder messages;
    book(0, 5, 12, kLundi, QStringLiteral("Livraison"));
    QVector<HistoryEntry> entries = history();
    ASSERT_EQ(entries.size(), 1);
    ASSERT_TRUE(followup::deleteHistory(*base, kSite, kBeton, entries[0], stock(), kErreur));
    EXPECT_EQ(count("SuiviConso"), 0) << "the only entry's total row goes with it";
    EXPECT_EQ(count("SuiviConsoHisto"), 0);
    EXPECT_EQ(count("ElementMvtStock"), 0);
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 0);
    EXPECT_EQ(count("SuiviConsoInfo"), 0) << "no entry refers to its information any more";

    // Two entries on "Mur", one of them a return, and one on "Gros oeuvre"
    // of the same validation: deleting one leaves the others.
    book(mur, 4, 12, kLundi, QStringLiteral("Livraison"));
    book(mur, -1, 12, kMardi, QStringLiteral("Retour"));
    {
        followup::PendingEntries both;
        both.AffecteTabRepart(6, 0, mur, kBeton, 11, 20);
        both.AffecteTabRepart(2, 0, grosOeuvre, kBeton, 11, 20);
        ASSERT_TRUE(followup::valideConsommation(*base, {kSite, QStringLiteral("Chantier"), QStringLiteral("Lot"),
                                                         kMardi},
                                                 both, kErreur));
    }
    // On "Mur" the entries are 4, -1 and 6, which makes 9. The 2 on "Gros oeuvre" has a total row
    // of its own.
    ASSERT_DOUBLE_EQ(total(mur), 9);
    entries = history();
    ASSERT_EQ(entries.size(), 4);
    // Returns a copy, so an entry stays usable while others are deleted and the list is not read
    // again. A missing entry is recorded as a failure and an empty one is returned.
    const auto find = [&](int tranche, double quantite) {
        for (const HistoryEntry& e : std::as_const(entries))
            if (e.tranche == tranche && e.quantite == quantite)
                return e;
        ADD_FAILURE() << tranche << "/" << quantite;
        return HistoryEntry{};
    };
    ASSERT_TRUE(followup::deleteHistory(*base, kSite, kBeton, find(mur, -1), stock(), kErreur));
    // Removing a return raises the total: 9 - (-1) = 10.
    EXPECT_DOUBLE_EQ(total(mur), 10);
    EXPECT_DOUBLE_EQ(stockOf("QttAppro"), 10) << "the return taken back out of the stock";
    ASSERT_TRUE(followup::deleteHistory(*base, kSite, kBeton, find(grosOeuvre, 2), stock(), kErreur));
    EXPECT_EQ(count(QStringLiteral("SuiviConso WHERE Tranche = %1").arg(grosOeuvre)), 0);
    EXPECT_DOUBLE_EQ(total(mur), 10);
    // The two entries validated together share one information row, which goes only when the last
    // entry using it is deleted.
    EXPECT_EQ(count("SuiviConsoInfo WHERE Info = 'Lot'"), 1) << "still the information of the entry on \"Mur\"";
    EXPECT_EQ(count("SuiviConsoInfo WHERE Info = 'Retour'"), 0);
    // What remains consumed is 4 + 6 = 10; the first 5 and the 2 on "Gros oeuvre" were given back.
    EXPECT_DOUBLE_EQ(stockOf("QttConso"), 10);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(' ').toStdString();
}

TEST_F(ConsumptionHistoryTest, TheHistoryIsTheSitesOwnEvenWhenACodeReadsAsAPattern)
{
    // The three entries are booked in the reverse of the expected order, so the checks below prove
    // the sort: by information text, then by date.
    book(grosOeuvre, 5, 12, kMardi, QStringLiteral("B"));
    book(0, 2, 11, kLundi, QStringLiteral("B"));
    book(0, 1, 10, kMardi, QStringLiteral("A"));
    // Read as a pattern, "CH1*" would take in the entries of CH1 as well, and "BETON*" would take
    // in BETON and BETON2. Both codes must be compared literally.
    book(0, 7, 10, kLundi, QStringLiteral("Ailleurs"), QStringLiteral("CH1*"));
    add("SuiviConsoHisto", {{"CodeSuivi", "CH1"}, {"CodeElem", "BETON2"}, {"Quantite", 3}, {"Date", QDate(2026, 1, 1)}});

    const QVector<HistoryEntry> own = history();
    ASSERT_EQ(own.size(), 3);
    struct Expected {
        const char* info;
        QDate date;
        int tranche;
        double quantite;
        double prix;
    };
    const Expected expected[] = {{"A", kMardi, 0, 1, 10}, {"B", kLundi, 0, 2, 11}, {"B", kMardi, grosOeuvre, 5, 12}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(own[i].info, QString::fromLatin1(expected[i].info)) << i;
        EXPECT_EQ(own[i].date, expected[i].date) << i;
        EXPECT_EQ(own[i].tranche, expected[i].tranche) << i;
        EXPECT_DOUBLE_EQ(own[i].quantite, expected[i].quantite) << i;
        EXPECT_DOUBLE_EQ(own[i].prix, expected[i].prix) << i;
    }
    const QVector<HistoryEntry> other = followup::loadHistory(*base, QStringLiteral("CH1*"), kBeton);
    ASSERT_EQ(other.size(), 1) << "a site code with a wildcard matches itself alone";
    EXPECT_EQ(other[0].info, QStringLiteral("Ailleurs"));
    EXPECT_TRUE(followup::loadHistory(*base, kSite, QStringLiteral("BETON*")).isEmpty());
}

TEST_F(ConsumptionHistoryTest, AFailedCorrectionOrDeletionWritesNothing)
{
    MessageRecorder messages;
    book(0, 5, 12, kLundi, QStringLiteral("Livraison"));
    const QString before = movements();
    QVector<HistoryEntry> entries = history();
    // Turning the exit of 5 into a return of 1 concerns both stock counters, so a failure partway
    // has more to undo than a plain change of quantity.
    entries[0].quantite = -1;
    for (const bool deleting : {false, true}) {
        bool done = false;
        // The point of failure moves on by one each round until the operation gets through, so the
        // state is checked after each earlier failure. The limit of 40 stops the loop if it never
        // succeeds, and the ASSERT after it then reports that.
        for (int failing = 1; failing < 40 && !done; ++failing) {
            {
                // The fault lives only inside these braces: the checks below must run on a
                // database that works normally again.
                dao::faults::WriteFault fault(failing);
                done = deleting ? followup::deleteHistory(*base, kSite, kBeton, entries[0], stock(), kErreur)
                                : followup::correctHistory(*base, kSite, kBeton, entries, stock(), kErreur);
            }
            if (done)
                break;
            EXPECT_DOUBLE_EQ(total(), 5) << deleting << failing;
            // value(0) gives a default entry when the history is empty, so a lost row shows as a
            // failed comparison instead of an access out of range.
            EXPECT_DOUBLE_EQ(history().value(0).quantite, 5) << deleting << failing;
            EXPECT_EQ(movements(), before) << deleting << failing;
            EXPECT_DOUBLE_EQ(stockOf("QttConso"), 5) << deleting << failing;
            EXPECT_EQ(count("SuiviConsoInfo"), 1) << deleting << failing;
            EXPECT_FALSE(messages.texts.isEmpty()) << deleting << failing << ": the failure is told";
            // Emptied each round, so that every failure has to bring its own message.
            messages.texts.clear();
        }
        ASSERT_TRUE(done) << deleting;
        if (!deleting) {
            EXPECT_DOUBLE_EQ(total(), -1);
            // Put back as booked, for the deletion.
            base->Execute("DELETE FROM SuiviConso");
            base->Execute("DELETE FROM SuiviConsoHisto");
            base->Execute("DELETE FROM SuiviConsoInfo");
            base->Execute("DELETE FROM ElementMvtStock");
            base->Execute("UPDATE ElementStock SET QttConso = 0, QttAppro = 10");
            book(0, 5, 12, kLundi, QStringLiteral("Livraison"));
            // The entries are read again because the earlier ones describe rows that have just
            // been deleted and booked anew.
            entries = history();
        }
    }
    EXPECT_EQ(count("SuiviConso"), 0);
    EXPECT_EQ(count("ElementMvtStock"), 0);
}

TEST_F(ConsumptionHistoryTest, AnEntryChangedElsewhereOrAStockRefusalLeavesAllAsItWas)
{
    MessageRecorder messages;
    book(0, 5, 12, kLundi, QStringLiteral("Livraison"));
    QVector<HistoryEntry> entries = history();
    entries[0].quantite = 3;

    // Another workstation changed the entry since it was read.
    base->Execute("UPDATE SuiviConsoHisto SET Quantite = 4");
    // The entry was read with 5 and the row now holds 4, so both operations refuse it, each with
    // one message, which makes the two equal texts expected below.
    EXPECT_FALSE(followup::correctHistory(*base, kSite, kBeton, entries, stock(), kErreur));
    EXPECT_FALSE(followup::deleteHistory(*base, kSite, kBeton, entries[0], stock(), kErreur));
    EXPECT_EQ(messages.texts, QStringList(2, QStringLiteral(" Les données ont été mises à jour par une autre tâche.")));
    EXPECT_DOUBLE_EQ(total(), 5);
    EXPECT_EQ(count("SuiviConsoHisto"), 1);
    EXPECT_EQ(movements(), QStringLiteral("S5@12"));
    // With 5 back in the row, the entries read earlier match again, and the refusals that follow
    // can come only from the stock update.
    base->Execute("UPDATE SuiviConsoHisto SET Quantite = 5");

    messages.texts.clear();
    const followup::StockUpdate refused = [](const QString&, const QDate&, double, double, double, double, int) {
        return false;
    };
    // A stock update that returns false cancels the whole operation: the total, the entry and its
    // information keep their values.
    EXPECT_FALSE(followup::correctHistory(*base, kSite, kBeton, entries, refused, kErreur));
    EXPECT_FALSE(followup::deleteHistory(*base, kSite, kBeton, entries[0], refused, kErreur));
    EXPECT_TRUE(messages.texts.isEmpty()) << "the stock update tells its own failure";
    EXPECT_DOUBLE_EQ(total(), 5);
    EXPECT_DOUBLE_EQ(history().value(0).quantite, 5);
    EXPECT_EQ(count("SuiviConsoInfo"), 1);
}

} // namespace
