/*
 * These tests turn a stored estimate into an invoice through DocumentHeader, then read the written
 * rows back from the database. A header first gets its code from CodeAGerer, is filled by
 * InitTransfert from the estimate, and is written by Valider, which also returns what the body
 * needs next. Until Valider succeeds, the new invoice has no row and the estimate stays reserved.
 * A MessageRecorder collects the messages shown on the way, so a refused validation prints its
 * reason.
 */
#include "TransferFixture.h"

#include "documents/engine/CalculeTotauxDocument.h"
#include "support/MessageRecorder.h"

#include <cmath>

namespace {

// Keeps the day and drops the time, so a stored date-time can be compared with
// QDate::currentDate(). A null column gives an invalid date, which fails the comparison instead of
// passing by chance.
QDate dateOf(const QVariant& v)
{
    return v.toDateTime().date();
}

} // namespace

TEST_F(TransferTest, AFrancEstimateBecomesAEuroInvoiceWithItsDepositConvertedAndItsLinesAtFullProgress)
{
    francEstimate(QStringLiteral("D1"));
    MessageRecorder messages;
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    // The code is copied before the transfer fills the entry, because the later queries need it to
    // find the invoice and its lines.
    const QString code = h.entry().code;
    h.InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    EXPECT_EQ(h.transfertType(), QStringLiteral("DEVCLI"));
    EXPECT_EQ(h.caption(), QStringLiteral("Facture [Transfert de devis]"));
    EXPECT_EQ(h.entry().nom, QStringLiteral("DUPONT SA"));
    EXPECT_EQ(h.entry().sujet, QStringLiteral("Réfection toiture"));
    EXPECT_EQ(h.entry().numOrdre, 1);
    EXPECT_EQ(h.entry().devOrig, QStringLiteral("D1"));
    EXPECT_EQ(h.entry().calculEuro, QStringLiteral("N"));
    EXPECT_TRUE(h.calculEuroEnabled());
    EXPECT_TRUE(h.historyVisible());
    EXPECT_EQ(h.lettre(), QStringLiteral("Madame,"));
    EXPECT_EQ(h.note(), QStringLiteral("à rappeler"));
    // The estimate is held while the header prepares it.
    EXPECT_FALSE(reserveOnB(49, QStringLiteral("D1")).isEmpty());
    EXPECT_EQ(LitParametreDossier(QStringLiteral("Transfert en Facture"), QStringLiteral("Transfert de la lettre d'entête")),
              QStringLiteral("Oui"));
    // Nothing is written before the validation.
    EXPECT_TRUE(column(QStringLiteral("Facture"), code, QStringLiteral("Code")).isNull());

    // InitTransfert left the flag at N, so the invoice would be reckoned in francs. Switching it
    // to O before Valider is what makes the deposit come back as 152.45 with calculEuro true. The
    // header holds O or N, while the table column reads back as a boolean.
    h.setValue(HeaderField::CalculEuro, QStringLiteral("O"));
    const std::optional<BodyHandOff> body = h.Valider();
    ASSERT_TRUE(body.has_value()) << qPrintable(messages.texts.join(QLatin1Char('|')));
    EXPECT_DOUBLE_EQ(body->transAcompte, 152.45);
    EXPECT_TRUE(body->calculEuro);
    EXPECT_TRUE(h.exists());
    EXPECT_EQ(h.transfertType(), QString());
    // The estimate is released and marked transferred.
    EXPECT_EQ(reserveOnB(49, QStringLiteral("D1")), QString());
    // The check just above succeeded in reserving D1, which an empty answer shows, so the test now
    // holds it itself and has to give it back.
    releaseOnB(49, QStringLiteral("D1"));
    EXPECT_TRUE(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("TransFac")).toBool());

    const auto facture = [&](const char* field) { return column(QStringLiteral("Facture"), code, QString::fromLatin1(field)); };
    EXPECT_EQ(facture("DevOrig").toString(), QStringLiteral("D1"));
    EXPECT_EQ(facture("NumOrdre").toInt(), 1);
    EXPECT_TRUE(facture("CalculEuro").toBool());
    EXPECT_EQ(facture("ModReg").toString(), QStringLiteral("30J"));
    EXPECT_EQ(facture("LettreEntete").toString(), QStringLiteral("Madame,"));
    EXPECT_EQ(facture("Sujet").toString(), QStringLiteral("Réfection toiture"));
    EXPECT_DOUBLE_EQ(facture("RG").toDouble(), 5.0);
    EXPECT_EQ(dateOf(facture("DateRG")), QDate::currentDate().addYears(1));
    EXPECT_EQ(dateOf(facture("Date")), QDate::currentDate());
    // The deposit goes to the footer, not into the header.
    EXPECT_DOUBLE_EQ(facture("Acompte").toDouble(), 0.0);

    struct Line {
        int numero;
        double qte, qteOrig, pvOrig, avt;
    };
    const Line lines[] = {
        {1, 4, 4, 15.24, 100},  // the euro price of the estimate
        {2, 0, 2, 45.73, 0},    // a variant work: no quantity, no progress
        {3, 3, 3, 15.24, 0},    // its component keeps its quantity
        {4, 1, 1, 0, 0},        // a variant section keeps its quantity
    };
    for (const Line& l : lines) {
        // Names the line number in a failure message, since the four lines share the same checks.
        SCOPED_TRACE(l.numero);
        const auto v = [&](const char* f) {
            return lineValue(QStringLiteral("FactureLigne"), code, l.numero, QString::fromLatin1(f)).toDouble();
        };
        EXPECT_DOUBLE_EQ(v("Qte"), l.qte);
        EXPECT_DOUBLE_EQ(v("QteOrig"), l.qteOrig);
        EXPECT_DOUBLE_EQ(v("PvOrig"), l.pvOrig);
        EXPECT_DOUBLE_EQ(v("Avt"), l.avt);
    }
    // Costs stay: the estimate was made in the company's present currency.
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("FactureLigne"), code, 1, QStringLiteral("Deb")).toDouble(), 50.0);
    EXPECT_EQ(count(QStringLiteral("FacturePoste"), code), 1);
}

