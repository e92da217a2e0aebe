/*
 * Follows a source document through its transfer into a new invoice. CodeAGerer(0) gives the new
 * code, InitTransfert loads and reserves the source, and Valider writes the invoice with its lines
 * and footer rows and updates the source; the calls go in that order. Some tests compare the rows
 * written by a successful transfer, others check that a refused or failed one leaves tables and
 * reservations as they were. reserveOnB plays a second workstation: an empty answer means that it
 * got the document, any other that someone holds it.
 */
#include "TransferFixture.h"

#include "documents/engine/CalculeTotauxDocument.h"
#include "support/FakeWait.h"
#include "support/MessageRecorder.h"

#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"

namespace {

// Keeps the day and drops the time. A null value gives an invalid date, which differs from any
// real day, so a missing date makes the comparison fail.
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
    // The code is noted now because the rows written by Valider are looked up under it.
    const QString code = h.entry().code;
    h.InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    EXPECT_EQ(h.transfertType(), QStringLiteral("DEVCLI"));
    EXPECT_EQ(h.caption(), QStringLiteral("Facture [Transfert de devis]"));
    EXPECT_EQ(h.entry().nom, QStringLiteral("DUPONT SA"));
    EXPECT_EQ(h.entry().sujet, QStringLiteral("Réfection toiture"));
    EXPECT_EQ(h.entry().numOrdre, 1);
    EXPECT_EQ(h.entry().devOrig, QStringLiteral("D1"));
    // The header first takes over the estimate's francs, but the choice stays open, and the test
    // changes it before validating.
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

    // The currency changes after the source was loaded, so the conversion has to happen in
    // Valider. The deposit of 1000 francs becomes 1000 / 6.55957 = 152.45, and PvOrig takes the
    // euro price of the estimate.
    h.setValue(HeaderField::CalculEuro, QStringLiteral("O"));
    const std::optional<BodyHandOff> body = h.Valider();
    ASSERT_TRUE(body.has_value()) << qPrintable(messages.texts.join(QLatin1Char('|')));
    EXPECT_DOUBLE_EQ(body->transAcompte, 152.45);
    EXPECT_TRUE(body->calculEuro);
    EXPECT_TRUE(h.exists());
    // The transfer is no longer pending once it is written, and the header now stands for an
    // existing invoice.
    EXPECT_EQ(h.transfertType(), QString());
    // The estimate is released and marked transferred.
    EXPECT_EQ(reserveOnB(49, QStringLiteral("D1")), QString());
    // The check above succeeds by taking the reservation for B, so B has to give it back.
    releaseOnB(49, QStringLiteral("D1"));
    EXPECT_TRUE(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("TransFac")).toBool());

    const auto facture = [&](const char* field) { return column(QStringLiteral("Facture"), code, QString::fromLatin1(field)); };
    EXPECT_EQ(facture("DevOrig").toString(), QStringLiteral("D1"));
    EXPECT_EQ(facture("NumOrdre").toInt(), 1);
    EXPECT_TRUE(facture("CalculEuro").toBool());
    EXPECT_EQ(facture("ModReg").toString(), QStringLiteral("30J"));
    EXPECT_EQ(facture("LettreEntete").toString(), QStringLiteral("Madame,"));
    EXPECT_EQ(facture("Sujet").toString(), QStringLiteral("Réfection toiture"));
    // This is the retention in percent, the one that the schedule test sees held back. It falls
    // due one year from today.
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
    // The one footer row of the estimate, the 5 % discount, is copied with the lines.
    EXPECT_EQ(count(QStringLiteral("FacturePoste"), code), 1);
}

