/*
 * Checks the rules that tie an article's stock row (quantity supplied, quantity consumed, weighted
 * average price) to the journal of its movements, on tables opened through the fixture.
 * EntreeStock and SortieStock are called to write both tables together, AppliqueMouvement and
 * SuppMouvement to move the stock row alone, AnnuleMouvements and ChangeMouvement to undo or alter
 * movements already journalled. The tests hand over recordsets held by the fixture, then read the
 * result back by SQL from the same database. Tests that delete and add the stock row open its
 * recordset again before the call. The later ones rely on the average and stock noted in each
 * movement, from which the movements after it can be replayed.
 */
#include "library/stock/MouvementsStock.h"

#include "core/format/Arrondit.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/WriteFault.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

namespace {

// Prepares three articles and the three recordsets that the stock functions take. POSE, of type M,
// is the one whose movements are not stocked; NEUF is used where no stock row must exist
// beforehand. No stock row is added here, so a test that needs a starting quantity calls stock()
// itself.
class StockTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        article("CIMENT", "F", 8, 8, 10);
        article("POSE", "M", 20, 30, 40);
        article("NEUF", "F", 3, 3, 4);
        articles = table("ElementArt", "Code");
        stocks = table("ElementStock", "CodeElem");
        movements = table("ElementMvtStock");
    }
    // The recordsets were opened on the database of LibraryTest, so they are released before it is
    // taken down. Left to the destructors of the members, they would go only after TearDown.
    void TearDown() override
    {
        articles.reset();
        stocks.reset();
        movements.reset();
        LibraryTest::TearDown();
    }

    // Puts a stock row in place with no movement behind it, so the row and the journal do not add
    // up from the start. A test that compares the two has to build its stock from entries instead.
    void stock(const QString& code, double appro, double conso, double pamp)
    {
        add("ElementStock", {{"CodeElem", code}, {"QttAppro", appro}, {"QttConso", conso}, {"PAMP", pamp}});
    }
    // Reads one column by SQL rather than through the recordset under test. A missing row also
    // reads as 0, so a check against 0 does not prove that the row exists.
    double state(const QString& code, const QString& name)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementStock WHERE CodeElem = '%2'").arg(name, code)).toDouble();
    }
    // Origin, supplier and note are fixed here, and the first test looks for the same three texts
    // in the journal. With sansPAMP the quantity goes in but the average is left alone.
    bool entry(const QString& code, double quantite, double prix, bool sansPAMP = false)
    {
        return EntreeStock(articles.get(), stocks.get(), movements.get(), "Livraison", "DUPONT", code, day, quantite,
                           prix, "BL 12", sansPAMP);
    }
    // A price of 0, the default, makes the movement cost the average of the stock.
    bool exit(const QString& code, double quantite, double prix = 0)
    {
        return SortieStock(articles.get(), stocks.get(), movements.get(), "Chantier", code, day, quantite, prix);
    }
    int movementCount() { return value("SELECT COUNT(*) FROM ElementMvtStock").toInt(); }

    std::unique_ptr<dao::Recordset> articles, stocks, movements;
    // One date serves for each movement written here, so the date cannot order them: the tests go
    // by NumLig.
    const QDate day{2026, 3, 2};
};

