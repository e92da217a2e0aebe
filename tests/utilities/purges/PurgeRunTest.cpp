/*
 * These tests run the purge of old documents on a small company database and check what goes, what
 * stays and what the report says. A request ticks the kinds to purge and sets a limit date;
 * LancePurges fills a BilanPurge with the number removed per kind, indexed like GenrePurge, and
 * the messages for documents kept. Removal goes through a factory shared by the process, which
 * SetUp installs, some tests replace and TearDown clears. Workstation B, a second task context,
 * plays the other user who holds or asks for a document.
 */
#include "purchasing/batchdocuments/BatchFixture.h"

#include "utilities/purges/PurgeRun.h"
#include "utilities/purges/BatchRemoval.h"

#include "documents/engine/HeaderKinds.h"
#include "platform/dao/WriteFault.h"
#include "platform/runtime/RuntimeError.h"

using utilities::BilanPurge;
using utilities::DemandePurge;
using utilities::GenrePurge;

namespace {

// Before taking out F2, asks from workstation B for F1, taken out just before.
class SeenFromB : public BatchRemoval {
public:
    // The context and the answers are kept by reference, so both must outlive the purge run.
    SeenFromB(dao::Database& db, const QString& type, TaskFileContext& b, QStringList& answers)
        : BatchRemoval(db, type), b_(b), answers_(answers)
    {
    }
    utilities::RetraitDocument remove(const QString& code) override
    {
        // When F2 comes up, F1's rows have been removed but the batch holding both is not
        // committed yet: this is the moment to test F1's reservation.
        if (code == "F2") {
            // As the invoice window reserves it.
            const HeaderKind window = headerKind("FACCLI");
            // B is the current workstation inside this block alone. The removal below must run
            // again as the workstation that purges.
            ScopedTaskContext onB(b_);
            // An empty answer means the reservation was granted, any other text that it was
            // refused.
            answers_ << security::ReserveDocument(window.task, "F1", window.conflicts);
        }
        return BatchRemoval::remove(code);
    }

private:
    TaskFileContext& b_;
    QStringList& answers_;
};

class PurgeRunTest : public BatchTest {
protected:
    PurgeRunTest()
        : BatchTest({"FactureFour", "FactureFourLigne", "Suivi", "SuiviTranche", "SuiviConso", "SuiviConsoPrev",
                     "SuiviConsoHisto", "SuiviConsoInfo", "SuiviConsoLib", "SuiviMo", "SuiviMOHisto"})
    {
    }

    void SetUp() override
    {
        BatchTest::SetUp();
        // The wiring follows the base SetUp, so a test may replace or clear it in its own body.
        installBatchRemoval();
    }
    void TearDown() override
    {
        // The factory is shared by the process, so an empty one is put back to keep it from
        // reaching other tests.
        utilities::installeRetraitDocument({});
        BatchTest::TearDown();
    }

