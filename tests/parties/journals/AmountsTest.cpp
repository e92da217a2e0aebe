/*
 * Checks the amount that each journal code yields for sales and purchase invoices, credit notes
 * included. A factory builds one sales invoice, which the tests query as it is or after changing
 * its currency, kind or totals, in a company kept in euros or in francs. Sales codes below 100
 * answer in the company's currency, those from 100 in euros and those from 200 in francs.
 */
#include "parties/journals/MontantsJournal.h"

#include "core/format/Arrondit.h"

#include <gtest/gtest.h>

using namespace journals;

namespace {

constexpr double kTaux = 6.55957;
const MonnaieSociete kEuro{kTaux, true, 2};
const MonnaieSociete kFranc{kTaux, false, 2};

// Net 1000, VAT 200, deposit 300, retention 5 %.
FactureVente factureAvecRetenue(bool euro)
{
    FactureVente f;
    f.TotalHTNet = 1000;
    f.TotalTVA = 200;
    f.TotalTTC = 1200;
    f.Acompte = 300;
    f.RG = 5;
    f.CalculEuro = euro;
    return f;
}

} // namespace

TEST(AmountsTest, SalesInvoiceWithRetentionAndDeposit)
{
    const FactureVente f = factureAvecRetenue(true);
    const double rgNet = 1000 * 5 / 100.0, rgTtc = 1200 * 5 / 100.0, rgTva = 200 * 5 / 100.0;
    const double attendus[10] = {rgNet,        rgTva,      rgTtc,         1000 - rgNet, 200 - (rgTtc - rgNet),
                                 1200 - rgTtc, 1200 - 300 - rgTtc, 1000, 200, 1200};
    // The three series run in parallel: codes 13, 106 and 206 all give what is left to pay, 1200 -
    // 300 - 60 = 840 euros, or 5510.04 francs.
    const int societe[10] = {1, 3, 5, 7, 9, 11, 13, 15, 16, 17};
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(MontantVente(f, societe[i], kEuro), attendus[i]) << societe[i];
        EXPECT_DOUBLE_EQ(MontantVente(f, 100 + i, kEuro), attendus[i]) << 100 + i;
        EXPECT_DOUBLE_EQ(MontantVente(f, 200 + i, kEuro), Arrondit(attendus[i] * kTaux, 2)) << 200 + i;
    }
}

TEST(AmountsTest, SalesCreditNoteHoldsNoRetention)
{
    FactureVente avoir = factureAvecRetenue(false);
    avoir.Avoir = true;
    // The 5 % retention and the deposit of 300 are still set, yet a credit note answers zero for
    // these codes, the amount left to pay (13) included.
    for (int code : {1, 3, 5, 7, 9, 11, 13, 100, 106, 200, 206})
        EXPECT_EQ(MontantVente(avoir, code, kFranc), 0) << code;
    EXPECT_DOUBLE_EQ(MontantVente(avoir, 15, kFranc), -1000);
    EXPECT_DOUBLE_EQ(MontantVente(avoir, 16, kFranc), -200);
    EXPECT_DOUBLE_EQ(MontantVente(avoir, 17, kFranc), -1200);
    EXPECT_DOUBLE_EQ(MontantVente(avoir, 107, kFranc), Arrondit(-1000 / kTaux, 2));
}

TEST(AmountsTest, CurrencyOfTheAnswer)
{
    const FactureVente franc = factureAvecRetenue(false);
    // A franc invoice in a euro company.
    EXPECT_DOUBLE_EQ(MontantVente(franc, 15, kEuro), Arrondit(1000 / kTaux, 2));
    EXPECT_DOUBLE_EQ(MontantVente(franc, 207, kEuro), 1000);
    EXPECT_DOUBLE_EQ(MontantVente(franc, 107, kEuro), 152.45);
    // A euro invoice in a franc company.
    EXPECT_DOUBLE_EQ(MontantVente(factureAvecRetenue(true), 15, kFranc), 6559.57);

    // Amounts left as they are in their own currency keep their decimals,
    // but the retention VAT is rounded in every currency.
    FactureVente fin = factureAvecRetenue(true);
    fin.TotalHTNet = 100.1;
    fin.TotalTTC = 120.12;
    fin.RG = 5;
    EXPECT_DOUBLE_EQ(MontantVente(fin, 100, kEuro), 100.1 * 5 / 100);
    // The gross retention 6.006 less the net retention 5.005 gives 1.001, rounded to 1.0. TotalTVA
    // is still 200 here, so 5 % of it would have given 10.
    EXPECT_DOUBLE_EQ(MontantVente(fin, 101, kEuro), 1.0);
    EXPECT_DOUBLE_EQ(MontantVente(fin, 1, kEuro), 5.01);
}

TEST(AmountsTest, PurchaseInvoicesAndCreditNotes)
{
    FactureAchat f;
    f.TotalHT = 500;
    f.TotalTVA = 100;
    f.TotalTTC = 600;
    f.TotalNet = 550;
    const double montants[4] = {500, 100, 600, 550};
    for (int avoir = 0; avoir < 2; ++avoir) {
        f.Avoir = avoir == 1;
        const double signe = avoir ? -1 : 1;
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(MontantAchat(f, 1 + i, kFranc), signe * montants[i]);
            // Codes 5 to 8 answer in euros and 9 to 12 in francs: 500 francs give 76.22, and a
            // credit note changes only the sign.
            EXPECT_DOUBLE_EQ(MontantAchat(f, 5 + i, kFranc), signe * Arrondit(montants[i] / kTaux, 2));
            EXPECT_DOUBLE_EQ(MontantAchat(f, 9 + i, kFranc), signe * montants[i]);
        }
    }
}

TEST(AmountsTest, UnknownCodesAnswerZero)
{
    const FactureVente vente = factureAvecRetenue(false);
    // These codes are gaps in the company series and neighbours of the ranges, such as 99 and 110
    // around 100 to 109.
    for (int code : {0, 2, 4, 14, 18, 99, 110, 199, 210, -1})
        EXPECT_EQ(MontantVente(vente, code, kFranc), 0) << code;
    FactureAchat achat;
    achat.TotalHT = 10;
    for (int code : {0, 13, 100})
        EXPECT_EQ(MontantAchat(achat, code, kFranc), 0) << code;
}