// The average after an entry is (stock × average + quantity × price) / new stock, rounded to two
// decimals, where stock is supplied less consumed. When the stock before is negative there is no
// value to weigh, and the price of the entry becomes the average, unless that price is 0.
TEST_F(StockTest, EntriesKeepTheWeightedAveragePrice)
{
    struct Case {
        const char* name;
        double appro, conso, pamp;  // before
        double quantite, prix;
        bool sansPAMP;
        double expectedPamp;
    };
    // Worked out: 10 at 2 plus 10 at 5 is 70 / 20 = 3.50; 1 at 1 plus 2 at 2 is 5 / 3, kept as
    // 1.67. With 2 supplied and 5 consumed the stock is -3, so the average becomes the price, 5,
    // or stays 2 when the price is 0.
    const Case cases[] = {
        {"into a stock held", 10, 0, 2, 10, 5, false, 3.5},
        {"into a negative stock", 2, 5, 2, 10, 5, false, 5},
        {"into a negative stock, no price", 2, 5, 2, 10, 0, false, 2},
        {"that leaves the stock negative", 0, 20, 4, 10, 5, false, 5},
        {"at a price that would make it 0", 10, 0, 0, 10, 0, false, 0},
        {"from nothing", 0, 0, 0, 4, 7.25, false, 7.25},
        {"rounded to the unit prices", 1, 0, 1, 2, 2, false, 1.67},
        {"leaving the average alone", 10, 0, 2, 10, 5, true, 2},
    };
    for (const Case& c : cases) {
        base->Execute("DELETE FROM ElementStock");
        stock("CIMENT", c.appro, c.conso, c.pamp);
        // Opened again because the row it was opened on has just been deleted and another added.
        stocks = table("ElementStock", "CodeElem");
        ASSERT_TRUE(entry("CIMENT", c.quantite, c.prix, c.sansPAMP)) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), c.expectedPamp) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), c.appro + c.quantite) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), c.conso) << c.name;
    }
    // The journal is not emptied between cases, so the highest NumLig is the movement of the last
    // case. That case had sansPAMP set, which shows that such an entry is journalled with its
    // price of 5 all the same.
    auto last = base->OpenRecordset("SELECT * FROM ElementMvtStock ORDER BY NumLig DESC", dao::dbOpenSnapshot);
    EXPECT_EQ(last->Fields("TypeMvt").Value().toString(), "E");
    EXPECT_EQ(last->Fields("Fournisseur").Value().toString(), "DUPONT");
    EXPECT_EQ(last->Fields("Provenance").Value().toString(), "Livraison");
    EXPECT_EQ(last->Fields("Info").Value().toString(), "BL 12");
    EXPECT_EQ(last->Fields("Date").Value().toDate(), day);
    EXPECT_DOUBLE_EQ(last->Fields("PA").Value().toDouble(), 5);
}

// With nothing held before, the average of the new row is simply the price of the entry.
TEST_F(StockTest, EntryOfAnArticleWithoutStockRowCreatesIt)
{
    ASSERT_TRUE(entry("NEUF", 6, 2.5));
    EXPECT_DOUBLE_EQ(state("NEUF", "QttAppro"), 6);
    EXPECT_DOUBLE_EQ(state("NEUF", "PAMP"), 2.5);
    EXPECT_EQ(movementCount(), 1);
}

// An exit adds to the consumed quantity and leaves the average as it is, whatever price it
// carries. The price matters to the journal alone: 4 taken out at 6 from a stock averaging 3 are
// journalled at 6, and at 3 when no price is given.
TEST_F(StockTest, ExitsCostTheGoodsAndLeaveTheAverage)
{
    struct Case {
        const char* name;
        double appro, conso, pamp;
        double quantite, prix;
        double movementPrice;
    };
    const Case cases[] = {
        {"without a price: at the average", 10, 0, 3, 4, 0, 3},
        {"at a price", 10, 0, 3, 4, 6, 6},
        {"at a price that empties the stock", 4, 0, 3, 4, 6, 6},
        {"from a negative stock", 2, 5, 3, 4, 6, 6},
        {"from quantities rounded first", 10, 0.0004, 3, 4, 0, 3},
    };
    for (const Case& c : cases) {
        base->Execute("DELETE FROM ElementStock");
        // The checks below read the journal without a WHERE clause, so it must hold the movement
        // of this case and no other.
        base->Execute("DELETE FROM ElementMvtStock");
        stock("CIMENT", c.appro, c.conso, c.pamp);
        stocks = table("ElementStock", "CodeElem");
        ASSERT_TRUE(exit("CIMENT", c.quantite, c.prix)) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), c.pamp) << c.name;
        // The quantity in the row is rounded to two decimals before the exit is added: 0.0004
        // becomes 0, and 0 + 4 gives exactly 4, not 4.0004.
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), Arrondit(c.conso, 2) + c.quantite) << c.name;
        EXPECT_DOUBLE_EQ(value("SELECT PA FROM ElementMvtStock").toDouble(), c.movementPrice) << c.name;
        EXPECT_EQ(value("SELECT TypeMvt FROM ElementMvtStock").toString(), "S");
        EXPECT_EQ(value("SELECT Fournisseur FROM ElementMvtStock").toString(), "");
    }
}