// Follows one amount through the whole transfer: total of the estimate, total of the invoice,
// customer figure and schedule. The estimate's totals are computed first, because the invoice
// total is compared with the stored one.
TEST_F(TransferTest, TheInvoiceHasTheEstimatesTotalAndTheDueDatesOfItsTermsAndTheCustomerMovesOnce)
{
    // An estimate in euros whose stored totals are its lines' own.
    document(QStringLiteral("Devis"), QStringLiteral("D2"), {{"ModReg", "30J"}});
    // Qte 10 at PvEuro 10 makes 100 before tax, and the 120 asserted below is that plus 20 %. The
    // franc price 65.6 is 10 × 6.55957 rounded.
    line(QStringLiteral("DevisLigne"), QStringLiteral("D2"), 1,
         {{"Type", "F"}, {"Qte", 10.0}, {"Pv", 65.6}, {"PvEuro", 10.0}, {"PvNet", 65.6}, {"PvNetEuro", 10.0}, {"Tva", 2}});
    ASSERT_TRUE(CalculeTotauxDocument(QStringLiteral("DEVCLI"), QStringLiteral("D2"), 1.0));
    const double ttc = column(QStringLiteral("Devis"), QStringLiteral("D2"), QStringLiteral("TotalTTC")).toDouble();
    ASSERT_DOUBLE_EQ(ttc, 120.0);

    MessageRecorder messages;
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    const QString code = h.entry().code;
    h.InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D2"));
    ASSERT_TRUE(h.Valider().has_value()) << qPrintable(messages.texts.join(QLatin1Char('|')));

    EXPECT_DOUBLE_EQ(column(QStringLiteral("Facture"), code, QStringLiteral("TotalTTC")).toDouble(), ttc);
    // The invoice adds its 120 once. Adding it a second time would leave 740 here.
    EXPECT_DOUBLE_EQ(column(QStringLiteral("Client"), QStringLiteral("DUPONT"), QStringLiteral("CA")).toDouble(), 620.0);
    // Looks the schedule up by the invoice's code, so an entry left on the estimate would not be
    // found. The amount expected below is 120 less 5 %, that is 120 - 6 = 114.
    const auto echeance = [&](const char* field) {
        return value(QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = '%1'").arg(code),
                     QString::fromLatin1(field));
    };
    // The 5 % retention is held back from the schedule.
    EXPECT_DOUBLE_EQ(echeance("MontantEcheance").toDouble(), 114.0);
    EXPECT_EQ(dateOf(echeance("DateEcheance")), QDate::currentDate().addDays(30));
}