TEST_F(TransferTest, TheInvoiceHasTheEstimatesTotalAndTheDueDatesOfItsTermsAndTheCustomerMovesOnce)
{
    // An estimate in euros whose stored totals are its lines' own.
    document(QStringLiteral("Devis"), QStringLiteral("D2"), {{"ModReg", "30J"}});
    // 10 units at 10 euros make 100 net, and 120 with 20 % VAT. 65.6 is the same unit price in
    // francs, 10 x 6.55957 rounded to the cent.
    line(QStringLiteral("DevisLigne"), QStringLiteral("D2"), 1,
         {{"Type", "F"}, {"Qte", 10.0}, {"Pv", 65.6}, {"PvEuro", 10.0}, {"PvNet", 65.6}, {"PvNetEuro", 10.0}, {"Tva", 2}});
    // The totals must be stored on the estimate before the transfer, since ttc is read from its
    // row and then serves as the total expected on the invoice. The test stops here if it is not
    // 120, because the later figures derive from it.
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
    // The customer starts at 500 and moves by the invoice total: 500 + 120 = 620. Counting the
    // invoice twice would give 740.
    EXPECT_DOUBLE_EQ(column(QStringLiteral("Client"), QStringLiteral("DUPONT"), QStringLiteral("CA")).toDouble(), 620.0);
    // Reads the schedule of the new invoice. 5 % of 120 is 6, which leaves 114 for the single
    // instalment of the terms 30J.
    const auto echeance = [&](const char* field) {
        return value(QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = '%1'").arg(code),
                     QString::fromLatin1(field));
    };
    // The 5 % retention is held back from the schedule.
    EXPECT_DOUBLE_EQ(echeance("MontantEcheance").toDouble(), 114.0);
    EXPECT_EQ(dateOf(echeance("DateEcheance")), QDate::currentDate().addDays(30));
}

TEST_F(TransferTest, WithProgressOnComponentsTheVariantComponentsLoseTheirQuantityAndTheWorkKeepsIt)
{
    EcritParametre(QStringLiteral("Facture"), QStringLiteral("Avancement Composantes"), QStringLiteral("OUI"));
    francEstimate(QStringLiteral("D1"));
    MessageRecorder messages;
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    const QString code = h.entry().code;
    h.InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    ASSERT_TRUE(h.Valider().has_value());
    const auto qte = [&](int numero) {
        return lineValue(QStringLiteral("FactureLigne"), code, numero, QStringLiteral("Qte")).toDouble();
    };
    EXPECT_DOUBLE_EQ(qte(2), 2.0);
    EXPECT_DOUBLE_EQ(qte(3), 0.0);
    EXPECT_DOUBLE_EQ(qte(4), 1.0);
}