// AppliqueMouvement moves the stock row for a movement that the caller journals itself, and
// SuppMouvement is its reverse. Each case goes through both, so the quantities must come back to
// where they began.
TEST_F(StockTest, ApplyingAMovementAlreadyJournalled)
{
    struct Case {
        const char* name;
        bool row;  // the article has a stock row
        double appro, conso, pamp;
        const char* type;
        double quantite, prix;
        double expectedAppro, expectedConso, expectedPamp;
    };
    // Entry into a stock held: 10 at 5 plus 10 at 8 is 130 / 20 = 6.50, and backwards (130 - 80) /
    // 10 = 5. An exit creates a missing row too, with 4 consumed and an average of 0: its price of
    // 2.50 is not taken as an average.
    const Case cases[] = {
        {"entry into a stock held", true, 10, 0, 5, "E", 10, 8, 20, 0, 6.5},
        {"entry into a negative stock", true, 0, 2, 3, "E", 5, 7, 5, 2, 7},
        {"entry at price 0 into an empty stock", true, 0, 0, 4, "E", 5, 0, 5, 0, 4},
        {"exit", true, 10, 0, 5, "S", 3, 9, 10, 3, 5},
        {"entry creating the row", false, 0, 0, 0, "E", 4, 2.5, 4, 0, 2.5},
        {"exit creating the row", false, 0, 0, 0, "S", 4, 2.5, 0, 4, 0},
    };
    for (const Case& c : cases) {
        base->Execute("DELETE FROM ElementStock");
        if (c.row)
            stock("CIMENT", c.appro, c.conso, c.pamp);
        stocks = table("ElementStock", "CodeElem");
        ASSERT_TRUE(AppliqueMouvement("CIMENT", c.type, c.quantite, c.prix, stocks.get())) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), c.expectedAppro) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), c.expectedConso) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), c.expectedPamp) << c.name;
        // Taken back out, the row is where it stood.
        ASSERT_TRUE(SuppMouvement("CIMENT", c.type, c.quantite, c.prix, stocks.get())) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), c.appro) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), c.conso) << c.name;
        // The average cannot be found again in the other cases. An entry into a negative stock
        // replaced the old average of 3 by its price of 7, and a row created by the movement had
        // no average before it.
        if (c.row && c.appro - c.conso >= 0) {
            EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), c.pamp) << c.name;
        }
    }
    EXPECT_EQ(movementCount(), 0) << "the journal is the caller's";
}

// Having nothing to write counts as success: labour, an unknown code, a quantity of 0 and an exit
// of a negative quantity return true and leave the journal empty.
TEST_F(StockTest, WhatWritesNothingAndWhatWritesOnlyTheMovement)
{
    stock("POSE", 0, 0, 0);
    EXPECT_TRUE(entry("POSE", 10, 5)) << "labour is not stocked";
    EXPECT_TRUE(exit("POSE", 1, 5));
    EXPECT_TRUE(entry("INCONNU", 10, 5));
    EXPECT_TRUE(entry("CIMENT", 0, 5));
    EXPECT_TRUE(exit("CIMENT", 0));
    EXPECT_TRUE(exit("CIMENT", -2));
    EXPECT_EQ(movementCount(), 0);
    EXPECT_DOUBLE_EQ(state("POSE", "QttAppro"), 0);

    // Unlike AppliqueMouvement, SortieStock does not create a missing stock row: the exit is
    // journalled and the stock table stays without NEUF.
    EXPECT_TRUE(exit("NEUF", 2, 1));
    EXPECT_EQ(movementCount(), 1);
    EXPECT_TRUE(value("SELECT CodeElem FROM ElementStock WHERE CodeElem = 'NEUF'").isNull());
}