    // The default limit of a purge run in mid-2026: 31/12/2025.
    DemandePurge request(std::initializer_list<GenrePurge> kinds)
    {
        DemandePurge d;
        d.limite = utilities::limiteParDefaut(QDate(2026, 6, 15));
        // Kinds not named stay unticked and are left out of the run.
        for (GenrePurge k : kinds)
            d.genres[static_cast<std::size_t>(k)].coche = true;
        return d;
    }
    // The result refers into the request itself, so assigning to it changes which documents that
    // kind will purge.
    static documents::BatchChoice& choice(DemandePurge& d, GenrePurge k)
    {
        return d.genres[static_cast<std::size_t>(k)].pieces;
    }
    BilanPurge purge(const DemandePurge& d)
    {
        // The status texts are appended to statuses, which is not cleared between two runs of one
        // test.
        return utilities::LancePurges(*base, d, [this](const QString& s) { statuses << s; });
    }
    void dated(const QString& table, const QString& code, const QDate& date, const QString& field = "Date")
    {
        // A date between number signs is read month first: 1 June 2025 is written #06/01/2025#.
        base->Execute(QStringLiteral("UPDATE %1 SET %2 = #%3# WHERE Code = '%4'")
                          .arg(table, field, date.toString("MM/dd/yyyy"), code));
    }
    // Builds a job site with a row in each table that depends on it. Two of these, SuiviConsoInfo
    // and SuiviMOHisto, are reached through a number and not through the job site's code.
    void jobSite(const QString& code, const QDate& updated)
    {
        add("Suivi", {{"Code", code}, {"DateMaj", updated}});
        add("SuiviTranche", {{"CodeSuivi", code}, {"Nom", "Gros oeuvre"}});
        add("SuiviConso", {{"CodeSuivi", code}, {"Tranche", 0}, {"CodeElem", "CIMENT"}});
        add("SuiviConsoPrev", {{"CodeSuivi", code}, {"Tranche", 0}, {"CodeElem", "CIMENT"}});
        add("SuiviConsoLib", {{"CodeSuivi", code}, {"CodeElem", "CIMENT"}});
        add("SuiviConsoInfo", {{"Info", code}});
        // The number is given by the database on insertion, so the highest one belongs to the row
        // just added.
        const int info = value("SELECT MAX(CodeInfo) FROM SuiviConsoInfo").toInt();
        add("SuiviConsoHisto", {{"CodeSuivi", code}, {"CodeElem", "CIMENT"}, {"CodeInfo", info}});
        add("SuiviMo", {{"CodeSuivi", code}, {"CodeSalarie", 1}, {"Date", updated}, {"Tranche", 0}});
        // As above, the highest number is that of the row just added, and it is the sole link from
        // the hours to the job site.
        const int histo = value("SELECT MAX(CodeHisto) FROM SuiviMo").toInt();
        add("SuiviMOHisto", {{"CodeHisto", histo}, {"CodeRub", "HN"}, {"Quantite", 8.0}});
    }
    // An invoice paid in full: the purge may take it.
    void paidInvoice(const QString& code, double ttc, const QVariantMap& more = {})
    {
        // The invoice comes first because it creates the schedule rows that the UPDATE then marks
        // as paid.
        invoice(code, ttc, more);
        base->Execute(QStringLiteral("UPDATE FinancEcheancier SET Ech_MontantRegle = MontantEcheance "
                                     "WHERE NumeroDoc = '%1'").arg(code));
    }
    int rows(const QString& table, const QString& where = "1 = 1")
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where));
    }

    QStringList statuses;
};

TEST_F(PurgeRunTest, TheDefaultLimitIsTheLastDayOfThePreviousYear)
{
    // The first and last days of 2026 give the same limit, so the year alone counts.
    EXPECT_EQ(utilities::limiteParDefaut(QDate(2026, 1, 1)), QDate(2025, 12, 31));
    EXPECT_EQ(utilities::limiteParDefaut(QDate(2026, 12, 31)), QDate(2025, 12, 31));
}