TEST_F(TransferTest, TheNextProgressInvoiceFollowsThePreviousOneWithItsTotalsAndFixedAmountsCleared)
{
    // This source carries values that the new invoice must not inherit: a deposit of 100 and
    // TransCompta set. A plain copy of the row would show up in the checks on the next invoice.
    // Its rank is 0, so the ranks expected later are 1 for it and 2 for the new one.
    document(QStringLiteral("Facture"), QStringLiteral("F0002"),
             {{"DevOrig", "D1"}, {"NumOrdre", 0}, {"RG", 5.0}, {"TotalTTC", 600.0}, {"NetAPayer", 500.0},
              {"Acompte", 100.0}, {"TransCompta", true}, {"ModReg", "30J"}, {"DossierEuro", true}});
    // The progress of 40 must come through unchanged, whereas the plain line taken from an
    // estimate starts at 100.
    line(QStringLiteral("FactureLigne"), QStringLiteral("F0002"), 1,
         {{"Type", "F"}, {"Qte", 10.0}, {"PvEuro", 10.0}, {"PvNetEuro", 10.0}, {"Tva", 2}, {"QteOrig", 10.0},
          {"PvOrig", 10.0}, {"Avt", 40.0}, {"Deb", 5.0}});
    // One footer row is a percentage and the other a fixed amount. The 5 % is kept for the next
    // invoice; the fixed 50 is set to 0, but its row and its label stay.
    add(QStringLiteral("FacturePoste"), {{"Code", "F0002"}, {"NumLig", 1}, {"ChoixPC", true}, {"PourCent", 5.0},
                                         {"Montant", 2.0}, {"Libelle", "Remise"}});
    add(QStringLiteral("FacturePoste"), {{"Code", "F0002"}, {"NumLig", 2}, {"ChoixPC", false}, {"Montant", 50.0},
                                         {"Libelle", "Geste"}});

    MessageRecorder messages;
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    const QString code = h.entry().code;
    h.InitTransfert(QStringLiteral("FACCLI"), QStringLiteral("F0002"));
    EXPECT_EQ(h.caption(), QStringLiteral("Facture [Situation intermédiaire]"));
    // An invoice of no rank counts as the first of the chain.
    EXPECT_EQ(h.entry().numOrdre, 2);
    EXPECT_EQ(h.entry().devOrig, QStringLiteral("D1"));
    EXPECT_EQ(h.entry().facPrec, QStringLiteral("F0002"));
    EXPECT_FALSE(reserveOnB(56, QStringLiteral("F0002")).isEmpty());
    const std::optional<BodyHandOff> body = h.Valider();
    ASSERT_TRUE(body.has_value()) << qPrintable(messages.texts.join(QLatin1Char('|')));
    // The source's deposit of 100 is not handed on to the body, unlike the one of an estimate.
    EXPECT_DOUBLE_EQ(body->transAcompte, 0.0);

    const auto previous = [&](const char* f) { return column(QStringLiteral("Facture"), QStringLiteral("F0002"), QString::fromLatin1(f)); };
    // Validation also writes to the previous invoice: its rank 0 becomes 1 and facsuiv receives
    // the new code. With FacPrec on the new invoice, the chain can be followed both ways, and the
    // new one ends it with an empty facsuiv.
    EXPECT_EQ(previous("NumOrdre").toInt(), 1);
    EXPECT_EQ(previous("facsuiv").toString(), code);
    const auto next = [&](const char* f) { return column(QStringLiteral("Facture"), code, QString::fromLatin1(f)); };
    EXPECT_EQ(next("NumOrdre").toInt(), 2);
    EXPECT_EQ(next("FacPrec").toString(), QStringLiteral("F0002"));
    EXPECT_EQ(next("DevOrig").toString(), QStringLiteral("D1"));
    EXPECT_EQ(next("facsuiv").toString(), QString());
    EXPECT_FALSE(next("TransCompta").toBool());
    EXPECT_DOUBLE_EQ(next("Acompte").toDouble(), 0.0);
    EXPECT_EQ(next("ModReg").toString(), QStringLiteral("30J"));
    EXPECT_EQ(dateOf(next("Date")), QDate::currentDate());
    EXPECT_EQ(dateOf(next("DateRG")), QDate::currentDate().addYears(1));
    // The progress goes on from where the previous invoice left it.
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("FactureLigne"), code, 1, QStringLiteral("Avt")).toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("FactureLigne"), code, 1, QStringLiteral("PvOrig")).toDouble(), 10.0);
    const auto poste = [&](int n, const char* f) {
        return value(QStringLiteral("SELECT * FROM FacturePoste WHERE Code = '%1' AND NumLig = %2").arg(code).arg(n),
                     QString::fromLatin1(f));
    };
    EXPECT_DOUBLE_EQ(poste(1, "PourCent").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(poste(2, "Montant").toDouble(), 0.0);
    EXPECT_EQ(poste(2, "Libelle").toString(), QStringLiteral("Geste"));
    // The previous invoice is released.
    EXPECT_EQ(reserveOnB(56, QStringLiteral("F0002")), QString());
    releaseOnB(56, QStringLiteral("F0002"));
}

TEST_F(TransferTest, ASourceGoneOrHeldElsewhereIsRefusedAndNothingStaysPendingOrHeld)
{
    francEstimate(QStringLiteral("D1"));
    // B takes D1 first and keeps it through the whole loop, which makes the third case a source
    // held elsewhere. D9 and F9 are never created, so the first two cases meet a missing source.
    ASSERT_EQ(reserveOnB(49, QStringLiteral("D1")), QString());
    struct Case {
        const char* type;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"DEVCLI", "D9", "Transfert impossible !\nLe devis 'D9' a été supprimé."},
        {"FACCLI", "F9", "Transfert impossible !\nLa facture 'F9' a été supprimée."},
        {"DEVCLI", "D1", "Le devis [D1] est en cours de modification"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The recorder and the header are new for each case, so the single message counted below
        // belongs to this case.
        MessageRecorder messages;
        DocumentHeader h(QStringLiteral("FACCLI"));
        ASSERT_TRUE(h.CodeAGerer(0));
        h.InitTransfert(QString::fromLatin1(c.type), QString::fromLatin1(c.code));
        ASSERT_EQ(messages.texts.size(), 1);
        // Only the beginning is compared, so the message may go on after it. The expected texts
        // contain accents and are read as UTF-8.
        EXPECT_TRUE(messages.texts[0].startsWith(QString::fromUtf8(c.message))) << qPrintable(messages.texts[0]);
        EXPECT_EQ(messages.titles[0], QStringLiteral("Transfert"));
        // After a refusal the header is an ordinary new invoice again: no source type, and the
        // caption for a creation.
        EXPECT_EQ(h.transfertType(), QString());
        EXPECT_EQ(h.caption(), QStringLiteral("Facture [Créer]"));
    }
    // B gives up its own hold and asks again, so the answer depends on what the refused headers
    // left behind.
    releaseOnB(49, QStringLiteral("D1"));
    // The refused header took nothing: B may have the estimate again.
    EXPECT_EQ(reserveOnB(49, QStringLiteral("D1")), QString());
    releaseOnB(49, QStringLiteral("D1"));
}

