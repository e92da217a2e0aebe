/*
 * Checks what happens to a supplier invoice when another workstation holds it, and when its date
 * or supplier changes after it was saved. The reservation moves from A to B by loading another
 * invoice on A, then A's answer to the network question decides between a read-only view and no
 * load at all.
 */
#include "InvoiceFixture.h"

using InvoiceWorkstationsTest = InvoiceTest;

TEST_F(InvoiceWorkstationsTest, AnInvoiceHeldElsewhereIsViewedReadOnlyOrNotLoaded)
{
    newInvoice(QStringLiteral("FF1"));
    ASSERT_EQ(facture->Enregistre(), purchasing::EnregistrementFacture::Enregistre);
    ASSERT_TRUE(facture->ChargeFacture(QStringLiteral("FF1")));
    EXPECT_TRUE(facture->lectureSeule.isEmpty());
    EXPECT_FALSE(reserveOnB(QStringLiteral("FF1")).isEmpty()) << "held by A while loaded";

    facture->ChargeFacture(QStringLiteral("FF2"));
    // This granted call does more than check: B now holds FF1 for the rest of the test, which is
    // what makes the next loads ask.
    ASSERT_TRUE(reserveOnB(QStringLiteral("FF1")).isEmpty()) << "released when another is loaded";
    {
        MessageRecorder visualiser(1);
        ASSERT_TRUE(facture->ChargeFacture(QStringLiteral("FF1")));
        EXPECT_EQ(visualiser.titles, QStringList{QStringLiteral("Réseau")});
        EXPECT_EQ(facture->lectureSeule, QStringLiteral("Cette facture ne peut pas être modifiée (réseau)"));
        // The change stays in memory; the stored quantity is still 10 at the end.
        facture->ValideCellule(0, purchasing::ColonneFacture::Quantite, 99);
        EXPECT_EQ(facture->Enregistre(), purchasing::EnregistrementFacture::LectureSeule);
    }
    MessageRecorder annuler(2);
    EXPECT_FALSE(facture->ChargeFacture(QStringLiteral("FF1")));
    // After the refusal the object must not pass for FF1, or a later save could write under that
    // code.
    EXPECT_FALSE(facture->existe);
    EXPECT_NE(facture->entete.Code, QStringLiteral("FF1"));
    EXPECT_NEAR(value("SELECT Qte FROM FactureFourLigne").toDouble(), 10, 1e-9);
}

TEST_F(InvoiceWorkstationsTest, ANewDateMovesTheDueDatesWhenTheUserAgreesAndANewSupplierBringsItsTerms)
{
    add("Fournisseur", {{"Code", "MARTIN"}, {"ModeReg", "CPT"}});
    newInvoice(QStringLiteral("FF1"));
    ASSERT_EQ(facture->Enregistre(), purchasing::EnregistrementFacture::Enregistre);
    ASSERT_TRUE(facture->ChargeFacture(QStringLiteral("FF1")));
    {
        MessageRecorder non(2);
        EXPECT_FALSE(facture->ChangeDate(QDate(2025, 3, 1)));
        EXPECT_EQ(facture->entete.Date, QDate(2025, 1, 15));
    }
    MessageRecorder oui(1);
    ASSERT_TRUE(facture->ChangeDate(QDate(2025, 3, 1)));
    // ChangeDate stores the new dates itself, with no Enregistre in between: 1 March plus 30 days
    // is 31 March.
    EXPECT_EQ(value("SELECT DateEcheance FROM FinancEcheancier WHERE NumeroDoc = 'FF1'").toDate(), QDate(2025, 3, 31));

    EXPECT_FALSE(facture->ChangeFournisseur(QStringLiteral("PERSONNE")));
    // The lower-case code finds MARTIN, while the unknown supplier above was refused. The balances
    // move only with the save: 120 leaves DUPONT's 1120 and goes to MARTIN.
    ASSERT_TRUE(facture->ChangeFournisseur(QStringLiteral("martin")));
    EXPECT_EQ(facture->entete.ModeReg, QStringLiteral("CPT"));
    ASSERT_EQ(facture->Enregistre(), purchasing::EnregistrementFacture::Enregistre);
    // The former supplier gives back what it counted.
    EXPECT_NEAR(solde(), 1000, 1e-9);
    EXPECT_NEAR(value("SELECT Solde FROM Fournisseur WHERE Code = 'MARTIN'").toDouble(), 120, 1e-9);
}
