/*
 * Checks the engine functions that create, move, guard, rewrite and delete the due dates of a
 * document. The customer tests write an invoice or credit note header, and often its schedule
 * rows, straight into the company database, call one function, then read Facture and
 * FinancEcheancier back. Where a dialog is expected, a responder or recorder answers it and must
 * stay alive during the call. Schedule rows carry the type FC for an invoice, AC for a credit note
 * and FF for the supplier document. One test makes the writes fail one after the other to show
 * that a half-done change leaves no trace.
 */
#include "AmountTolerance.h"
#include "CompanyFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/FinanceSchedules.h"
#include "platform/dao/WriteFault.h"
#include "support/MessageRecorder.h"

#include <functional>

namespace {

using docenginetest::cent;

// One schedule row as a test spells it out. Rows are filled by position, so the order of these
// fields is part of each initialiser: in {500, date, false, false, 200, 0} the 200 is the amount
// already paid. Fields left off the end keep their defaults, which describe an unpaid, unlinked
// row that follows the terms.
struct Stored {
    double montant;
    QDate date;
    // A row marked this way keeps its date when the invoice date moves.
    bool manual = false;
    // Written to FlRG; the row is then moved to one year after the new invoice date instead of
    // following a terms line.
    bool retention = false;
    // Amount already paid; 200 out of 500 is enough for the guard to refuse a change, so a part
    // payment counts.
    double regle = 0;
    // Any link other than 0 makes the guard refuse, unless the document's net amount is 0.
    long lien = 0;
};

} // namespace

// Adds one set of payment terms to the company, with helpers that write and read rows directly,
// without passing through the engine functions under test.
class DueDatesTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the terms lines below are added to the company it
        // prepares.
        CompanyFixture::SetUp();
        // Terms 3070 are 30 % in cash on the document's date, then 70 % at 30 days carried to the
        // end of the month. From 15/01/2025 they give 15/01, and 14/02 carried to 28/02.
        addTermsLine(QStringLiteral("3070"), 1, 30, QStringLiteral("C"), 0, 0, QStringLiteral("C"), false);
        addTermsLine(QStringLiteral("3070"), 2, 70, QStringLiteral("F"), 30, 0, QStringLiteral("L"), true);
    }

    // Writes a header dated 15/01/2025 on terms 3070, with no schedule. rg is a percentage, not an
    // amount, and the retention date is set one year after the invoice even when rg is 0.
    void invoice(const QString& code, bool avoir, double netAPayer, double totalTTC, double rg = 0)
    {
        addHeader(QStringLiteral("Facture"), code,
                  {{QStringLiteral("Date"), date(2025, 1, 15)}, {QStringLiteral("CodeClient"), QStringLiteral("DUPONT")},
                   {QStringLiteral("ModReg"), QStringLiteral("3070")}, {QStringLiteral("Avoir"), avoir},
                   {QStringLiteral("NetAPayer"), netAPayer}, {QStringLiteral("TotalTTC"), totalTTC},
                   {QStringLiteral("RG"), rg}, {QStringLiteral("DateRG"), date(2026, 1, 15)}});
    }

    // Writes schedule rows exactly as given, which lets a test start from states the terms would
    // not produce, such as a paid, linked or hand-fixed row.
    void stored(const QString& type, const QString& code, const std::vector<Stored>& lignes)
    {
        auto rs = db->OpenRecordset(QStringLiteral("FinancEcheancier"), dao::dbOpenTable);
        int n = 0;
        for (const Stored& s : lignes) {
            rs->AddNew();
            rs->Fields(QStringLiteral("TypeDoc")).SetValue(type);
            rs->Fields(QStringLiteral("NumeroDoc")).SetValue(code);
            rs->Fields(QStringLiteral("NLigne")).SetValue(++n);
            rs->Fields(QStringLiteral("MontantEcheance")).SetValue(s.montant);
            // Stored as a date and time at midnight; dateOf drops the time again before comparing.
            rs->Fields(QStringLiteral("DateEcheance")).SetValue(QDateTime(s.date, QTime(0, 0)));
            rs->Fields(QStringLiteral("EcheanceManuelle")).SetValue(s.manual);
            rs->Fields(QStringLiteral("FlRG")).SetValue(s.retention);
            rs->Fields(QStringLiteral("Ech_MontantRegle")).SetValue(s.regle);
            rs->Fields(QStringLiteral("Ech_Lien")).SetValue(static_cast<int>(s.lien));
            rs->Update();
        }
    }

    // Finds a row by document number and line only, not by type. An invoice and a credit note in
    // the same test therefore need different codes, as with F1 and A1.
    QDate dateOf(const QString& code, int ligne)
    {
        return value(QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = '%1' AND NLigne = %2")
                         .arg(code)
                         .arg(ligne),
                     QStringLiteral("DateEcheance"))
            .toDate();
    }
    // Counts by walking the recordset to its end; a document without a schedule gives 0. Like
    // dateOf it ignores the type of document.
    int count(const QString& code)
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = '%1'").arg(code),
                                    dao::dbOpenSnapshot);
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext())
            ++n;
        return n;
    }
};

