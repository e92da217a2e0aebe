/*
 * Follows a deposit of 1000 francs from an estimate, through the header of a new invoice, to the
 * invoice's footer. The arguments caught when the header hands over to the body are passed to the
 * footer by the test itself, in the body's place.
 */
#include "FooterWindowFixture.h"

namespace {

using TransferredDepositTest = FooterWindowTest;

TEST_F(TransferredDepositTest, AFrancDepositTransferredIntoAEuroInvoiceIsOfferedInEurosWhenTheFooterFirstShows)
{
    addDocument(QStringLiteral("Devis"), QStringLiteral("D0001"), {priced(2, 50, 60, 1000, 2)},
                {{"Acompte", 1000.0}, {"DossierEuro", true}});
    ASSERT_TRUE(open(QStringLiteral("FACCLI")));
    form->InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D0001"));
    ASSERT_TRUE(field(HeaderField::CalculEuro)->isEnabled());
    // The invoice turns to euros only after the transfer, so the deposit taken over has to be
    // converted.
    field(HeaderField::CalculEuro)->SetText(QStringLiteral("O"));
    field(HeaderField::Nom)->setFocus();
    key(Qt::Key_F2);
    ASSERT_EQ(bodies.size(), 1u) << texts.join('|').toStdString();
    const header::ActiveScrollCall& c = bodies[0];
    // 1000 / 6.55957 is 152.449, so the exact comparison also shows that the amount is handed over
    // already rounded.
    EXPECT_DOUBLE_EQ(c.TransAcompte, 152.45);

    body = std::make_unique<RecordingBody>(*base, QStringLiteral("Facture"), c.CodeDF);
    pied = new frmDFPied;
    pied->InitForm(form, body.get(), c.TypeDF);
    // Messages from the header are dropped, so the count of one covers only what the footer says
    // on showing.
    texts.clear();
    pied->ActiveForm(c.TypeDF, c.CodeDF, c.Titre, c.MesDisabled, false, c.TransAcompte, c.FlagCalcEuro);
    ASSERT_EQ(texts.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Un acompte d'un montant de 152,45 "))) << texts[0].toStdString();
    EXPECT_EQ(titles.last(), QStringLiteral("Acompte"));
    EXPECT_NEAR(shown(FooterField::Acompte), 152.45, 0.005);
}

} // namespace