TEST_F(PurgeRunTest, OnlyInvoicedEstimatesAndDocumentsUpToTheLimitGo)
{
    // DevOrig links F1 to D1, which makes D1 an invoiced estimate. D2 has no such link and stays,
    // although it is older.
    paidInvoice("F1", 100, {{"DevOrig", "D1"}});
    paidInvoice("F2", 100);
    // The limit is inclusive: F1, dated on that very day, goes, and F2, one day later, stays.
    dated("Facture", "F1", QDate(2025, 12, 31));
    dated("Facture", "F2", QDate(2026, 1, 1));
    estimate("D1", QDate(2024, 5, 1));
    estimate("D2", QDate(2020, 5, 1)); // never invoiced
    const BilanPurge bilan = purge(request({GenrePurge::Devis, GenrePurge::Factures}));
    // Estimates are purged before invoices, so F1 still exists to show D1 as invoiced when D1's
    // turn comes.
    EXPECT_EQ(statuses, QStringList({"Purge des devis en cours ...", "Purge des factures en cours ..."}));
    EXPECT_EQ(bilan.purges[0], 1);
    EXPECT_EQ(bilan.purges[1], 1);
    EXPECT_TRUE(bilan.restes.isEmpty());
    EXPECT_EQ(rows("Devis"), 1);
    EXPECT_EQ(rows("Devis", "Code = 'D2'"), 1);
    // Counts cannot be negative, so a sum of 0 means both tables are clear of D1.
    EXPECT_EQ(rows("DevisLigne", "Code = 'D1'") + rows("DevisPoste", "Code = 'D1'"), 0);
    EXPECT_EQ(rows("Facture"), 1);
    EXPECT_EQ(rows("Facture", "Code = 'F2'"), 1);
    EXPECT_EQ(rows("FactureLigne", "Code = 'F1'") + rows("FacturePoste", "Code = 'F1'"), 0);
    EXPECT_EQ(rows("FinancEcheancier", "NumeroDoc = 'F1'"), 0);
}

TEST_F(PurgeRunTest, ASelectionPurgesOnlyItsDocumentsUpToTheLimit)
{
    for (const auto& [code, date] : {std::pair{"D1", QDate(2025, 3, 1)}, std::pair{"D2", QDate(2026, 2, 1)},
                                     std::pair{"D3", QDate(2025, 9, 1)}, std::pair{"D4", QDate(2025, 9, 1)}}) {
        estimate(code, date);
        // Each estimate gets an invoice, so the limit date and the selection alone decide what
        // goes.
        invoice(QStringLiteral("F") + code, 10, {{"DevOrig", code}});
    }
    DemandePurge d = request({GenrePurge::Devis});
    choice(d, GenrePurge::Devis).kind = documents::BatchChoice::Selection;
    choice(d, GenrePurge::Devis).selection = {"D3", "D2", "D1"};
    // D1 and D3 go. D2 is selected but dated 2026, and D4 is old enough but not selected, so two
    // estimates remain.
    EXPECT_EQ(purge(d).purges[0], 2);
    EXPECT_EQ(rows("Devis"), 2);
    EXPECT_EQ(rows("Devis", "Code IN ('D2', 'D4')"), 2);

    // One code typed: only that one, and only when due.
    for (const auto& [code, left] : {std::pair{"D2", 2}, std::pair{"D4", 1}}) {
        choice(d, GenrePurge::Devis) = {documents::BatchChoice::One, code, {}};
        purge(d);
        // D2 is past the limit, so the two estimates are still there after the first run. D4 is
        // due, so one is left after the second.
        EXPECT_EQ(rows("Devis"), left) << code;
    }
}

TEST_F(PurgeRunTest, InvoicesOpenElsewhereOrTransferredAreKeptAndReported)
{
    // F1 will be held by workstation B, F2 is marked as transferred, and F3 is paid and free, so
    // F3 alone can go.
    invoice("F1", 100);
    invoice("F2", 100, {{"TransCompta", true}});
    paidInvoice("F3", 100);
    for (const char* code : {"F1", "F2", "F3"})
        dated("Facture", code, QDate(2025, 6, 1));
    {
        ScopedTaskContext onB(b);
        // B does not release the reservation, so it still stands when the purge starts on the
        // first workstation.
        ASSERT_TRUE(security::ReserveDocument(56, "F1").isEmpty());
    }
    const BilanPurge bilan = purge(request({GenrePurge::Factures}));
    EXPECT_EQ(bilan.purges[1], 1);
    EXPECT_EQ(rows("Facture"), 2);
    EXPECT_EQ(rows("Facture", "Code = 'F3'"), 0);
    EXPECT_EQ(rows("FinancEcheancier", "NumeroDoc IN ('F1', 'F2')"), 2);
    // The size is asserted first because at(0) needs an element.
    ASSERT_EQ(bilan.restes.size(), 2);
    EXPECT_TRUE(bilan.restes.at(0).startsWith("i#Impossible de supprimer la facture 'F1'.@"));
    // The end message joins the reasons into one text: the "i#" in front of each is dropped and
    // "@" separates the lines.
    const QString fin = utilities::MessageFinPurge(bilan);
    EXPECT_TRUE(fin.startsWith("i#Purge terminée.@@Pièces conservées :@Impossible de supprimer la facture 'F1'."))
        << fin.toStdString();
    EXPECT_TRUE(fin.contains("@Impossible de supprimer la facture [F2]."));
    EXPECT_TRUE(texts.isEmpty()) << "the purge asks nothing per document";
    // With nothing kept, the heading of the kept documents is left out as well.
    EXPECT_EQ(utilities::MessageFinPurge(BilanPurge{}), "i#Purge terminée.");
    BilanPurge stopped;
    // An interrupted run changes both the prefix and the opening words of the message.
    stopped.interrompue = true;
    EXPECT_TRUE(utilities::MessageFinPurge(stopped).startsWith("!#Purge interrompue"));
}