TEST_F(DueDatesTest, NewInvoiceFollowsItsTermsAndAddsTheRetention)
{
    // 5 % retention on 1200.00 including VAT, no deposit.
    invoice(QStringLiteral("F1"), false, 1200, 1200, 5);
    auto h = header(QStringLiteral("Facture"), QStringLiteral("F1"));
    // The last argument is the deposit, 0 here. The retention is 5 % of 1200, so 60; the terms
    // share the remaining 1140 as 342 (30 %) and 798 (70 %), and the 60 becomes a third row.
    ASSERT_TRUE(GenereEcheances(*db, QStringLiteral("C"), *h, 0));
    ASSERT_EQ(count(QStringLiteral("F1")), 3);
    // No document number in the filter: this works only because F1 is the one document in the
    // table.
    const QString sql = QStringLiteral("SELECT * FROM FinancEcheancier WHERE NLigne = %1");
    EXPECT_NEAR(amount(sql.arg(1), QStringLiteral("MontantEcheance")), 342, cent);
    EXPECT_NEAR(amount(sql.arg(2), QStringLiteral("MontantEcheance")), 798, cent);
    EXPECT_EQ(dateOf(QStringLiteral("F1"), 2), QDate(2025, 2, 28));
    EXPECT_NEAR(amount(sql.arg(3), QStringLiteral("MontantEcheance")), 60, cent);
    // The retention row takes its date from DateRG in the header, not from a terms line.
    EXPECT_EQ(dateOf(QStringLiteral("F1"), 3), QDate(2026, 1, 15));
    EXPECT_EQ(value(sql.arg(1), QStringLiteral("TypeDoc")).toString(), QStringLiteral("FC"));
}

// Runs the guard on one document per case. The rows are alike except for the paid amount, the
// link, the net amount and the credit note flag, which shows what each reason depends on.
TEST_F(DueDatesTest, GuardRefusesWithEachReason)
{
    struct DueCase {
        const char* code;
        bool avoir;
        double net;
        Stored echeance;
        bool modifiable;
        const char* message;
    } cas[] = {
        {"PAYEE", false, 500, {500, QDate(2025, 2, 1), false, false, 200, 0}, false,
         "Cette facture ne peut pas être modifiée (règlement perçu)"},
        {"AVOIRP", true, 120, {120, QDate(2025, 2, 1), false, false, 0, 7}, false,
         "Cette facture ne peut pas être modifiée (pointage effectué)"},
        {"MODIF", false, 500, {500, QDate(2025, 2, 1), false, false, 0, 3}, false,
         "Cette facture ne peut pas être modifiée (échéances modifiées)"},
        {"SOLDEE", false, 0, {0, QDate(2025, 2, 1), false, false, 0, 3}, true, ""},
        {"LIBRE", false, 500, {500, QDate(2025, 2, 1)}, true, ""},
    };
    for (const DueCase& c : cas) {
        const QString code = QString::fromLatin1(c.code);
        invoice(code, c.avoir, c.net, c.net);
        stored(c.avoir ? QStringLiteral("AC") : QStringLiteral("FC"), code, {c.echeance});
        auto h = header(QStringLiteral("Facture"), code);
        // Starts with a leftover text, so the allowed cases also prove that the guard empties the
        // message instead of leaving it alone.
        QString message = QStringLiteral("old");
        EXPECT_EQ(VerifieFactureModifiable(*db, QStringLiteral("C"), *h, message), c.modifiable) << c.code;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.code;
    }
}