TEST_F(TransferTest, AnEstimateDeletedBeforeTheValidationMakesTheTransferWriteNothing)
{
    francEstimate(QStringLiteral("D1"));
    const QStringList tables{"Facture", "FactureLigne", "FacturePoste", "Client"};
    MessageRecorder messages;
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    h.InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    // The rows are deleted straight through the base, which the reservation held by the header
    // does not prevent. Valider therefore has to look for the estimate again; what InitTransfert
    // loaded is no proof that it still exists.
    base->Execute(QStringLiteral("DELETE FROM DevisLigne WHERE Code = 'D1'"));
    base->Execute(QStringLiteral("DELETE FROM Devis WHERE Code = 'D1'"));
    // The tables are noted after the deletion and just before the validation, so a difference can
    // only come from Valider.
    QStringList before;
    for (const QString& t : tables)
        before << content(t);

    EXPECT_FALSE(h.Valider().has_value());
    QStringList after;
    for (const QString& t : tables)
        after << content(t);
    EXPECT_EQ(after, before);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Transfert impossible !\nLe devis 'D1' a été supprimé."));
    EXPECT_FALSE(h.exists());
    EXPECT_EQ(h.transfertType(), QString());
    // Neither the code nor the estimate stays held.
    EXPECT_EQ(reserveOnB(56, h.entry().code), QString());
    releaseOnB(56, h.entry().code);
}

TEST_F(TransferTest, ATransferFailingOnItsLinesLeavesTheEstimateTheCustomerAndTheInvoicesAsTheyWere)
{
    francEstimate(QStringLiteral("D1"));
    MessageRecorder messages;
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    const QString code = h.entry().code;
    // A line left behind under the new code: the copy of line 3 collides with it.
    line(QStringLiteral("FactureLigne"), code, 3, {{"Type", "F"}, {"Qte", 1.0}});
    const QStringList tables{"Devis", "Client", "Facture", "FactureLigne", "FacturePoste"};
    QStringList before;
    for (const QString& t : tables)
        before << content(t);

    h.InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    EXPECT_FALSE(h.Valider().has_value());
    QStringList after;
    for (const QString& t : tables)
        after << content(t);
    EXPECT_EQ(after, before);
    // These checks repeat part of the comparison field by field, so a failure names what moved:
    // the mark on the estimate, the customer's 500 or the invoice row.
    EXPECT_FALSE(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("TransFac")).toBool());
    EXPECT_DOUBLE_EQ(column(QStringLiteral("Client"), QStringLiteral("DUPONT"), QStringLiteral("CA")).toDouble(), 500.0);
    EXPECT_TRUE(column(QStringLiteral("Facture"), code, QStringLiteral("Code")).isNull());
    EXPECT_FALSE(h.exists());
}