// The customer owes 1 000,00 (F1, old, unpaid) - 120,00 (A1, an old credit
// note not used) + 1 000,00 (F4, this year) + 400,00 (F5, old, 200,00 of
// 600,00 paid) = 2 280,00. The old invoice and credit note that are settled
// go; what is still owed stays in the schedule, listed in the end message.
TEST_F(PurgeRunTest, WhatIsStillOwedIsKeptAndListedWhatIsSettledGoes)
{
    invoice("F1", 1000);
    invoice("A1", 120, {{"Avoir", true}});
    paidInvoice("F3", 500);
    paidInvoice("A3", 80, {{"Avoir", true}});
    invoice("F4", 1000);
    invoice("F5", 600);
    base->Execute("UPDATE FinancEcheancier SET Ech_MontantRegle = 200 WHERE NumeroDoc = 'F5'");
    for (const char* code : {"F1", "A1", "F3", "A3", "F5"})
        dated("Facture", code, QDate(2025, 6, 1));
    // Credit notes, of type AC, count as negative. A settled row gives 0, so removing it cannot
    // change the sum.
    const auto owed = [this] {
        return value("SELECT SUM(IIf(TypeDoc = 'AC', -1, 1) * (MontantEcheance - Ech_MontantRegle)) "
                     "FROM FinancEcheancier").toDouble();
    };
    EXPECT_NEAR(owed(), 2280, 0.001);

    const BilanPurge bilan = purge(request({GenrePurge::Factures}));
    // The two are F3 and A3: credit notes are stored in Facture and purged along with the
    // invoices.
    EXPECT_EQ(bilan.purges[1], 2);
    EXPECT_EQ(rows("Facture", "Code IN ('F3', 'A3')"), 0);
    EXPECT_EQ(rows("FinancEcheancier", "NumeroDoc IN ('F3', 'A3')"), 0);
    EXPECT_EQ(rows("Facture", "Code IN ('F1', 'A1', 'F4', 'F5')"), 4);
    EXPECT_EQ(rows("FactureLigne", "Code IN ('F1', 'A1', 'F5')"), 3);
    EXPECT_NEAR(owed(), 2280, 0.001);
    // F4 is dated past the limit, so it is not a candidate and gets no message. The three others
    // come in the order of their codes, each with a reason that fits its kind.
    EXPECT_EQ(bilan.restes,
              QStringList({"i#Impossible de supprimer l'avoir 'A1'.@Cet avoir n'a pas été entièrement utilisé.",
                           "i#Impossible de supprimer la facture 'F1'.@Une ou plusieurs échéances de cette facture"
                           "@restent à régler.",
                           "i#Impossible de supprimer la facture 'F5'.@Une ou plusieurs échéances de cette facture"
                           "@restent à régler."}));
    EXPECT_TRUE(utilities::MessageFinPurge(bilan).contains("@Impossible de supprimer l'avoir 'A1'."));
}