// An entry or an exit writes the stock row and a movement, and the two must stand or fall
// together. If one were kept without the other, the row would no longer be the sum of its journal.
TEST_F(StockTest, AFailedWriteLeavesBothTablesAsTheyWere)
{
    stock("CIMENT", 10, 0, 2);
    stocks = table("ElementStock", "CodeElem");
    MessageRecorder messages;
    // Failing the first write, then the second, covers both halves, whichever table is written
    // first.
    for (int failing : {1, 2}) {
        {
            // The fault lasts for this block, so the next call gets a fresh one and the checks run
            // with none in force.
            dao::faults::WriteFault fault(failing);
            EXPECT_FALSE(entry("CIMENT", 10, 5)) << failing;
        }
        {
            dao::faults::WriteFault fault(failing);
            EXPECT_FALSE(exit("CIMENT", 4, 6)) << failing;
        }
        EXPECT_EQ(movementCount(), 0) << failing;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 10) << failing;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 0) << failing;
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 2) << failing;
    }
    EXPECT_FALSE(messages.texts.isEmpty()) << "the failure is told";

    // Inside a caller's transaction, undone with it.
    base->BeginTrans();
    // The entry succeeds inside the open transaction but must not commit it, or the rollback that
    // follows could not bring the supplied quantity back to 10.
    EXPECT_TRUE(entry("CIMENT", 10, 5));
    base->Rollback();
    EXPECT_EQ(movementCount(), 0);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 10);

    // Then writes as usual.
    EXPECT_TRUE(entry("CIMENT", 10, 5));
    // (10 × 2 + 10 × 5) / 20 = 3.50, which holds only if the failed and rolled back calls left the
    // average at 2.
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 3.5);
    EXPECT_EQ(movementCount(), 1);
}

// SuppMouvement works here from the stock row and the movement's own figures: (stock × average -
// quantity × price) / remaining stock. As the average it starts from is already rounded, the
// result can be a cent off the average before the entry.
TEST_F(StockTest, TakingAnEntryBackOutRestoresTheAverageItMoved)
{
    struct Case {
        const char* name;
        double appro, conso, pamp;  // before the entry
        double quantite, prix;
        double undone;  // the average once the entry is taken back out
    };
    const Case cases[] = {
        {"into a stock held", 10, 0, 5, 10, 8, 5},
        {"from nothing: the emptied stock keeps its last average", 0, 0, 0, 5, 7, 7},
        {"rounded to the unit prices", 3, 0, 1.1, 4, 2.35, 1.09},  // 1.81 then (12.67 - 9.40) / 3
        {"at price 0", 10, 0, 5, 10, 0, 5},
    };
    for (const Case& c : cases) {
        base->Execute("DELETE FROM ElementStock");
        stock("CIMENT", c.appro, c.conso, c.pamp);
        stocks = table("ElementStock", "CodeElem");
        ASSERT_TRUE(entry("CIMENT", c.quantite, c.prix)) << c.name;
        // Kept to compare with the second entry, since the average after undoing may differ from
        // the starting one.
        const double after = state("CIMENT", "PAMP");
        ASSERT_TRUE(SuppMouvement("CIMENT", "E", c.quantite, c.prix, stocks.get())) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), c.appro) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), c.undone) << c.name;
        // Entering it again lands where the first entry did: no drift.
        ASSERT_TRUE(entry("CIMENT", c.quantite, c.prix)) << c.name;
        // In the rounded case the second entry starts from 1.09 instead of 1.10: (3.27 + 9.40) / 7
        // = 1.81, the same as the first time.
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), after) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), c.appro + c.quantite) << c.name;
    }
}

TEST_F(StockTest, TakingBackOutAnExitOrAMovementWithoutStockRow)
{
    stock("CIMENT", 10, 4, 3);
    stocks = table("ElementStock", "CodeElem");
    // The exit is taken out at 6 while the average is 3: as an exit did not move the average,
    // undoing one must not either.
    ASSERT_TRUE(SuppMouvement("CIMENT", "S", 4, 6, stocks.get()));
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 0);
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 3) << "an exit's undo keeps the average";

    // A negative stock: the entry's price is taken, as the entry rule does.
    base->Execute("UPDATE ElementStock SET QttConso = 15");
    // The row now stands at 10 - 15 = -5, so there is no value to take the entry out of.
    ASSERT_TRUE(SuppMouvement("CIMENT", "E", 2, 4.5, stocks.get()));
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 4.5);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 8);

    // With no stock row there is nothing to undo: the call succeeds and must not create the row.
    EXPECT_TRUE(SuppMouvement("NEUF", "E", 2, 4.5, stocks.get()));
    EXPECT_TRUE(value("SELECT CodeElem FROM ElementStock WHERE CodeElem = 'NEUF'").isNull());
}

