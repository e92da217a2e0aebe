/*
 * Checks what saving, reloading and abandoning an order leave in its three tables: header, lines
 * and destinations. A destination row carries a saved quantity (Qte), a working one (QteTemp) and
 * a consumed one (QteConso); edits move the working quantity, a save copies it to the saved one,
 * and a reload for change puts it back. Several tests write those rows directly, to stand for the
 * destinations window. The last two open a second connection on the same database file to play
 * another workstation, either saving under the same code or holding a write open.
 */
#include "company/settings/Monnaie.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/RuntimeError.h"
#include "support/FakeWait.h"

#include "OrderFixture.h"

using purchasing::Colonne;
using purchasing::Enregistrement;

namespace {


class OrderSaveTest : public OrderTest {
protected:
    // One text per row, as "1 'CHANT1' 5/4/0": line ID, follow-up, then saved, working and
    // consumed quantities. The sort makes the list comparable as a whole.
    QStringList destinations()
    {
        QStringList rows;
        auto rs = base->OpenRecordset("SELECT ID, CodeSuivi, Qte, QteTemp, QteConso FROM CmdFouSuiv ORDER BY ID, CodeSuivi",
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1 '%2' %3/%4/%5")
                        .arg(rs->Fields(0).Value().toInt())
                        .arg(rs->Fields(1).Value().toString())
                        .arg(rs->Fields(2).Value().toDouble())
                        .arg(rs->Fields(3).Value().toDouble())
                        .arg(rs->Fields(4).Value().toDouble());
        return rows;
    }
    // Rows of all orders are listed without their code, so the lists are exact only while the test
    // has a single order with lines.
    QStringList lines()
    {
        QStringList rows;
        auto rs = base->OpenRecordset("SELECT NumLig, TypeLig, CodeElem FROM CmdFouLigne ORDER BY NumLig",
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1 '%2' %3")
                        .arg(rs->Fields(0).Value().toInt())
                        .arg(rs->Fields(1).Value().toString(), rs->Fields(2).Value().toString());
        return rows;
    }
};

TEST_F(OrderSaveTest, ANewOrderIsSavedWithItsLinesAndOneDestinationPerLine)
{
    // False means that no stored order was loaded; an empty code also makes the order propose one.
    // The company's address is copied in as the delivery address.
    EXPECT_FALSE(commande->ChargeCommande(""));
    EXPECT_EQ(commande->entete.Code, "00000001") << "the next free code";
    EXPECT_EQ(commande->entete.AdrLivr, "3 rue des Forges");
    EXPECT_EQ(commande->entete.VilleLivr, "Nantes");
    // Loads again under CF000001, so the proposed code is not the one saved below.
    newOrder();
    commande->entete.CodeSuivi = "CHANT1";
    articleLine(0, "CIMENT", 5);
    commande->EntreLigne(1);  // an empty line between two articles
    commande->RangeLigne();
    articleLine(2, "SABLE", 2);
    commande->EntreLigne(3);
    ASSERT_TRUE(commande->ValideCellule(Colonne::Libelle, "Livrer avant midi"));
    commande->RangeLigne();
    for (int trailing : {4, 5}) {  // empty lines at the end
        commande->EntreLigne(trailing);
        // Typing a text and clearing it makes the line touched yet empty, which is harder to drop
        // than a line merely visited.
        ASSERT_TRUE(commande->ValideCellule(Colonne::Libelle, "x"));
        ASSERT_TRUE(commande->ValideCellule(Colonne::Libelle, ""));
        commande->RangeLigne();
    }
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    EXPECT_TRUE(commande->existe);
    EXPECT_FALSE(commande->modifie);

    EXPECT_EQ(lines(), (QStringList{"1 'F' CIMENT", "2 '' ", "3 'F' SABLE", "4 'I' "}));
    EXPECT_EQ(destinations(), (QStringList{"1 'CHANT1' 5/5/0", "2 'CHANT1' 2/2/0"}));
    // CIMENT is 5 x 8 = 40 at 20 %, so 48; SABLE is 2 x 3 = 6 at 5.5 %, so 6.33. The VAT is 8 +
    // 0.33.
    EXPECT_DOUBLE_EQ(value("SELECT TotalHT FROM CmdFou").toDouble(), 46);    // 40 + 6
    EXPECT_DOUBLE_EQ(value("SELECT TotalTTC FROM CmdFou").toDouble(), 54.33);  // 48 + 6.33
    EXPECT_DOUBLE_EQ(value("SELECT TotalTVA FROM CmdFou").toDouble(), 8.33);
    EXPECT_DOUBLE_EQ(value("SELECT NetAPayer FROM CmdFou").toDouble(), 54.33);
    EXPECT_EQ(value("SELECT CodeFou FROM CmdFou").toString(), "DUPONT");

    // A supplier and no line: a header of zero totals.
    newOrder("CF000002");
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    EXPECT_DOUBLE_EQ(value("SELECT TotalTTC FROM CmdFou WHERE Code = 'CF000002'").toDouble(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CmdFouLigne WHERE Code = 'CF000002'"), 0);
}

TEST_F(OrderSaveTest, SavingCommitsTheDestinationsOfTheLinesThatRemain)
{
    newOrder();
    articleLine(0, "CIMENT", 10);
    articleLine(1, "SABLE", 5);
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    ASSERT_EQ(destinations(), (QStringList{"1 '' 10/10/0", "2 '' 5/5/0"}));

    // Split of line 1 as the destinations window leaves it, never committed.
    base->Execute("UPDATE CmdFouSuiv SET QteTemp = 6 WHERE ID = 1");
    // No Qte is given, so this row has a working quantity and nothing saved, which marks it as
    // never committed.
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", "CHANT1"}, {"QteTemp", 4}});
    // Viewing the order (another workstation edits it) leaves that work;
    // reloading it to change it discards it.
    ASSERT_TRUE(commande->ChargeCommande("CF000001", false));
    // Loaded with false, the order leaves the working quantities 6 and 4 alone.
    EXPECT_EQ(destinations(), (QStringList{"1 '' 10/6/0", "1 'CHANT1' 0/4/0", "2 '' 5/5/0"}));
    ASSERT_TRUE(commande->ChargeCommande("CF000001"));
    // Loaded for change, each working quantity returns to the saved one: 6 back to 10, and 4 back
    // to 0. The CHANT1 row itself remains until the changes are abandoned.
    EXPECT_EQ(destinations(), (QStringList{"1 '' 10/10/0", "1 'CHANT1' 0/0/0", "2 '' 5/5/0"}));
    commande->AbandonneModifications();
    EXPECT_EQ(destinations(), (QStringList{"1 '' 10/10/0", "2 '' 5/5/0"})) << "destinations never committed go";

    // Split again, then the last line deleted: the save commits the split
    // and drops the deleted line's destinations.
    base->Execute("UPDATE CmdFouSuiv SET QteTemp = 6 WHERE ID = 1");
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", "CHANT1"}, {"QteTemp", 4}});
    commande->EntreLigne(1);
    commande->SupprimeLigne();
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    EXPECT_EQ(lines(), QStringList{"1 'F' CIMENT"});
    // The saved quantities take the working ones, 6 and 4, and the row of the deleted SABLE line
    // is gone.
    EXPECT_EQ(destinations(), (QStringList{"1 '' 6/6/0", "1 'CHANT1' 4/4/0"}));
}

// Rows that end with the same follow-up are merged: a line never holds one
// follow-up twice, and what was consumed of them is kept.
TEST_F(OrderSaveTest, AFollowUpInTheHeaderTakesEveryLineWhole)
{
    newOrder();
    articleLine(0, "CIMENT", 10);
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    // With the two rows added next, the line holds 5, 3 and 2 with 1, 2 and 0 consumed. The merge
    // must give 10 and 3.
    base->Execute("UPDATE CmdFouSuiv SET QteTemp = 5, Qte = 5, QteConso = 1");
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", "CHANT1"}, {"Qte", 3}, {"QteTemp", 3}, {"QteConso", 2}});
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", "CHANT2"}, {"Qte", 2}, {"QteTemp", 2}});
    ASSERT_TRUE(commande->ChargeCommande("CF000001"));
    commande->entete.CodeSuivi = "CHANT2";
    // Writing a header field directly does not mark the order as changed, and
    // EnregistreCommande(false) does nothing on an unchanged order, so the flag is set by hand.
    commande->modifie = true;
    ASSERT_EQ(commande->EnregistreCommande(false), Enregistrement::Enregistre);
    EXPECT_EQ(destinations(), QStringList{"1 'CHANT2' 10/10/3"});
}

TEST_F(OrderSaveTest, QuantityChangesReachTheDestinations)
{
    newOrder();
    articleLine(0, "CIMENT", 10);
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    QList<double> opened;
    // Stands for the destinations window: it records the quantity it is opened with and changes no
    // row.
    commande->ouvreDestinations = [&](qint32 id, const QString& article, double quantite) {
        EXPECT_EQ(id, 1);
        EXPECT_EQ(article, "CIMENT");
        opened << quantite;
    };
    // One destination: it takes the new quantity.
    commande->EntreLigne(0);
    ASSERT_TRUE(commande->ValideCellule(Colonne::Quantite, 12));
    // Only the working quantity follows the entry; the saved one stays at 10, as no save has been
    // made.
    EXPECT_DOUBLE_EQ(value("SELECT QteTemp FROM CmdFouSuiv").toDouble(), 12);
    EXPECT_DOUBLE_EQ(value("SELECT Qte FROM CmdFouSuiv").toDouble(), 10);
    // Two: the destinations window opens, and the cursor stays.
    add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", "CHANT1"}, {"QteTemp", 4}});
    // The refusal keeps the cursor in the cell, but 15 is already taken as the line's quantity.
    // That is why the same value passes at the second call.
    EXPECT_FALSE(commande->ValideCellule(Colonne::Quantite, 15));
    EXPECT_EQ(opened, QList<double>{15});
    EXPECT_TRUE(commande->ValideCellule(Colonne::Quantite, 15)) << "unchanged now";
}

TEST_F(OrderSaveTest, WhatASaveRefuses)
{
    MessageRecorder messages;
    newOrder();
    commande->entete.CodeFou.clear();
    EXPECT_EQ(commande->EnregistreCommande(true), Enregistrement::FournisseurManquant);
    EXPECT_EQ(messages.texts.value(0), shown("!#La zone 'Fournisseur' doit être renseignée !"));
    EXPECT_EQ(messages.titles.value(0), "Commande fournisseur");
    commande->entete.Code.clear();
    // Both the code and the supplier are missing now, and the code is the one reported, so it is
    // checked first.
    EXPECT_EQ(commande->EnregistreCommande(true), Enregistrement::CodeManquant);
    EXPECT_EQ(messages.texts.value(1), shown("!#La zone 'Commande' doit être renseignée !"));

    newOrder();
    // The argument matters on an order without changes: false ends here without a message, while
    // true goes on to the checks and the write.
    EXPECT_EQ(commande->EnregistreCommande(false), Enregistrement::RienAFaire);
    commande->lectureSeule = "Cette commande ne peut pas être modifiée (réseau)";
    // A read-only order is refused through the return value alone: the message count below stays
    // at the two earlier refusals.
    EXPECT_EQ(commande->EnregistreCommande(true), Enregistrement::LectureSeule);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CmdFou"), 0);
    EXPECT_EQ(messages.texts.size(), 2);
}

TEST_F(OrderSaveTest, TwoWorkstationsSavingANewOrderUnderOneCode)
{
    auto other = OuvreBase({dir.filePath("Pradel.mdb")});
    purchasing::CommandeFournisseur second(*other);
    second.modeTarif = "00";
    newOrder();
    // Both orders are loaded before either is saved, so neither finds CF000001 in the table. The
    // clash can show only at the second save.
    second.ChargeCommande("CF000001");
    second.entete.CodeFou = "MARTIN";
    second.EntreLigne(0);
    ASSERT_EQ(second.ValideReference("SABLE"), purchasing::Reference::Acceptee);

    articleLine(0, "CIMENT", 5);
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);

    MessageRecorder messages;
    // A code typed by the user is refused, not replaced, unlike the proposed code of two new
    // orders, where the second save ends under another code.
    EXPECT_EQ(second.EnregistreCommande(true), Enregistrement::CodeExistant);
    EXPECT_EQ(messages.texts, QStringList{shown("!#Ce code correspond à une commande existante !@Veuillez en choisir un autre.")});
    EXPECT_EQ(messages.titles, QStringList{"Validation"});
    // The refused order still counts as new, and the header, line and destination of the first
    // order are as it saved them, with nothing added.
    EXPECT_FALSE(second.existe);
    EXPECT_EQ(value("SELECT CodeFou FROM CmdFou").toString(), "DUPONT");
    EXPECT_EQ(lines(), QStringList{"1 'F' CIMENT"});
    EXPECT_EQ(destinations(), QStringList{"1 '' 5/5/0"});
    FermeBase(other);
}

// Loading an order puts its working quantities back, and abandoning its
// changes drops the destinations never saved: both wait for another
// workstation's write as the saves do, and giving up the wait changes
// nothing and says why.
TEST_F(OrderSaveTest, LoadingAndAbandoningWaitForAnotherWorkstationsWrite)
{
    newOrder();
    articleLine(0, "CIMENT", 5);
    ASSERT_EQ(commande->EnregistreCommande(true), Enregistrement::Enregistre);
    // Leaves one row with working quantity 9 and one CHANT2 row never saved, so each case's count
    // starts at 1. The update comes before the insert, or CHANT2 would hold 9 too; the delete
    // avoids a second CHANT2 row when the earlier one was kept.
    const auto prepare = [&] {
        base->Execute("UPDATE CmdFouSuiv SET QteTemp = 9");
        base->Execute("DELETE FROM CmdFouSuiv WHERE CodeSuivi = 'CHANT2'");
        add("CmdFouSuiv", {{"Code", "CF000001"}, {"ID", 1}, {"CodeSuivi", "CHANT2"}, {"Qte", 0}, {"QteTemp", 4}});
    };
    const struct {
        const char* what;
        std::function<void()> run;
        const char* count; // rows left as the operation leaves them
    } cases[] = {
        {"load", [&] { commande->ChargeCommande("CF000001", true); }, "SELECT COUNT(*) FROM CmdFouSuiv WHERE QteTemp = 9"},
        {"abandon", [&] { commande->AbandonneModifications(); }, "SELECT COUNT(*) FROM CmdFouSuiv WHERE CodeSuivi = 'CHANT2'"},
    };
    auto other = OuvreBase({dir.filePath("Pradel.mdb")});
    // Few attempts: each meets the engine's own short wait.
    tables::setRetryPause(30);
    for (const auto& c : cases) {
        prepare();
        ASSERT_EQ(value(c.count).toInt(), 1) << c.what;
        FakeWait clock;
        // The open write is on the suppliers, a table that neither operation is about, and still
        // makes them wait.
        other->BeginTrans();
        other->Execute("UPDATE Fournisseur SET Nom = 'Martin SA' WHERE Code = 'MARTIN'");
        // The other workstation commits once the fake clock reaches 30000. The level test stops
        // later pauses from committing a transaction that is already closed.
        clock.onPause = [&](qint64 now) {
            if (now >= 30000 && other->TransactionLevel() > 0)
                other->CommitTrans();
        };
        {
            MessageRecorder messages;
            c.run();
            EXPECT_TRUE(messages.texts.isEmpty()) << c.what << ": " << messages.texts.join('|').toStdString();
        }
        // Proves that the operation really met the lock; without it, a write that went straight
        // through would pass as well.
        EXPECT_GT(clock.pauses, 0) << c.what;
        EXPECT_EQ(value(c.count).toInt(), 0) << c.what;

        prepare();
        other->BeginTrans();
        other->Execute("UPDATE Fournisseur SET Nom = 'Martin' WHERE Code = 'MARTIN'");
        // Nothing commits this time, so the wait can end only by the user giving up.
        clock.onPause = nullptr;
        {
            MessageRecorder messages(2); // "&Interrompre"
            EXPECT_THROW(c.run(), runtime::RuntimeError) << c.what;
            // Giving up takes two messages, the network one and then a confirmation, and the
            // recorder answers both with the second button.
            EXPECT_EQ(messages.titles, (QStringList{"Réseau", "Interrompre"})) << c.what;
        }
        // The row is still there as prepared: the exception came before anything was changed.
        EXPECT_EQ(value(c.count).toInt(), 1) << c.what;
        // Releases the lock, which the next case's prepare() would otherwise meet.
        other->CommitTrans();
    }
    tables::setRetryPause(2);
    FermeBase(other);
}

} // namespace
