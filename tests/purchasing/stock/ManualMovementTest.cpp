/*
 * Checks how manual stock movements are saved, changed and taken out, and what each does to the
 * article's totals and average. EnregistreMouvement writes the journal row and moves the stock
 * together; given the number of an existing movement, it first undoes that one. RetireMouvement
 * undoes the stock side and leaves the journal row to its caller. LitStockArticle and PrixEntree
 * supply the stock and the price that an entry window starts from. SetUp stocks CIMENT with 10 at
 * 5 and leaves SABLE without a stock row.
 */
#include "purchasing/stockmovements/MouvementStock.h"

#include "platform/dao/WriteFault.h"

#include "StockFixture.h"
#include "support/MessageRecorder.h"

namespace {

using purchasing::Mouvement;

class ManualMovementTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        article("CIMENT", "F", 8, 8, 10);
        article("SABLE", "F", 3, 3, 4);
        stock("CIMENT", 10, 0, 5);
    }
    // Builds a movement on a fixed date. An entry ("E") gets the supplier DUPONT; other types get
    // none.
    static Mouvement movement(const QString& type, const QString& code, double quantite, double prix)
    {
        return {type, QDate(2026, 3, 2), code, type == "E" ? QStringLiteral("DUPONT") : QString(), quantite, prix,
                QStringLiteral("BL 12"), QString()};
    }
    // Takes the highest number as the latest movement, so it must be called again after each save
    // whose number is wanted.
    qint64 lastMovement() { return value("SELECT MAX(NumLig) FROM ElementMvtStock").toLongLong(); }
};

TEST_F(ManualMovementTest, AnEntryMovesTheAverageAndItsDeletionBringsItBack)
{
    // The average is weighted by quantity: (10 * 5 + 10 * 8) / 20 = 6.5. Taking the entry out
    // reverses it: (20 * 6.5 - 10 * 8) / 10 = 5.
    ASSERT_TRUE(purchasing::EnregistreMouvement(*base, movement("E", "CIMENT", 10, 8)));
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 6.5);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 20);
    const auto stored = purchasing::LitMouvement(*base, lastMovement());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Provenance, "M");
    EXPECT_EQ(stored->TypeMvt, "E");
    EXPECT_EQ(stored->Fournisseur, "DUPONT");
    EXPECT_EQ(stored->Date, QDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(stored->PA, 8);

    ASSERT_TRUE(purchasing::RetireMouvement(*base, lastMovement()));
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 5);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 1) << "the row is the caller's to delete";
}

TEST_F(ManualMovementTest, AChangedMovementReplacesWhatItMoved)
{
    struct Case {
        const char* name;
        Mouvement first, changed;
        double appro, conso, pamp;  // of CIMENT afterwards
    };
    // The repriced entry gives (10 * 5 + 10 * 6) / 20 = 5.5, as if the price of 8 had never
    // counted. The changed exit leaves 4 consumed, not 3 + 4 = 7, and exits do not move the
    // average. The last case must restore CIMENT fully while SABLE receives 2 at 3.
    const Case cases[] = {
        {"entry repriced", movement("E", "CIMENT", 10, 8), movement("E", "CIMENT", 10, 6), 20, 0, 5.5},
        {"exit requantified", movement("S", "CIMENT", 3, 5), movement("S", "CIMENT", 4, 5), 10, 4, 5},
        {"entry moved to another article", movement("E", "CIMENT", 10, 8), movement("E", "SABLE", 2, 3), 10, 0, 5},
    };
    for (const Case& c : cases) {
        // Each case starts again from the same single stock row and an empty journal, otherwise
        // the totals of one case would carry into the next.
        base->Execute("DELETE FROM ElementStock");
        base->Execute("DELETE FROM ElementMvtStock");
        stock("CIMENT", 10, 0, 5);
        ASSERT_TRUE(purchasing::EnregistreMouvement(*base, c.first)) << c.name;
        // Passing the number of the first movement makes this a change, not a second movement; the
        // count of 1 below confirms it.
        ASSERT_TRUE(purchasing::EnregistreMouvement(*base, c.changed, lastMovement())) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), c.appro) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), c.conso) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), c.pamp) << c.name;
        EXPECT_EQ(count("SELECT COUNT(*) FROM ElementMvtStock"), 1) << c.name;
        EXPECT_EQ(purchasing::LitMouvement(*base, lastMovement())->CodeElem, c.changed.CodeElem) << c.name;
    }
    // This reads what the last case left behind, so the case that moves the entry to SABLE must
    // stay last.
    EXPECT_DOUBLE_EQ(state("SABLE", "QttAppro"), 2) << "a row is created for the new article";
    EXPECT_DOUBLE_EQ(state("SABLE", "PAMP"), 3);
}