// Deleting or saving again a document takes its movements back as if they
// had never been made, the latest first; the others stay.
TEST_F(StockTest, TakingBackADocumentsMovementsRestoresTheStock)
{
    stock("CIMENT", 10, 0, 5);
    // A failed ASSERT in this lambda leaves the lambda, not the test; the average asserted after
    // the three deliveries is what stops the test.
    const auto delivery = [&](const QString& info, double quantite, double prix) {
        ASSERT_TRUE(EntreeStock(articles.get(), stocks.get(), movements.get(), "C", "DUPONT", "CIMENT", day, quantite,
                                prix, info));
    };
    delivery("Commande Fournisseur [C1]", 10, 8); // 20 at 6.50
    delivery("Commande Fournisseur [C2]", 5, 9);  // 25 at 7.00
    delivery("Commande Fournisseur [C1]", 5, 13); // 30 at 8.00
    ASSERT_DOUBLE_EQ(state("CIMENT", "PAMP"), 8);
    // The condition picks two movements with another delivery between them. Taking them back
    // deletes them from the journal and gives (50 + 45) / 15 = 6.33.
    ASSERT_TRUE(AnnuleMouvements(*base, stocks.get(), "Info = 'Commande Fournisseur [C1]'"));
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 15);
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 6.33) << "as if C1 had never delivered: 10 at 5.00 and 5 at 9.00";
    EXPECT_EQ(movementCount(), 1);
    ASSERT_TRUE(AnnuleMouvements(*base, stocks.get(), "Info = 'Commande Fournisseur [C2]'"));
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 10);
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 5);
    EXPECT_EQ(movementCount(), 0);
}

// Whatever path moved it (entries, exits with and without a price, an exit
// changed where it stands, an entry taken back), each article's stock row
// holds the sum of its journal: CIMENT supplied 10 + 6 - 6 = 10 and
// consumed 4 + 2.5 = 6.5 (the first exit, 3, changed to 4); NEUF supplied 4
// and consumed 1.
TEST_F(StockTest, TheStockIsTheSumOfItsMovements)
{
    ASSERT_TRUE(entry("CIMENT", 10, 5));
    ASSERT_TRUE(entry("NEUF", 4, 2.5));
    ASSERT_TRUE(exit("CIMENT", 3));
    // Read straight after the exit, the highest NumLig is that of the exit. Any movement written
    // in between would make this the wrong line.
    const qint64 firstExit = value("SELECT MAX(NumLig) FROM ElementMvtStock").toLongLong();
    ASSERT_TRUE(entry("CIMENT", 6, 8));
    const qint64 secondEntry = value("SELECT MAX(NumLig) FROM ElementMvtStock").toLongLong();
    ASSERT_TRUE(exit("CIMENT", 2.5, 6));
    ASSERT_TRUE(exit("NEUF", 1));
    // The old quantity, 3, is not passed, so this must come before the journal line is updated.
    // The price of 5 is the average at which the exit was first made.
    ASSERT_TRUE(ChangeMouvement(*base, stocks.get(), firstExit, 4, 5));
    // The caller writes the new quantity in the journal itself. Left at 3, the exits would add up
    // to 5.5 against 6.5 consumed.
    base->Execute(QStringLiteral("UPDATE ElementMvtStock SET Quantite = 4 WHERE NumLig = %1").arg(firstExit));
    ASSERT_TRUE(AnnuleMouvements(*base, stocks.get(), QStringLiteral("NumLig = %1").arg(secondEntry)));

    const struct {
        const char* code;
        double appro, conso;
    } expected[] = {{"CIMENT", 10, 6.5}, {"NEUF", 4, 1}};
    for (const auto& e : expected) {
        const QString code = QString::fromLatin1(e.code);
        EXPECT_DOUBLE_EQ(state(code, "QttAppro"), e.appro) << e.code;
        EXPECT_DOUBLE_EQ(state(code, "QttConso"), e.conso) << e.code;
        const auto journal = [&](const char* type) {
            return value(QStringLiteral("SELECT SUM(Quantite) FROM ElementMvtStock WHERE CodeElem = '%1' AND TypeMvt = '%2'")
                             .arg(code, QString::fromLatin1(type)))
                .toDouble();
        };
        EXPECT_DOUBLE_EQ(journal("E"), e.appro) << e.code;
        EXPECT_DOUBLE_EQ(journal("S"), e.conso) << e.code;
    }
}