TEST_F(PurgeRunTest, SupplierDocumentsGoWithTheirLinesAndDestinations)
{
    // The same two codes serve for orders and for supplier invoices. C1 falls before the limit and
    // C2 after it, so one of each must go.
    for (const auto& [code, date] : {std::pair{"C1", QDate(2025, 3, 1)}, std::pair{"C2", QDate(2026, 3, 1)}}) {
        add("CmdFou", {{"Code", code}, {"DateCmd", date}, {"CodeFou", "POINTP"}});
        add("CmdFouLigne", {{"Code", code}, {"NumLig", 1}, {"ID", 1}, {"CodeElem", "CIMENT"}, {"Qte", 5.0}});
        add("CmdFouSuiv", {{"Code", code}, {"ID", 1}, {"CodeSuivi", "CHANT1"}, {"Qte", 5.0}});
        add("FactureFour", {{"Code", code}, {"Date", date}, {"CodeFou", "POINTP"}});
        add("FactureFourLigne", {{"Code", code}, {"NumLig", 1}, {"CodeElem", "CIMENT"}});
    }
    const BilanPurge bilan = purge(request({GenrePurge::CommandesFournisseur, GenrePurge::FacturesFournisseur}));
    EXPECT_EQ(bilan.purges[2], 1);
    EXPECT_EQ(bilan.purges[3], 1);
    for (const char* table : {"CmdFou", "CmdFouLigne", "CmdFouSuiv", "FactureFour", "FactureFourLigne"}) {
        EXPECT_EQ(rows(table, "Code = 'C1'"), 0) << table;
        EXPECT_EQ(rows(table, "Code = 'C2'"), 1) << table;
    }
}