// Gives the five rows a different reason each to move or to stay, then changes the invoice date
// from 15/01/2025 to 20/03/2025.
TEST_F(DueDatesTest, NewDateMovesRuledDatesKeepsManualOnesAndTheRetentionYear)
{
    invoice(QStringLiteral("F1"), false, 1200, 1200, 5);
    stored(QStringLiteral("FC"), QStringLiteral("F1"),
           {{342, QDate(2025, 1, 15)},
            {798, QDate(2025, 2, 28)},
            {0, QDate(2025, 1, 20), true},
            {0, QDate(2025, 1, 10)},
            {60, QDate(2026, 1, 15), false, true}});
    QStringList shown;
    // Answers 1, the agreement, to each dialog and keeps its text, so the number of dialogs can be
    // checked afterwards.
    modal::ScopedResponder<messages::MessageRequest> responder([&](const messages::MessageRequest& r) {
        shown << r.text();
        return 1;
    });
    auto h = header(QStringLiteral("Facture"), QStringLiteral("F1"));
    ASSERT_TRUE(MajReglementAvoir(*db, QStringLiteral("C"), *h, QDate(2025, 3, 20),
                                  QStringLiteral("?#Confirmez-vous la mise à jour des dates@d'échéances de cette facture ?")));
    EXPECT_EQ(dateOf(QStringLiteral("F1"), 1), QDate(2025, 3, 20));  // cash
    // 20/03 plus 30 days is 19/04, carried to the end of that month.
    EXPECT_EQ(dateOf(QStringLiteral("F1"), 2), QDate(2025, 4, 30));  // 30 days end of month
    EXPECT_EQ(dateOf(QStringLiteral("F1"), 3), QDate(2025, 1, 20));  // fixed by hand
    // The row was due on 10/01, before the new invoice date, and is brought up to that date.
    EXPECT_EQ(dateOf(QStringLiteral("F1"), 4), QDate(2025, 3, 20));  // no terms line 4, was earlier
    EXPECT_EQ(dateOf(QStringLiteral("F1"), 5), QDate(2026, 3, 20));  // retention: one year on
    EXPECT_EQ(value(QStringLiteral("SELECT * FROM Facture"), QStringLiteral("Date")).toDate(), QDate(2025, 3, 20));
    EXPECT_EQ(value(QStringLiteral("SELECT * FROM Facture"), QStringLiteral("DateRG")).toDate(), QDate(2026, 3, 20));
    // Exactly two dialogs: the question before the change and the notice after it.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("L'échéancier de cette facture a été mis à jour."));
}

// Without a schedule there is no due date to move, but the retention is
// still released one year after the new date.
TEST_F(DueDatesTest, AnInvoiceWithoutAScheduleStillMovesItsRetentionDate)
{
    invoice(QStringLiteral("F1"), false, 1200, 1200, 5);
    // The second invoice also has a net amount of 0, so the retention date must move even when
    // nothing is left to pay.
    invoice(QStringLiteral("F2"), false, 0, 0, 5);
    QStringList shown;
    modal::ScopedResponder<messages::MessageRequest> responder([&](const messages::MessageRequest& r) {
        shown << r.text();
        return 1;
    });
    for (const QString& code : {QStringLiteral("F1"), QStringLiteral("F2")}) {
        auto h = header(QStringLiteral("Facture"), code);
        // The schedule table is empty here, yet the call must still succeed and write the new date
        // into the header.
        ASSERT_TRUE(MajReglementAvoir(*db, QStringLiteral("C"), *h, QDate(2031, 3, 15), QStringLiteral("?#Question")));
        EXPECT_EQ(value(QStringLiteral("SELECT * FROM Facture WHERE Code = '%1'").arg(code), QStringLiteral("DateRG")).toDate(),
                  QDate(2032, 3, 15))
            << qPrintable(code);
    }
}

