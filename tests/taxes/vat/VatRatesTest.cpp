/*
 * Checks that a company's VAT rates are loaded, saved and verified as one set. A VatRates is read
 * with loadVatRates, changed in memory and written with saveVatRates; the tests then look at the
 * rows of Tva, at the list text, and at the default code and receipts setting the company reports.
 * A save that fails partway must leave them all unchanged. checkVatRates is tried on sets held in
 * memory and gives the first wrong field with its message.
 */
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/settings/ParametresSociete.h"
#include "company/support/CompanyFixture.h"
#include "company/vat/ListeTva.h"
#include "company/vat/StartingVatCodes.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/WriteFault.h"
#include "taxes/vat/VatRates.h"

#include <gtest/gtest.h>

using namespace taxes;

namespace {

class VatRatesTest : public ShellTest {
protected:
    // The rows are deleted before OuvreSociete, so the opening meets an empty Tva table and adds
    // code 0 itself.
    void SetUp() override
    {
        ShellTest::SetUp();
        const QString dossier = createCompany(QStringLiteral("Plomberie Vidal"));
        // Its starting rates removed: the rates below are the user's own.
        dao::OpenDatabase(folder(dossier) + QStringLiteral("Pradel.mdb"))->Execute(QStringLiteral("DELETE FROM Tva"));
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        db = companyDatabase();
    }
    QList<int> codes()
    {
        QList<int> list;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Tva ORDER BY Code"));
        for (; !rs->Eof(); rs->MoveNext())
            list << rs->Fields(0).Value().toInt();
        return list;
    }
    // Starts from what the database holds and sets two rates on top, so the fields not named here
    // keep their stored values. After a save of this set, a new call gives an equal one.
    VatRates twoRates()
    {
        VatRates r = loadVatRates(*db);
        r.codes[1].rate = 5.5;
        r.codes[1].accounts = company::defaultVatAccounts(1);
        r.codes[2].rate = 19.6;
        r.codes[2].accounts = company::defaultVatAccounts(2);
        // Two of the four are filled and two empty, so the round trip covers both.
        r.codes[2].others = {QStringLiteral("701000000"), QStringLiteral("601000000"), QString(), QString()};
        r.note = QStringLiteral("Taux de l'année");
        r.defaultCode = 2;
        r.onReceipts = true;
        return r;
    }

    std::shared_ptr<dao::Database> db;
};

TEST_F(VatRatesTest, SavingKeepsCodeZeroAndTheCodesWithARate)
{
    // The opening added the row of code 0.
    EXPECT_EQ(codes(), QList<int>{0});
    saveVatRates(*db, twoRates());
    // Code 0 keeps its row without having a rate; the other codes get one only with a rate.
    EXPECT_EQ(codes(), (QList<int>{0, 1, 2}));
    // An entry is the code and its rate with a comma and two decimals: 5.5 becomes 5,50 %.
    EXPECT_EQ(ListeTva(), QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 19,60 %;#F"));
    // This is the code of the default rate, not the rate: 2, where the rate is 19.6.
    EXPECT_EQ(TauxTvaDefaut(), 2);
    EXPECT_TRUE(companyParameters().TvaEnc);
    const VatRates back = loadVatRates(*db);
    EXPECT_EQ(back, twoRates());

    // Removing a rate removes its row; the list follows.
    VatRates r = back;
    // A blank VatCode has no rate, so row 1 goes, while code 4 gains a row with its 7. Codes need
    // not follow each other: 0, 2, 4.
    r.codes[1] = VatCode();
    r.codes[4].rate = 7;
    r.codes[4].accounts = company::defaultVatAccounts(4);
    saveVatRates(*db, r);
    EXPECT_EQ(codes(), (QList<int>{0, 2, 4}));
    EXPECT_EQ(ListeTva(), QStringLiteral("&0 - Aucun;&2 - 19,60 %;&4 - 7,00 %;#F"));
}

TEST_F(VatRatesTest, AFailedSaveLeavesEverythingAsItWas)
{
    saveVatRates(*db, twoRates());
    const VatRates before = loadVatRates(*db);
    // The changes remove a code, add another and touch the default, the receipts setting and the
    // note, so a save undone only in part would show.
    VatRates changed = before;
    changed.codes[1] = VatCode();
    changed.codes[3].rate = 10;
    changed.codes[3].accounts = company::defaultVatAccounts(3);
    changed.defaultCode = 3;
    changed.onReceipts = false;
    changed.note = QStringLiteral("autre");
    // The failure is placed at the second, third and fourth write, so earlier writes have to be
    // undone.
    for (int nth : {2, 3, 4}) {
        Messages m(2);
        {
            // The inner block ends the fault before the checks below read the data again.
            dao::faults::WriteFault fault(nth);
            EXPECT_ANY_THROW(saveVatRates(*db, changed)) << nth;
        }
        EXPECT_EQ(codes(), (QList<int>{0, 1, 2})) << nth;
        EXPECT_EQ(loadVatRates(*db), before) << nth;
        // These values come from the company's own functions, not from loadVatRates, so what they
        // report must be unchanged as well.
        EXPECT_EQ(TauxTvaDefaut(), 2);
        EXPECT_TRUE(companyParameters().TvaEnc);
        EXPECT_EQ(ListeTva(), QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 19,60 %;#F"));
    }
}

TEST_F(VatRatesTest, ACodeWithARateNeedsItsDebitAccounts)
{
    VatRates r = twoRates();
    // A field of -1 means that nothing is wrong.
    EXPECT_EQ(checkVatRates(r).field, -1);
    // Receipt accounts may stay empty.
    r.codes[2].accounts[2].clear();
    r.codes[2].accounts[3].clear();
    EXPECT_EQ(checkVatRates(r).field, -1);
    r.codes[2].accounts[1].clear();
    // Both field numbers in this test fit five fields to a code, counted from code 1, with the
    // accounts starting at 1: code 2, account 1 gives 5 + 1 + 1 = 7, and code 1, account 0 gives
    // 1.
    EXPECT_EQ(checkVatRates(r).field, 7);
    EXPECT_EQ(checkVatRates(r).message, QStringLiteral("!#Le compte TVA Déductible est inexistant !@(code 2, taux 19,60 %)"));
    // An account made of zeros counts as missing, like an empty one. Code 2 is still wrong, but
    // code 1 is reported since it comes first.
    r.codes[1].accounts[0] = QStringLiteral("000000000");
    EXPECT_EQ(checkVatRates(r).field, 1);
    EXPECT_EQ(checkVatRates(r).message, QStringLiteral("!#Le compte TVA Collectée est inexistant !@(code 1, taux 5,50 %)"));
    // A code without a rate is not checked.
    r.codes[1].rate = 0;
    // The wrong accounts are still there; only the rates were taken away.
    r.codes[2].rate = 0;
    EXPECT_EQ(checkVatRates(r).field, -1);
    // The default accounts end with the code, and the last two repeat the first two.
    EXPECT_EQ(company::defaultVatAccounts(3), (std::array<QString, 4>{"445700003", "445600003", "445700003", "445600003"}));
}

} // namespace