TEST_F(TransferTest, TheTransferWaitsForAnotherWorkstationsWrite)
{
    francEstimate(QStringLiteral("D1"));
    MessageRecorder messages;
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    const QString code = h.entry().code;
    h.InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    // A second connection to the same base stands for the other workstation. Setting Nom to itself
    // changes no value, but the open transaction keeps a write pending on the customer, whose row
    // the transfer must update too.
    auto other = OuvreBase({dir.filePath(QStringLiteral("Pradel.mdb"))});
    other->BeginTrans();
    other->Execute(QStringLiteral("UPDATE Client SET Nom = Nom WHERE Code = 'DUPONT'"));
    FakeWait clock;
    // Valider keeps this thread busy, so the other write can only end from inside one of its
    // pauses. The first pause at 30000 or later on the fake clock commits it; the test on
    // TransactionLevel stops later pauses from committing again.
    clock.onPause = [&](qint64 now) {
        if (now >= 30000 && other->TransactionLevel() > 0)
            other->CommitTrans();
    };
    ASSERT_TRUE(h.Valider().has_value()) << qPrintable(messages.texts.join(QLatin1Char('|')));
    // At least one pause shows that the transfer really met the pending write and waited, instead
    // of going straight through.
    EXPECT_GT(clock.pauses, 0);
    EXPECT_EQ(column(QStringLiteral("Facture"), code, QStringLiteral("DevOrig")).toString(), QStringLiteral("D1"));
    EXPECT_TRUE(column(QStringLiteral("Devis"), QStringLiteral("D1"), QStringLiteral("TransFac")).toBool());
    // The second connection was opened by this test, so it is closed here and not left to the
    // fixture.
    FermeBase(other);
}

TEST_F(TransferTest, ExtraFieldsOfTheSameNameAndTypeComeFromTheEstimateAndOldCostsAreConverted)
{
    // Adds a field to a table and marks it with the Supplement property. A text field gets a
    // length of 20, the other types 0. The field is fetched again from the base after Append, so
    // the property goes onto the stored field and not onto the local f.
    const auto extra = [&](const char* table, const char* name, int type) {
        dao::TableDef td = base->TableDefs()[QString::fromLatin1(table)];
        dao::Field f = td.CreateField(QString::fromLatin1(name), type, type == dao::dbText ? 20 : 0);
        td.Fields().Append(f);
        dao::Field stored = base->TableDefs()[QString::fromLatin1(table)].Fields()[QString::fromLatin1(name)];
        stored.Properties().Append(stored.CreateProperty(QStringLiteral("Supplement"), dao::dbBoolean, true));
    };
    extra("Devis", "Architecte", dao::dbText);
    extra("Facture", "Architecte", dao::dbText);
    // Surface has the same name in both tables, but it is a number in one and text in the other.
    // It must stay null on the invoice although the estimate holds 120, whereas Architecte agrees
    // in name and type and is copied.
    extra("Devis", "Surface", dao::dbDouble);
    extra("Facture", "Surface", dao::dbText);
    francEstimate(QStringLiteral("D1"));
    // Made when the company kept its accounts in francs.
    base->Execute(QStringLiteral("UPDATE Devis SET Architecte = 'CABINET RIVE', Surface = 120, DossierEuro = False "
                                 "WHERE Code = 'D1'"));

    MessageRecorder messages;
    DocumentHeader h(QStringLiteral("FACCLI"));
    ASSERT_TRUE(h.CodeAGerer(0));
    const QString code = h.entry().code;
    h.InitTransfert(QStringLiteral("DEVCLI"), QStringLiteral("D1"));
    // The invoice is left in francs here, yet the costs are converted, because that depends on
    // DossierEuro of the estimate and not on the currency of the invoice. With False, 50 / 6.55957
    // gives 7.62 and 60 / 6.55957 gives 9.15; the first test, with true, keeps 50.
    ASSERT_TRUE(h.Valider().has_value()) << qPrintable(messages.texts.join(QLatin1Char('|')));
    EXPECT_EQ(column(QStringLiteral("Facture"), code, QStringLiteral("Architecte")).toString(), "CABINET RIVE");
    EXPECT_TRUE(column(QStringLiteral("Facture"), code, QStringLiteral("Surface")).isNull());
    // 50 and 60 francs of cost in euros.
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("FactureLigne"), code, 1, QStringLiteral("Deb")).toDouble(), 7.62);
    EXPECT_DOUBLE_EQ(lineValue(QStringLiteral("FactureLigne"), code, 1, QStringLiteral("Pr")).toDouble(), 9.15);
}