TEST_F(DueDatesTest, RefusedQuestionChangesNothing)
{
    invoice(QStringLiteral("A1"), true, 120, 120);
    stored(QStringLiteral("AC"), QStringLiteral("A1"), {{120, QDate(2025, 1, 15)}});
    QStringList shown;
    modal::ScopedResponder<messages::MessageRequest> responder([&](const messages::MessageRequest& r) {
        shown << r.text();
        // The second answer refuses the change.
        return 2;
    });
    auto h = header(QStringLiteral("Facture"), QStringLiteral("A1"));
    // For a credit note the engine asks its own question: the text passed in is not the one shown,
    // as the check on the opening words proves.
    EXPECT_FALSE(MajReglementAvoir(*db, QStringLiteral("C"), *h, QDate(2025, 5, 1), QStringLiteral("ignored")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Confirmez-vous la mise à jour de la")));
    EXPECT_EQ(dateOf(QStringLiteral("A1"), 1), QDate(2025, 1, 15));
}

TEST_F(DueDatesTest, DeletingRemovesDueDatesUnlessOneWasPaid)
{
    invoice(QStringLiteral("F1"), false, 500, 500);
    invoice(QStringLiteral("F2"), false, 500, 500);
    invoice(QStringLiteral("A1"), true, 120, 120);
    stored(QStringLiteral("FC"), QStringLiteral("F1"), {{250, QDate(2025, 2, 1)}, {250, QDate(2025, 3, 1)}});
    // Only the first of the two rows is paid, and that is enough to keep both.
    stored(QStringLiteral("FC"), QStringLiteral("F2"), {{250, QDate(2025, 2, 1), false, false, 250}, {250, QDate(2025, 3, 1)}});
    stored(QStringLiteral("AC"), QStringLiteral("A1"), {{120, QDate(2025, 2, 1)}});

    EXPECT_TRUE(SupprimeReglementsFacture(*db, QStringLiteral("C"), QStringLiteral("F1")));
    EXPECT_EQ(count(QStringLiteral("F1")), 0);
    // The refusal is for the schedule as a whole: the unpaid row of 01/03 stays too, so the count
    // is still 2.
    EXPECT_FALSE(SupprimeReglementsFacture(*db, QStringLiteral("C"), QStringLiteral("F2")));
    EXPECT_EQ(count(QStringLiteral("F2")), 2);
    EXPECT_TRUE(SupprimeReglementsFacture(*db, QStringLiteral("C"), QStringLiteral("A1")));
    EXPECT_EQ(count(QStringLiteral("A1")), 0);
    // A code with no invoice and no due dates is reported as a failure, not as a deletion with
    // nothing to do.
    EXPECT_FALSE(SupprimeReglementsFacture(*db, QStringLiteral("C"), QStringLiteral("NONE")));
}

// Runs each operation again and again, failing its first write, then its second and so on, until a
// run has no write left to fail. After each failed run both tables must be as before and no
// transaction may stay open.
TEST_F(DueDatesTest, AWriteFailingAnywhereLeavesTheInvoiceAndItsScheduleAsTheyWere)
{
    invoice(QStringLiteral("F1"), false, 1200, 1200, 5);
    stored(QStringLiteral("FC"), QStringLiteral("F1"), {{600, QDate(2025, 1, 15)}, {600, QDate(2025, 2, 28)}});
    struct Case {
        const char* name;
        std::function<void()> run;
        // A lower limit, so that an operation which stops writing something does not pass by
        // having too few writes to test.
        int writes; // at least
    };
    const Case cases[] = {
        {"new schedule",
         [&] {
             auto h = header(QStringLiteral("Facture"), QStringLiteral("F1"));
             GenereEcheances(*db, QStringLiteral("C"), *h, 1200);
         },
         2},
        {"new date",
         [&] {
             auto h = header(QStringLiteral("Facture"), QStringLiteral("F1"));
             MajReglementAvoir(*db, QStringLiteral("C"), *h, QDate(2025, 3, 20),
                               QStringLiteral("?#Confirmez-vous la mise à jour des dates@d'échéances de cette facture ?"));
         },
         2},
        // The whole schedule goes in one statement.
        {"deletion", [&] { SupprimeReglementsFacture(*db, QStringLiteral("C"), QStringLiteral("F1")); }, 1},
    };
    for (const Case& c : cases) {
        // Taken again for each case, because the last run of the case before went through and
        // changed the data.
        const QString before = content({QStringLiteral("Facture"), QStringLiteral("FinancEcheancier")});
        int failing = 1;
        // No upper bound is needed: the loop ends once the operation makes fewer writes than the
        // number chosen to fail. With two writes, runs 1 and 2 fail and run 3 goes through.
        for (;; ++failing) {
            // Created anew for each run, before the operation, since the engine may show a
            // question or an error that needs an answer.
            MessageRecorder recorder;
            dao::faults::WriteFault fault(failing, db->Name());
            try {
                c.run();
            } catch (const runtime::RuntimeError&) {
                // Thrown by the deletion; the others report it themselves.
            }
            if (fault.writesSeen() < failing)
                break;   // ran through: no write left to fail
            EXPECT_EQ(content({QStringLiteral("Facture"), QStringLiteral("FinancEcheancier")}), before) << c.name << ", write " << failing;
            EXPECT_EQ(db->TransactionLevel(), 0) << c.name;
        }
        // After n writes the loop stops at n + 1, hence "greater than": two writes stop it at 3.
        EXPECT_GT(failing, c.writes) << c.name;
        // Without this check, an operation that gave up before its first write would pass the test
        // above.
        EXPECT_NE(content({QStringLiteral("Facture"), QStringLiteral("FinancEcheancier")}), before) << c.name << ": the run without a fault wrote nothing";
    }
}

// Writes a supplier schedule, reads it back, then writes a shorter one over it. The third argument
// chooses the direction: 3 writes the list to the table, 2 reads the table into the list.
TEST_F(DueDatesTest, ASupplierScheduleIsWrittenRowForRowAndReplacedWhole)
{
    FinancialDocument d;
    d.TypeDoc = QStringLiteral("FF");
    d.NumeroDoc = QStringLiteral("F1");
    d.CodeTiers = QStringLiteral("LEROY");
    d.Devise = QStringLiteral("E");
    d.DateDocument = QDate(2025, 1, 15);
    DueDates trois(3);
    // The amounts do not quite follow the percentages: 30 % of the 1000 total is 300, but the
    // second row holds 300.5. Reading 300.5 back shows that amounts are kept as given, not worked
    // out again.
    const double montants[] = {300, 300.5, 399.5};
    for (int i = 0; i < 3; ++i) {
        // Gives 10/02, 10/03 and 10/04, with 30, 30 and 40 %.
        trois[i].DateEcheance = QDate(2025, 2 + i, 10);
        trois[i].Pourcentage = i == 2 ? 40 : 30;
        trois[i].Montant = montants[i];
        trois[i].ModeP = QStringLiteral("L");
    }
    trois[1].Manuelle = true;
    // Set to true beforehand, so the check after the call proves that the write itself put it to
    // false.
    bool cree = true;
    ASSERT_TRUE(EcritEcheances(*db, 3, d, trois, cree));
    EXPECT_FALSE(cree);

    // Starts empty; the read must size it to the three stored rows.
    DueDates relues;
    ASSERT_TRUE(EcritEcheances(*db, 2, d, relues, cree));
    ASSERT_EQ(relues.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(relues[i].DateEcheance, trois[i].DateEcheance) << i;
        EXPECT_NEAR(relues[i].Montant, montants[i], cent) << i;
        EXPECT_EQ(relues[i].Pourcentage, trois[i].Pourcentage) << i;
        EXPECT_EQ(relues[i].ModeP, QStringLiteral("L")) << i;
        EXPECT_EQ(relues[i].Manuelle, i == 1) << i;
    }

    DueDates deux = trois.mid(0, 2);
    ASSERT_TRUE(EcritEcheances(*db, 3, d, deux, cree));
    // Two rows after writing two over three: the old third line is removed, not left behind.
    EXPECT_EQ(count(QStringLiteral("F1")), 2);
    // relues still holds three rows from the first read, so a size of 2 shows that a read replaces
    // the list and does not add to it.
    ASSERT_TRUE(EcritEcheances(*db, 2, d, relues, cree));
    EXPECT_EQ(relues.size(), 2);
}

// Splits 100.01 over three terms lines for an invoice, and checks that the credit note on the same
// terms gets a single row for the full amount.
TEST_F(DueDatesTest, AnInvoiceGetsOneDueDatePerTermsLineAndACreditNoteOne)
{
    addTermsLine(QStringLiteral("TRIO"), 1, 30, QStringLiteral("C"), 0, 0, QStringLiteral("C"), false);
    addTermsLine(QStringLiteral("TRIO"), 2, 30, QStringLiteral("N"), 30, 0, QStringLiteral("C"), false);
    addTermsLine(QStringLiteral("TRIO"), 3, 40, QStringLiteral("F"), 60, 0, QStringLiteral("L"), true);
    for (const bool avoir : {false, true}) {
        const QString code = avoir ? QStringLiteral("A1") : QStringLiteral("F1");
        addHeader(QStringLiteral("Facture"), code,
                  {{QStringLiteral("Date"), date(2025, 1, 15)}, {QStringLiteral("CodeClient"), QStringLiteral("DUPONT")},
                   {QStringLiteral("ModReg"), QStringLiteral("TRIO")}, {QStringLiteral("Avoir"), avoir},
                   {QStringLiteral("NetAPayer"), 100.01}, {QStringLiteral("TotalTTC"), 100.01}});
        auto h = header(QStringLiteral("Facture"), code);
        ASSERT_TRUE(GenereEcheances(*db, QStringLiteral("C"), *h, 0)) << avoir;
    }
    const QString sql = QStringLiteral("SELECT * FROM FinancEcheancier WHERE TypeDoc = '%1' AND NumeroDoc = '%2' AND NLigne = %3");
    ASSERT_EQ(count(QStringLiteral("F1")), 3);
    // Rounded to the cent, the shares of 100.01 are 30.00, 30.00 and 40.00, which is one cent
    // short. The first due date carries that cent, so the rows add up to the document's total.
    const double attendus[] = {30.01, 30.00, 40.00};
    const QDate dates[] = {QDate(2025, 1, 15), QDate(2025, 2, 14), QDate(2025, 3, 31)};
    for (int i = 0; i < 3; ++i) {
        // The first arg call fills the type and the number together, the second fills the line
        // number left over.
        EXPECT_NEAR(amount(sql.arg(QStringLiteral("FC"), QStringLiteral("F1")).arg(i + 1), QStringLiteral("MontantEcheance")),
                    attendus[i], cent) << i;
        EXPECT_EQ(dateOf(QStringLiteral("F1"), i + 1), dates[i]) << i;
    }
    ASSERT_EQ(count(QStringLiteral("A1")), 1);
    EXPECT_NEAR(amount(sql.arg(QStringLiteral("AC"), QStringLiteral("A1")).arg(1), QStringLiteral("MontantEcheance")),
                100.01, cent);
}

TEST_F(DueDatesTest, TermsWhoseDateCannotBeComputedAreRefusedAndWriteNothing)
{
    addTermsLine(QStringLiteral("CASS"), 1, 50, QStringLiteral("N"), 30, 0, QStringLiteral("C"), false);
    addTermsLine(QStringLiteral("CASS"), 2, 50, QStringLiteral("X"), 30, 0, QStringLiteral("C"), false);
    // A day of the month of 40 cannot exist, so this single line is refused.
    addTermsLine(QStringLiteral("JOUR"), 1, 100, QStringLiteral("M"), 30, 40, QStringLiteral("C"), false);
    struct Case {
        const char* code;
        const char* modeReg;
        QVariant date;
        const char* message;
    } cases[] = {
        {"F1", "CASS", date(2025, 1, 15),
         "Les échéances ne peuvent être calculées :\nla ligne 2 du mode de règlement 'CASS' est incorrecte."},
        {"F2", "JOUR", date(2025, 1, 15),
         "Les échéances ne peuvent être calculées :\nla ligne 1 du mode de règlement 'JOUR' est incorrecte."},
        {"F3", "3070", QVariant(),
         "Les échéances ne peuvent être calculées :\nla date du document n'est pas renseignée."},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        addHeader(QStringLiteral("Facture"), code,
                  {{QStringLiteral("Date"), c.date}, {QStringLiteral("ModReg"), QString::fromLatin1(c.modeReg)},
                   {QStringLiteral("NetAPayer"), 100.0}, {QStringLiteral("TotalTTC"), 100.0}});
        MessageRecorder recorder;
        auto h = header(QStringLiteral("Facture"), code);
        EXPECT_FALSE(GenereEcheances(*db, QStringLiteral("C"), *h, 0)) << c.code;
        // Compares the whole list, so a second message or a missing one fails as well.
        EXPECT_EQ(recorder.texts, QStringList{QString::fromUtf8(c.message)}) << c.code;
        EXPECT_EQ(count(code), 0) << c.code;
    }

    // Terms without lines are paid cash, on the document's date.
    addHeader(QStringLiteral("Facture"), QStringLiteral("F4"),
              {{QStringLiteral("Date"), date(2025, 1, 15)}, {QStringLiteral("ModReg"), QStringLiteral("VIDE")},
               {QStringLiteral("NetAPayer"), 100.0}, {QStringLiteral("TotalTTC"), 100.0}});
    auto h = header(QStringLiteral("Facture"), QStringLiteral("F4"));
    ASSERT_TRUE(GenereEcheances(*db, QStringLiteral("C"), *h, 0));
    ASSERT_EQ(count(QStringLiteral("F4")), 1);
    EXPECT_EQ(dateOf(QStringLiteral("F4"), 1), QDate(2025, 1, 15));
    // The cash mode C is supplied by the engine, since no terms line exists to give one.
    EXPECT_EQ(value(QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = 'F4'"), QStringLiteral("ModeDeReglement"))
                  .toString(),
              QStringLiteral("C"));
}