// Stock 3 at 1.10, then an entry of 4 at 2.35: (3.30 + 9.40) / 7 = 1.8143,
// kept as 1.81. The reverse rule would give (12.67 - 9.40) / 3 = 1.09.
class StockHistoryTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        stock("CIMENT", 3, 0, 1.10);
        stocks = table("ElementStock", "CodeElem");
    }
    // Meaningful just after a call that wrote a movement, as it looks at the whole journal and not
    // at one article.
    qint64 lastMovement() { return value("SELECT MAX(NumLig) FROM ElementMvtStock").toLongLong(); }
    bool takeBack(qint64 numLig)
    {
        return AnnuleMouvements(*base, stocks.get(), QStringLiteral("NumLig = %1").arg(numLig));
    }
    // Gives what a movement noted of the stock before it: PAMPAvant for the average, StockAvant
    // for the quantity. A Null reads as 0.
    double noted(qint64 numLig, const char* field)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementMvtStock WHERE NumLig = %2").arg(field).arg(numLig))
            .toDouble();
    }
};

// The average noted in the movement is put back as it was, so the rounding lost by the reverse
// rule does not show: 1.10 and not 1.09.
TEST_F(StockHistoryTest, TakingBackTheLastEntryGivesBackTheAverageToTheCent)
{
    ASSERT_TRUE(entry("CIMENT", 4, 2.35));
    const qint64 a = lastMovement();
    ASSERT_DOUBLE_EQ(state("CIMENT", "PAMP"), 1.81);
    EXPECT_DOUBLE_EQ(noted(a, "PAMPAvant"), 1.10);
    EXPECT_DOUBLE_EQ(noted(a, "StockAvant"), 3);

    ASSERT_TRUE(takeBack(a));
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 1.10);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 3);
    EXPECT_EQ(movementCount(), 0);

    // An article's first entry taken back leaves it as it was: no average.
    ASSERT_TRUE(entry("NEUF", 5, 7));
    ASSERT_TRUE(takeBack(lastMovement()));
    // The row exists but is back to 0 with no average, whereas SuppMouvement, which has no noted
    // average to go by, leaves the last one on an emptied stock.
    EXPECT_DOUBLE_EQ(state("NEUF", "QttAppro"), 0);
    EXPECT_DOUBLE_EQ(state("NEUF", "PAMP"), 0);
}

// A, exit, B; A taken back: the exit and B replayed from 3 at 1.10.
TEST_F(StockHistoryTest, TakingBackAnOlderMovementReplaysTheLaterOnes)
{
    ASSERT_TRUE(entry("CIMENT", 4, 2.35)); // 7 at 1.81
    const qint64 a = lastMovement();
    ASSERT_TRUE(exit("CIMENT", 2)); // 5 at 1.81
    ASSERT_TRUE(entry("CIMENT", 4, 3)); // (9.05 + 12) / 9 = 2.3389: 9 at 2.34
    const qint64 b = lastMovement();
    ASSERT_DOUBLE_EQ(state("CIMENT", "PAMP"), 2.34);

    ASSERT_TRUE(takeBack(a));
    // Exit: 1 at 1.10; B: (1.10 + 12) / 5 = 2.62. The reverse rule would
    // give (21.06 - 9.40) / 5 = 2.33.
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 2.62);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 7);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 2);
    // The replay also rewrites what the later movements noted. B had noted 5 at 1.81; without the
    // new figures, 1 at 1.10, taking B back next would restore a stock that no longer exists.
    EXPECT_DOUBLE_EQ(noted(b, "PAMPAvant"), 1.10);
    EXPECT_DOUBLE_EQ(noted(b, "StockAvant"), 1);

    // B is now the last: its take-back finds 1 at 1.10 again.
    ASSERT_TRUE(takeBack(b));
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 1.10);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 3);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 2);
}