// A purge removes old documents, not what they did: the customer's turnover
// and balance, and the stock an order delivered, stay as they were.
TEST_F(PurgeRunTest, PurgedDocumentsLeaveTurnoverBalanceAndStockAsTheyWere)
{
    paidInvoice("F1", 100);
    dated("Facture", "F1", QDate(2025, 6, 1));
    add("CmdFou", {{"Code", "C1"}, {"DateCmd", QDate(2025, 3, 1)}, {"CodeFou", "POINTP"}});
    add("CmdFouLigne", {{"Code", "C1"}, {"NumLig", 1}, {"ID", 1}, {"CodeElem", "CIMENT"}, {"Qte", 5.0}});
    add("ElementStock", {{"CodeElem", "CIMENT"}, {"QttAppro", 5.0}, {"PAMP", 8.0}});
    add("ElementMvtStock", {{"TypeMvt", "E"}, {"Provenance", "C"}, {"CodeElem", "CIMENT"}, {"Quantite", 5.0},
                            {"PA", 8.0}, {"Date", QDate(2025, 3, 1)}, {"Info", "Commande Fournisseur [C1]"}});
    const BilanPurge bilan = purge(request({GenrePurge::Factures, GenrePurge::CommandesFournisseur}));
    EXPECT_EQ(bilan.purges[1], 1);
    EXPECT_EQ(bilan.purges[2], 1);
    // A removal that took F1's 100 back out of the turnover would leave 900 here.
    EXPECT_DOUBLE_EQ(value("SELECT CA FROM Client WHERE Code = 'DUPONT'").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(value("SELECT Solde FROM Client WHERE Code = 'DUPONT'").toDouble(), 1000);
    // Undoing the order's delivery would take 5 from the quantity and leave 0.
    EXPECT_DOUBLE_EQ(value("SELECT QttAppro FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 5);
    EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 8);
    EXPECT_EQ(rows("ElementMvtStock"), 1) << "movements go with their own purge";
}

// A write failing in the middle of an invoice undoes its batch: the invoice
// is whole again, those before it in the batch are back, and none of them
// stays reserved.
TEST_F(PurgeRunTest, AWriteFailingInsideABatchLeavesItsInvoicesWholeAndFree)
{
    for (const char* code : {"F1", "F2", "F3"}) {
        paidInvoice(code, 100);
        dated("Facture", code, QDate(2025, 6, 1));
    }
    {
        // F1's schedule, lines, footer and header, then F2's schedule and
        // lines: its footer fails.
        const dao::faults::WriteFault fault(7, base->Name());
        // F1 takes four writes and F2 two before the seventh fails. The error must reach the
        // caller and not be turned into a kept document.
        EXPECT_THROW(purge(request({GenrePurge::Factures})), runtime::RuntimeError);
        // The count stays at 7, so the purge tries no further write once one has failed.
        EXPECT_EQ(fault.writesSeen(), 7);
    }
    // F1 had been removed completely before the failure, so finding three rows proves that the
    // whole batch was undone, not just F2.
    for (const char* table : {"Facture", "FactureLigne", "FacturePoste"})
        EXPECT_EQ(rows(table), 3) << table;
    EXPECT_EQ(rows("FinancEcheancier"), 3);
    ScopedTaskContext onB(b);
    for (const char* code : {"F1", "F2", "F3"}) {
        // The reservations are asked for from B, because the first workstation's own could not
        // show whether it had let them go.
        EXPECT_TRUE(security::ReserveDocument(56, code).isEmpty()) << code;
        security::SupprimeTravail(56, code);
    }
}

// Reservations are held until the batch is on disk, and no longer.
TEST_F(PurgeRunTest, PurgedDocumentsStayReservedUntilTheirBatchIsCommitted)
{
    QStringList seenFromB;
    // Replaces the wiring of SetUp. The factory refers to a local list, so the purge must run
    // inside this test.
    utilities::installeRetraitDocument([this, &seenFromB](dao::Database& db, const QString& type) {
        return std::make_unique<SeenFromB>(db, type, b, seenFromB);
    });
    for (const char* code : {"F1", "F2"}) {
        paidInvoice(code, 100);
        dated("Facture", code, QDate(2025, 6, 1));
    }
    EXPECT_EQ(purge(request({GenrePurge::Factures})).purges[1], 2);
    // One answer is expected, as the question is asked when F2 is handed over and at no other
    // time.
    ASSERT_EQ(seenFromB.size(), 1);
    EXPECT_FALSE(seenFromB.at(0).isEmpty()) << "F1 was free before its batch was committed";
    const HeaderKind window = headerKind("FACCLI");
    ScopedTaskContext onB(b);
    // The same request that was refused during the run is granted now, so the reservation ended
    // with the commit.
    EXPECT_TRUE(security::ReserveDocument(window.task, "F1", window.conflicts).isEmpty());
    security::SupprimeTravail(window.task, "F1");
}

TEST_F(PurgeRunTest, ASupplierInvoiceOpenElsewhereIsKeptAndReported)
{
    for (const char* code : {"A1", "A2"})
        add("FactureFour", {{"Code", code}, {"Date", QDate(2025, 3, 1)}, {"CodeFou", "POINTP"}});
    {
        ScopedTaskContext onB(b);
        ASSERT_TRUE(security::ReserveDocument(73, "A1").isEmpty());
    }
    const BilanPurge bilan = purge(request({GenrePurge::FacturesFournisseur}));
    // A1 being held elsewhere does not stop the run: A2 is still purged.
    EXPECT_EQ(bilan.purges[3], 1);
    EXPECT_EQ(rows("FactureFour", "Code = 'A1'"), 1);
    EXPECT_EQ(rows("FactureFour", "Code = 'A2'"), 0);
    ASSERT_EQ(bilan.restes.size(), 1);
    EXPECT_TRUE(bilan.restes.at(0).startsWith("i#Impossible de supprimer la facture fournisseur 'A1'.@"));
    // Released after the run: the window may take it again.
    EXPECT_TRUE(security::ReserveDocument(73, "A2").isEmpty());
    security::SupprimeTravail(73, "A2");
}

TEST_F(PurgeRunTest, AJobSiteGoesWithEveryRowThatHangsOnIt)
{
    jobSite("OLD", QDate(2025, 4, 1));
    jobSite("NEW", QDate(2026, 4, 1));
    EXPECT_EQ(purge(request({GenrePurge::Suivis})).purges[4], 1);
    // These tables carry the job site's code, so a direct count shows what went and what stayed.
    for (const char* table : {"SuiviTranche", "SuiviConso", "SuiviConsoPrev", "SuiviConsoLib", "SuiviConsoHisto",
                              "SuiviMo"}) {
        EXPECT_EQ(rows(table, "CodeSuivi = 'OLD'"), 0) << table;
        EXPECT_EQ(rows(table, "CodeSuivi = 'NEW'"), 1) << table;
    }
    EXPECT_EQ(rows("Suivi"), 1);
    // SuiviConsoInfo has no job site code. The total shows that one row went, and the Info text,
    // set to the code by jobSite, shows that NEW's row stayed.
    EXPECT_EQ(rows("SuiviConsoInfo"), 1);
    EXPECT_EQ(rows("SuiviConsoInfo", "Info = 'NEW'"), 1);
    // These rows are tied to SuiviMo by CodeHisto alone, so the total is what is checked: two were
    // added and one remains.
    EXPECT_EQ(rows("SuiviMOHisto"), 1);
}

TEST_F(PurgeRunTest, StockMovementsUpToTheLimitGoWhateverTheChoices)
{
    // The limit is 31/12/2025 inclusive, so the first two movements go and the one of 1 January
    // 2026 stays.
    for (const QDate& date : {QDate(2024, 1, 1), QDate(2025, 12, 31), QDate(2026, 1, 1)})
        add("ElementMvtStock", {{"TypeMvt", "E"}, {"CodeElem", "CIMENT"}, {"Date", date}, {"Quantite", 1.0}});
    DemandePurge d = request({GenrePurge::MouvementsStock});
    // No movement matches this single code. Two are removed all the same, so the choice of
    // documents has no effect on this kind.
    choice(d, GenrePurge::MouvementsStock) = {documents::BatchChoice::One, "X", {}};
    EXPECT_EQ(purge(d).purges[5], 2);
    EXPECT_EQ(rows("ElementMvtStock"), 1);
}

TEST_F(PurgeRunTest, WithoutTheBatchDeletionNoInvoiceGoes)
{
    invoice("F1", 100);
    base->Execute("UPDATE Facture SET [Date] = #06/01/2025#");
    // Undoes the wiring of SetUp, so the run finds no way to remove an invoice.
    utilities::installeRetraitDocument({});
    const BilanPurge bilan = purge(request({GenrePurge::Factures, GenrePurge::MouvementsStock}));
    // F1 is unpaid and could be kept for that reason alone. This flag is what shows that the run
    // stopped for want of a removal.
    EXPECT_TRUE(bilan.interrompue);
    EXPECT_EQ(rows("Facture"), 1);
}

TEST_F(PurgeRunTest, EmptyMainTablesAreTheKindsWithNothingToPurge)
{
    // The result has one flag per kind, in the same order as the purge counts, and true means
    // there is nothing to purge.
    auto vides = utilities::genresVides(*base);
    EXPECT_TRUE(std::all_of(vides.begin(), vides.end(), [](bool v) { return v; }));
    invoice("F1", 10);
    // The flags are a picture taken at the call, so they are asked for again after the insertion.
    // Adding an invoice must change index 1 and leave the others true.
    vides = utilities::genresVides(*base);
    EXPECT_FALSE(vides[1]);
    EXPECT_TRUE(vides[0] && vides[2] && vides[3] && vides[4] && vides[5]);
}

} // namespace