// Taking the old movement out, editing it and applying the new one are one
// write: any of them failing leaves the stock and the journal as they were.
TEST_F(ManualMovementTest, ARefusedSaveLeavesStockAndMovementAsTheyWere)
{
    ASSERT_TRUE(purchasing::EnregistreMouvement(*base, movement("E", "CIMENT", 10, 8)));
    const qint64 numero = lastMovement();
    MessageRecorder messages;
    // Each write of the save fails in turn, until there is none left to fail.
    int failing = 1;
    // The fault moves one write further at each pass. The first pass that saves ends the loop, so
    // failing then stands one above the number of writes that were made to fail.
    for (;; ++failing) {
        bool saved = false;
        {
            // The fault lives only in this inner block, so it is gone before the checks below read
            // the database.
            dao::faults::WriteFault fault(failing);
            saved = purchasing::EnregistreMouvement(*base, movement("E", "CIMENT", 4, 2), numero);
        }
        if (saved)
            break;
        // Stops the test if the save keeps failing, which would otherwise loop without end.
        ASSERT_LT(failing, 10);
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 20) << failing;
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 6.5) << failing;
        EXPECT_DOUBLE_EQ(purchasing::LitMouvement(*base, numero)->Quantite, 10) << failing;
        EXPECT_DOUBLE_EQ(purchasing::LitMouvement(*base, numero)->PA, 8) << failing;
    }
    EXPECT_GE(failing, 3) << "the stock and the movement were each made to fail";
    EXPECT_FALSE(messages.texts.isEmpty()) << "the failure is told";
    // Once the save goes through, the old 10 are out and the new 4 are in: 10 + 4 = 14.
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 14);
}

TEST_F(ManualMovementTest, TheStockAndThePriceTheWindowStartsFrom)
{
    add("ElementPrixAchat", {{"CodeElem", "CIMENT"}, {"NumPA", 1}, {"CodeFour", "DUPONT"}, {"PaNet", 7.456}});
    // The stock becomes 10 - 2.004 = 7.996, which must be returned as 8 at two decimals. The
    // tariff of 7.456 is likewise rounded to 7.46.
    base->Execute("UPDATE ElementStock SET QttConso = 2.004");
    const purchasing::StockArticle ciment = purchasing::LitStockArticle(*base, "CIMENT");
    EXPECT_TRUE(ciment.ligne);
    EXPECT_DOUBLE_EQ(ciment.stock, 8);
    EXPECT_DOUBLE_EQ(ciment.pamp, 5);
    const purchasing::StockArticle sable = purchasing::LitStockArticle(*base, "SABLE");
    EXPECT_FALSE(sable.ligne);
    EXPECT_DOUBLE_EQ(sable.stock, 0);

    EXPECT_EQ(purchasing::PrixEntree(*base, "CIMENT", "DUPONT"), 7.46);
    // A supplier without a tariff gives no price at all; it does not fall back on the article's
    // price. That price serves only when no supplier is named.
    EXPECT_EQ(purchasing::PrixEntree(*base, "CIMENT", "MARTIN"), std::nullopt) << "the supplier has no tariff";
    EXPECT_EQ(purchasing::PrixEntree(*base, "CIMENT", ""), 8) << "the article's price";
    EXPECT_EQ(purchasing::PrixEntree(*base, "", "DUPONT"), std::nullopt);
}

} // namespace