// A's quantity changed from 4 to 2 where it stands: (3.30 + 4.70) / 5 =
// 1.60; the exit leaves 3 at 1.60; B: (4.80 + 12) / 7 = 2.40.
TEST_F(StockHistoryTest, AMovementChangedWhereItStandsReplaysTheLaterOnes)
{
    ASSERT_TRUE(entry("CIMENT", 4, 2.35));
    const qint64 a = lastMovement();
    ASSERT_TRUE(exit("CIMENT", 2));
    ASSERT_TRUE(entry("CIMENT", 4, 3));
    const qint64 b = lastMovement();

    // Quantity 2 replaces 4 at the same price of 2.35. The supplied total becomes 3 + 2 + 4 = 9
    // and the exit still counts for 2.
    ASSERT_TRUE(ChangeMouvement(*base, stocks.get(), a, 2, 2.35));
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 2.40);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 9);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 2);
    EXPECT_DOUBLE_EQ(noted(b, "PAMPAvant"), 1.60);
    EXPECT_DOUBLE_EQ(noted(b, "StockAvant"), 3);
    EXPECT_DOUBLE_EQ(noted(a, "PAMPAvant"), 1.10) << "the changed movement keeps its place";
}

// What else than a movement moved the average since (an inventory), or a
// movement that noted nothing (written before the columns were kept): the
// reverse rule, from the average as it stands.
TEST_F(StockHistoryTest, WithoutATrustedHistoryTheReverseRuleStands)
{
    struct Case {
        const char* name;
        const char* change;
        double undone;
    };
    // In the first case the entry left 1.81 but the row now says 2, so the noted average no longer
    // leads to the present one and 7 × 2 = 14.00 is the value to start from. In the second, 7 ×
    // 1.81 = 12.67 is.
    const Case cases[] = {
        {"an inventory set the average since", "UPDATE ElementStock SET PAMP = 2", 1.53},  // (14.00 - 9.40) / 3
        {"a movement written before the history", "UPDATE ElementMvtStock SET PAMPAvant = Null", 1.09},
    };
    for (const Case& c : cases) {
        base->Execute("DELETE FROM ElementMvtStock");
        // The row is updated in place rather than deleted and added, so the recordset opened in
        // SetUp goes on being used.
        base->Execute("UPDATE ElementStock SET QttAppro = 3, QttConso = 0, PAMP = 1.10");
        ASSERT_TRUE(entry("CIMENT", 4, 2.35)) << c.name;
        // The change comes between the entry and its take-back, so that the movement's notes are
        // missing or out of step when they are needed.
        base->Execute(c.change);
        ASSERT_TRUE(takeBack(lastMovement())) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), c.undone) << c.name;
        EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 3) << c.name;
    }
}

// A company file whose movements have no such columns keeps working, by
// the reverse rule.
TEST_F(StockHistoryTest, ACompanyFileWithoutTheHistoryColumnsKeepsWorking)
{
    // The recordset is let go before its table loses two columns, then opened again on the table
    // as it now stands.
    movements.reset();
    dao::TableDef older = base->TableDefs()["ElementMvtStock"];
    older.Fields().Delete("PAMPAvant");
    older.Fields().Delete("StockAvant");
    movements = table("ElementMvtStock");
    ASSERT_TRUE(entry("CIMENT", 4, 2.35));
    ASSERT_TRUE(exit("CIMENT", 2));
    const qint64 sortie = lastMovement();
    // The exit goes from 2 to 1, which leaves 7 - 1 = 6 in stock for the take-back that follows.
    ASSERT_TRUE(ChangeMouvement(*base, stocks.get(), sortie, 1, 1.81));
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttConso"), 1);
    // Takes back the entry although the exit came after it. With no notes to replay from, the
    // result is 0.73 and not the 1.10 the stock began with.
    ASSERT_TRUE(AnnuleMouvements(*base, stocks.get(), "TypeMvt = 'E'"));
    // 6 at 1.81 less 4 at 2.35: (10.86 - 9.40) / 2.
    EXPECT_DOUBLE_EQ(state("CIMENT", "PAMP"), 0.73);
    EXPECT_DOUBLE_EQ(state("CIMENT", "QttAppro"), 3);
    EXPECT_EQ(movementCount(), 1);
}

} // namespace

