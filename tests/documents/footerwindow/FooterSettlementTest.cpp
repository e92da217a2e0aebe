/*
 * Drives the footer window of invoices, credit notes and estimates through its fields, keys and
 * buttons, then checks the payment schedule, the messages shown and the rows written to the
 * database. A typical test adds a document, opens its footer, types a value or sets an answer,
 * saves and reads the tables back. The body window is replaced by a recorder that counts the calls
 * it receives and can be told to refuse a save. Document, payment terms and messages are shared
 * fixture state, so a test must add its rows before opening the footer and set its answer before
 * the key that raises the question.
 */
#include "FooterWindowFixture.h"
#include "FooterTolerance.h"

#include "core/format/Numbers.h"
#include "core/messages/ModalSeam.h"
#include "core/records/MemoRequest.h"
#include "printing/Edition.h"

#include <QDate>

namespace {

using footerwindowtest::kCent;

// An invoice in francs of 400 net, 465.50 including VAT, and the payment
// terms "30J": 30 % cash, 70 % by transfer at 30 days.
class FooterSettlementTest : public FooterWindowTest {
protected:
    void SetUp() override
    {
        FooterWindowTest::SetUp();
        // 100 at VAT code 1 and 2 x 150 at code 2 make the 400 net. The VAT is 5.50 on the first
        // (5.5 %) and 60 on the second (20 %), hence 465.50.
        lines = {priced(1, 60, 80, 100, 1), priced(2, 100, 120, 150, 2)};
        add(QStringLiteral("FinancModeReg"), {{"Code", "30J"}, {"Libelle", "30 % comptant, 70 % à 30 jours"}});
        // Type "C" falls due on the document date and type "N" after Nj days; the two percentages
        // add up to 100, so the schedule covers the whole net.
        add(QStringLiteral("FinancModeRegLig"), {{"Code", "30J"}, {"Lig", 1}, {"Pour", 30.0}, {"Typep", "C"}, {"ModeP", "C"}});
        add(QStringLiteral("FinancModeRegLig"),
            {{"Code", "30J"}, {"Lig", 2}, {"Pour", 70.0}, {"Typep", "N"}, {"Nj", 30}, {"ModeP", "V"}});
    }
    // Saves without the print dialog, whereas F2 alone saves and then asks how to print.
    void ctrlF2() { press(Qt::Key_F2, Qt::ControlModifier); }
    int dueDates(const QString& code)
    {
        // Counts by document number only, whatever the TypeDoc, so a test must not give two kinds
        // of document the same number.
        return value(QStringLiteral("SELECT Count(*) FROM FinancEcheancier WHERE NumeroDoc = '%1'").arg(code)).toInt();
    }
    std::vector<LigneDocument> lines;
};

TEST_F(FooterSettlementTest, PaymentTermsMakeTheScheduleAndARetentionAddsItsOwnDueDateWhenSaved)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    typeInto(FooterField::ModReg, QStringLiteral("30J"));
    EXPECT_EQ(pied->NomModReg->text(), QStringLiteral("30 % comptant, 70 % à 30 jours"));
    // Held by reference: the sum checked after the retention is read through e again and must show
    // the recalculated amounts, not a copy of the first ones.
    const DueDates& e = pied->footer().echeances();
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0].DateEcheance, QDate(2025, 1, 15)) << "cash on the document date";
    EXPECT_EQ(e[1].DateEcheance, QDate(2025, 2, 14));
    // 30 % of 465.50 is 139.65, and the other 70 % is 325.85. The second date is 15 January plus
    // 30 days, so 14 February.
    EXPECT_NEAR(e[0].Montant, 139.65, kCent);
    EXPECT_NEAR(e[1].Montant, 325.85, kCent);

    // The retention date shows only once there is a retention for it to apply to.
    EXPECT_FALSE(sais(FooterField::DateRG)->isVisible());
    typeInto(FooterField::RG, QStringLiteral("5"));
    EXPECT_TRUE(sais(FooterField::DateRG)->isVisible());
    EXPECT_EQ(sais(FooterField::DateRG)->Text(), QStringLiteral("15/01/26")) << "a year after the document";
    // 5 % of 465.50 is 23.275, rounded to 23.28, which leaves 465.50 - 23.28 = 442.22 to be shared
    // between the two due dates.
    EXPECT_NEAR(shown(FooterField::MontantRG), 23.28, kCent);
    EXPECT_NEAR(shown(FooterField::NetApresRG), 442.22, kCent);
    EXPECT_NEAR(e[0].Montant + e[1].Montant, 442.22, kCent) << "the lines keep their shares of the new net";

    ctrlF2();
    EXPECT_FALSE(pied->modified()) << texts.join(QLatin1Char('|')).toStdString();
    // Two due dates from the terms and one for the retention. The last one is created by the save:
    // in the window the schedule still shares out 442.22 without it.
    ASSERT_EQ(dueDates(QStringLiteral("F0002")), 3);
    auto rs = base->OpenRecordset(
        QStringLiteral("SELECT * FROM FinancEcheancier WHERE NumeroDoc = 'F0002' ORDER BY NLigne"), dao::dbOpenSnapshot);
    // Sorted by NLigne, the retention comes after the due dates of the terms, so the last record
    // is the one to check.
    rs->MoveLast();
    EXPECT_TRUE(rs->Fields(QStringLiteral("FlRG")).Value().toBool());
    EXPECT_EQ(rs->Fields(QStringLiteral("ModeDeReglement")).Value().toString(), QStringLiteral("C"));
    EXPECT_EQ(rs->Fields(QStringLiteral("DateEcheance")).Value().toDate(), QDate(2026, 1, 15));
    EXPECT_NEAR(rs->Fields(QStringLiteral("MontantEcheance")).Value().toDouble(), 23.28, kCent);
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("ModReg")).toString(), "30J");
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("RG")).toDouble(), 5);
    ASSERT_EQ(body->validations.size(), 1u) << "the body writes its lines in the same save";
}

// The first line of these terms is valid and only the second, of type "X", is not: one bad line
// must empty the schedule, not leave it with half of the net.
TEST_F(FooterSettlementTest, TermsWhoseLineGivesNoDateSayWhyAndTheEmptyScheduleCannotBeSaved)
{
    add(QStringLiteral("FinancModeReg"), {{"Code", "CASS"}, {"Libelle", "Mode cassé"}});
    add(QStringLiteral("FinancModeRegLig"), {{"Code", "CASS"}, {"Lig", 1}, {"Pour", 50.0}, {"Typep", "C"}, {"ModeP", "C"}});
    add(QStringLiteral("FinancModeRegLig"),
        {{"Code", "CASS"}, {"Lig", 2}, {"Pour", 50.0}, {"Typep", "X"}, {"Nj", 30}, {"ModeP", "C"}});
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    // Good terms come first, so that there is a schedule of two due dates to lose.
    typeInto(FooterField::ModReg, QStringLiteral("30J"));
    ASSERT_EQ(pied->footer().echeances().size(), 2);

    // Earlier messages are dropped, so that one text afterwards means one message for the whole
    // calculation.
    texts.clear();
    typeInto(FooterField::ModReg, QStringLiteral("CASS"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.last(), decoded(QStringLiteral(
                                "!#Les échéances ne peuvent être calculées :@la ligne 2 du mode de règlement 'CASS' est incorrecte.")));
    EXPECT_EQ(titles.last(), QStringLiteral("Financier"));
    EXPECT_TRUE(pied->footer().echeances().empty()) << "no schedule of the former terms is left to be saved";

    ctrlF2();
    // The refusal comes before the body is called at all, so neither its lines nor any due date is
    // written.
    EXPECT_TRUE(body->validations.empty()) << "a schedule short of the net is refused";
    EXPECT_EQ(dueDates(QStringLiteral("F0002")), 0);
}

TEST_F(FooterSettlementTest, ARetentionDateTypedPast2030IsSavedWithItsCentury)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    typeInto(FooterField::RG, QStringLiteral("5"));
    typeInto(FooterField::DateRG, QStringLiteral("15/03/2031"));
    // The field shows two digits of the year, and "31" alone could be taken for 1931. The saved
    // date must therefore keep the century that was typed.
    EXPECT_EQ(sais(FooterField::DateRG)->Text(), QStringLiteral("15/03/31"));

    ctrlF2();
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("DateRG")).toDate(),
              QDate(2031, 3, 15));
}

TEST_F(FooterSettlementTest, AScheduleShortOfTheNetIsRefusedAndComplementOnTheLastRowFillsIt)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    // The amounts add up to 100 + 355.50 = 455.50, 10 short of the net of 465.50.
    for (int n : {1, 2})
        add(QStringLiteral("FinancEcheancier"), {{"TypeDoc", "FC"}, {"NumeroDoc", "F0002"}, {"NLigne", n},
                                                 {"PourcentageEcheance", 50.0}, {"MontantEcheance", n == 1 ? 100.0 : 355.5},
                                                 {"ModeDeReglement", "C"}, {"DateEcheance", day(2025, 1, 15)}});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    // The saved rows are loaded as they are. Opening the footer neither recalculates them nor
    // corrects the total, so the gap is found at the save.
    EXPECT_EQ(pied->grille().CurMaxLigne(), 2);
    EXPECT_NEAR(pied->grille().DonneeL(2, QStringLiteral("MontantEcheance")).toDouble(), 355.5, kCent);
    ctrlF2();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#Le montant total des échéances doit correspondre@au Net à payer après R.G. du document : 465,50 FrF Net.@@Utiliser le bouton Solde (F5) pour solder le montant restant.")));
    EXPECT_EQ(titles.last(), QStringLiteral("Echéancier"));
    EXPECT_TRUE(body->validations.empty());
    ASSERT_TRUE(pied->Saisie1->hasFocus()) << "the amounts of the schedule take the focus";
    EXPECT_EQ(pied->grille().Curcol(), QStringLiteral("MontantEcheance"));

    // The refusal leaves the cursor on the first row. The balance goes to the current row, so the
    // test moves down first to have the second one take it.
    QTest::keyClick(pied->Saisie1, Qt::Key_Down);
    EXPECT_EQ(pied->grille().CurLig(), 2);
    QTest::keyClick(pied->Saisie1, Qt::Key_F5);
    // The row gets its own 355.50 plus the missing 10, and the first row keeps its 100.
    EXPECT_NEAR(pied->grille().DonneeL(2, QStringLiteral("MontantEcheance")).toDouble(), 365.5, kCent)
        << "F5 in the schedule completes it";
    // F5 has two meanings, depending on the focus. A switch of currency would show as a footer
    // title that differs from the header's.
    EXPECT_EQ(pied->windowTitle(), form->windowTitle()) << "and leaves the display currency alone";
    ctrlF2();
    EXPECT_EQ(body->validations.size(), 1u) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_NEAR(value(QStringLiteral("SELECT Sum(MontantEcheance) FROM FinancEcheancier WHERE NumeroDoc = 'F0002'")).toDouble(),
                465.5, kCent);
}

// "Complément" has a key of its own, shown on its button, which reaches it
// wherever the focus is: F5 out of the schedule switches the currency.
TEST_F(FooterSettlementTest, F7CompletesTheScheduleWhereverTheFocusIs)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    for (int n : {1, 2})
        add(QStringLiteral("FinancEcheancier"), {{"TypeDoc", "FC"}, {"NumeroDoc", "F0002"}, {"NLigne", n},
                                                 {"PourcentageEcheance", 50.0}, {"MontantEcheance", n == 1 ? 100.0 : 355.5},
                                                 {"ModeDeReglement", "C"}, {"DateEcheance", day(2025, 1, 15)}});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    EXPECT_EQ(pied->Bouton[6]->Caption(), QStringLiteral("&Complément;F7"));
    ctrlF2();
    ASSERT_TRUE(pied->Saisie1->hasFocus());
    // Picks the row to complete while the grid still has the focus; the grid must remember it once
    // the focus has gone to another field.
    QTest::keyClick(pied->Saisie1, Qt::Key_Down);
    // Leaves the schedule, where F5 would no longer complete it, to prove that F7 does not depend
    // on the focus.
    sais(FooterField::RG)->setFocus();
    ASSERT_FALSE(pied->Saisie1->hasFocus());
    press(Qt::Key_F7);
    EXPECT_NEAR(pied->grille().DonneeL(2, QStringLiteral("MontantEcheance")).toDouble(), 365.5, kCent);
    EXPECT_EQ(pied->windowTitle(), form->windowTitle());
    ctrlF2();
    EXPECT_EQ(body->validations.size(), 1u) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_NEAR(value(QStringLiteral("SELECT Sum(MontantEcheance) FROM FinancEcheancier WHERE NumeroDoc = 'F0002'")).toDouble(),
                465.5, kCent);
}

// A quantity of -1 at 100 gives -100, and -120 with the 20 % of VAT code 2.
TEST_F(FooterSettlementTest, ANegativeNetWithNoDiscountOrDepositOffersACreditNote)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0006"), {priced(-1, 60, 80, 100, 2)});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0006")));
    EXPECT_NEAR(shown(FooterField::NetAPayer), -120, kCent);
    EXPECT_TRUE(sais(FooterField::TotalTTC)->isReadOnly()) << "no typed total on a negative total";
    EXPECT_TRUE(sais(FooterField::Acompte)->isReadOnly());
    typeInto(FooterField::RG, QStringLiteral("0"));
    // Flips the setting so that the footer has a change to save; typing 0 over an empty retention
    // is none. The net stays at 120, as the message below shows.
    pied->SetTypeTva(!pied->GetTypeTva());
    ctrlF2();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(titles.last(), QStringLiteral("Avoir"));
    // The message gives the amount without its sign, 120,00 for a net of -120, since it is the
    // total of the credit note to create.
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("i#Le montant restant à payer est négatif. Ce montant@correspond à un avoir dû au client : DUPONT SA.@@Pour gérer le règlement de ce montant, créez une@facture de type Avoir d'un montant de : 120,00 FrF Net.")));
    // Unlike a schedule short of the net, this message only informs: the save goes on after it and
    // the body is called once.
    EXPECT_EQ(body->validations.size(), 1u) << "Ok accepts the footer";
    EXPECT_FALSE(pied->modified());
}

// The limit is the total including VAT, 465.50: 500 is over it, while 200 is accepted.
TEST_F(FooterSettlementTest, ADepositAboveTheTotalIncludingVatIsRefusedAndThePreviousOneComesBack)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines, {{"Acompte", 100.0}});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    typeInto(FooterField::Acompte, QStringLiteral("500"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#Le montant de l'acompte ne peut@être supérieur au total T.T.C.")));
    EXPECT_EQ(titles.last(), QStringLiteral("Acompte"));
    // The refused value is replaced by the last accepted one, and the net goes with it: 465.50 -
    // 100 = 365.50.
    EXPECT_NEAR(shown(FooterField::Acompte), 100, kCent);
    EXPECT_NEAR(shown(FooterField::NetAPayer), 365.5, kCent);
    typeInto(FooterField::Acompte, QStringLiteral("200"));
    EXPECT_NEAR(shown(FooterField::NetAPayer), 265.5, kCent);
    // With no payment terms a single due date carries the whole net, so it must drop to 265.50
    // along with it.
    EXPECT_NEAR(pied->footer().echeances().first().Montant, 265.5, kCent) << "the schedule follows the net";
}

TEST_F(FooterSettlementTest, TheSaveWritesFooterLinesHeaderAndScheduleOrNothingWhenTheBodyFails)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0001"), lines);
    // The line marked true is a percentage and the other two are amounts. 400 less 10 % plus 50 is
    // 410; the VAT is 4.95 + 54 + 10 = 68.95, hence the 478.95 checked at the end.
    addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 1, true, -10);
    addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 2, false, 50);
    addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 3, false, 0);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0001")));
    typeInto(FooterField::Acompte, QStringLiteral("78,95"));
    typeInto(FooterField::ModReg, QStringLiteral("30J"));
    // The tables that the footer itself writes in a save. They are copied after the typing and
    // just before the save, so that any difference comes from the save.
    const QStringList tables{"Facture", "FacturePoste", "FinancEcheancier"};
    QStringList before;
    for (const QString& t : tables)
        before << content(t);

    // The body refuses in the middle of the save. Whatever the footer had already written must be
    // undone with it, and the window stays open with its changes still pending.
    body->validates = false;
    ctrlF2();
    for (int i = 0; i < tables.size(); ++i)
        EXPECT_EQ(content(tables[i]), before[i]) << tables[i].toStdString();
    EXPECT_TRUE(pied->modified());
    EXPECT_TRUE(pied->isVisible());

    body->validates = true;
    // The same window is saved again without retyping anything, which shows that the failed save
    // lost none of the input.
    ctrlF2();
    EXPECT_FALSE(pied->modified());
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0001"), QStringLiteral("Acompte")).toDouble(), 78.95);
    // Still three lines: the save replaces the old ones instead of adding to them, and the line
    // with a zero amount is kept.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM FacturePoste WHERE Code = 'F0001'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Montant FROM FacturePoste WHERE Code = 'F0001' AND NumLig = 2")).toDouble(), 50);
    EXPECT_EQ(dueDates(QStringLiteral("F0001")), 2);
    EXPECT_NEAR(value(QStringLiteral("SELECT Sum(MontantEcheance) FROM FinancEcheancier WHERE NumeroDoc = 'F0001'")).toDouble(),
                400, kCent) << "478.95 less the deposit";
}

// Escape on a footer without changes must not ask anything, and it takes the body and the header
// away with it.
TEST_F(FooterSettlementTest, QuittingAnUnchangedFooterClosesEveryWindowWithoutAQuestion)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    texts.clear();
    press(Qt::Key_Escape);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(pied->isVisible());
    EXPECT_EQ(body->hidden, 1);
    // The header may be either hidden or already deleted, so a null pointer counts as closed too.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST_F(FooterSettlementTest, QuittingAChangedFooterAsksAndAnnulerStays)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    typeInto(FooterField::RG, QStringLiteral("5"));
    // The number is the position of the button in the box: here 3 is Annuler and 2 is Non. In a
    // box with fewer buttons 2 can be Annuler, as in the balancing test.
    answer = [](const QString&) { return 3; };
    press(Qt::Key_Escape);
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("?#Enregistrer les modifications avant de quitter ?")));
    EXPECT_EQ(titles.last(), QStringLiteral("Quitter"));
    EXPECT_TRUE(pied->isVisible());
    // The first refusal left the change pending, so the second Escape asks again and this answer
    // lets the windows close.
    answer = [](const QString&) { return 2; };
    press(Qt::Key_Escape);
    EXPECT_FALSE(pied->isVisible());
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("RG")).toDouble(), 0) << "Non saves nothing";
}

// Covers both ends of the same key: an existing invoice, whose windows all close, then a new
// estimate, whose header stays open for the next one.
TEST_F(FooterSettlementTest, AfterTheDialogTheWindowsCloseUnlessTheHeaderCreatedTheDocument)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    std::vector<printing::PrintDialogRequest> asked;
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        asked.push_back(r);
        // A default choice is enough here: what is checked is the fate of the windows, not a
        // printed page.
        return printing::PrintDialogRequest::Choice{};
    });
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    press(Qt::Key_F2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].typeParam, QStringLiteral("FACTURE"));
    EXPECT_FALSE(pied->isVisible());
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "no document was created: the windows close";
    // The body is told that it is closed only when the header goes on to another document, so the
    // count is 0 here and 1 for the estimate.
    EXPECT_EQ(body->closed, 0);
    // The footer must go before body is replaced below, as InitForm takes a raw pointer to the
    // body and does not own it. Deleting it also sets pied to null.
    delete pied.data();

    // A new estimate saved by its header, then its footer.
    ASSERT_TRUE(open(QStringLiteral("DEVCLI")));
    // Read before the save, because the header moves on to another code afterwards and this one is
    // needed for the body, the footer and the last check.
    const QString code = field(HeaderField::Code)->Text();
    type(HeaderField::CodeClient, QStringLiteral("CL0001"));
    // Leaves the customer field so that its value is taken before F2 saves the header.
    key(Qt::Key_Tab);
    key(Qt::Key_F2);
    ASSERT_FALSE(bodies.empty()) << texts.join(QLatin1Char('|')).toStdString();
    body = std::make_unique<RecordingBody>(*base, QStringLiteral("Devis"), code);
    // Built by hand, as openFooter is for a document that is already stored, and attached to the
    // live header that created the estimate. InitForm has to come before ActiveForm, which shows
    // the document.
    pied = new frmDFPied;
    pied->InitForm(form, body.get(), QStringLiteral("DEVCLI"));
    pied->ActiveForm(QStringLiteral("DEVCLI"), code, form->windowTitle(), QString(), false, 0, false);
    // Key presses go to the active window, so the test waits for the new footer to become it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pied));
    press(Qt::Key_F2);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].typeParam, QStringLiteral("DEVIS"));
    EXPECT_EQ(body->closed, 1);
    EXPECT_FALSE(pied->isVisible());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible()) << "the header starts the next document";
    // A different code shows that the header has really started a new document and not just stayed
    // open on the old one.
    EXPECT_NE(field(HeaderField::Code)->Text(), code);
}

} // namespace

namespace {

TEST_F(FooterSettlementTest, SolderBalancesAnInvoiceWhoseEstimateWasInEuros)
{
    // 400 francs invoiced against an estimate of 61 euros (400.13 francs).
    add(QStringLiteral("Devis"), {{"Code", "D0009"}, {"TotalPv", 61.0}, {"CalculEuro", true}});
    // DevOrig ties the invoice to the estimate. As one is in francs and the other in euros, the
    // balancing button appears.
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0004"), lines, {{"DevOrig", "D0009"}, {"NumOrdre", 1}});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0004")));
    ASSERT_TRUE(pied->Bouton[9]->isVisible()) << "the chain began in the other currency";
    // The amount to add, worked out as the difference after rounding: 400.13 - 400 = 0.13 francs.
    const double ecart = Arrondit(61 * rate, 2) - 400;
    answer = [](const QString&) { return 2; };
    pied->Bouton_Click(9);
    EXPECT_EQ(titles.last(), QStringLiteral("Solder une affaire établie en Francs"));
    EXPECT_TRUE(texts.last().contains(QStringLiteral("d'ajouter\n%1 FrF à cette facture.").arg(FormateNombre(ecart, 2))))
        << texts.last().toStdString();
    EXPECT_TRUE(body->balancings.empty()) << "Annuler adds nothing";
    answer = [](const QString&) { return 1; };
    pied->Bouton_Click(9);
    ASSERT_EQ(body->balancings.size(), 1u);
    // The footer does not add the amount itself: it hands it to the body, once, and counts as
    // modified until the next save.
    EXPECT_NEAR(body->balancings[0], ecart, kCent);
    EXPECT_TRUE(pied->modified());
}

TEST_F(FooterSettlementTest, TheFooterLetterAndTheNoteAreEditedThenSavedWithTheHeader)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    std::vector<MemoRequest> memos;
    modal::ScopedResponder<MemoRequest> memo([&](const MemoRequest& r) {
        memos.push_back(r);
        // One responder serves both memos and tells them apart by their title, so a text saved in
        // the wrong column would be noticed.
        return MemoRequest::Answer{true, r.title.startsWith(QStringLiteral("Note")) ? QStringLiteral("Rappeler lundi")
                                                                                     : QStringLiteral("Veuillez agréer")};
    });
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    press(Qt::Key_F6);
    press(Qt::Key_F12);
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_EQ(memos[0].title, QStringLiteral("Lettre de pied [Facture F0002]"));
    EXPECT_EQ(memos[1].title, QStringLiteral("Note [Facture F0002]"));
    // The texts are only held by the footer at this point; the columns are read after the save.
    EXPECT_TRUE(pied->modified());
    ctrlF2();
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("LettrePied")).toString(),
              QStringLiteral("Veuillez agréer"));
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("note")).toString(),
              QStringLiteral("Rappeler lundi"));
    EXPECT_FALSE(pied->Bouton[5]->isEnabled()) << "no extra fields in this company";
}

} // namespace

namespace {

TEST_F(FooterSettlementTest, F4OnThePaymentTermsListsThemAndTheChosenOnesMakeTheSchedule)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    // F4 opens the list of the field that has the focus, so the focus must be on the payment terms
    // first.
    sais(FooterField::ModReg)->setFocus();
    QTest::keyClick(sais(FooterField::ModReg), Qt::Key_F4);
    lists::frmZUVListe* list = shownList(QStringLiteral("MODREG"));
    ASSERT_TRUE(list) << texts.join(QLatin1Char('|')).toStdString();
    choose(list, QStringLiteral("30J"));
    EXPECT_EQ(sais(FooterField::ModReg)->Text(), QStringLiteral("30J"));
    // Choosing from the list has the same effect as typing the code: the schedule is calculated
    // and the grid shows its two rows.
    EXPECT_EQ(pied->footer().echeances().size(), 2);
    EXPECT_EQ(pied->grille().CurMaxLigne(), 2);
    EXPECT_TRUE(pied->modified());
}

} // namespace

namespace {

// A credit note is a row of the same table with Avoir set. Its due date is stored here under
// TypeDoc "AC", where an invoice has "FC".
TEST_F(FooterSettlementTest, ACreditNoteHasNoDepositNorScheduleAndItsDueDatesStayAsTheyAre)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("A0001"), lines, {{"Avoir", true}});
    add(QStringLiteral("FinancEcheancier"), {{"TypeDoc", "AC"}, {"NumeroDoc", "A0001"}, {"NLigne", 1},
                                             {"PourcentageEcheance", 100.0}, {"MontantEcheance", 465.5},
                                             {"ModeDeReglement", "C"}, {"DateEcheance", day(2025, 1, 15)}});
    ASSERT_TRUE(openFooter(QStringLiteral("AVOIRCLI"), QStringLiteral("A0001")));
    EXPECT_FALSE(pied->Reglement->isVisible());
    EXPECT_FALSE(sais(FooterField::Acompte)->isVisible());
    EXPECT_TRUE(sais(FooterField::NetAPayer)->isVisible());
    const QString before = content(QStringLiteral("FinancEcheancier"));
    // Gives the save something to write, since an untouched footer would prove nothing about the
    // due dates.
    pied->SetTypeTva(!pied->GetTypeTva());
    ctrlF2();
    EXPECT_FALSE(pied->modified()) << texts.join(QLatin1Char('|')).toStdString();
    // The whole table is compared, so a due date deleted and written again with other values would
    // be caught as well.
    EXPECT_EQ(content(QStringLiteral("FinancEcheancier")), before);
}

} // namespace

namespace {

TEST_F(FooterSettlementTest, TheScheduleGridRefusesADateBeforeTheDocumentAndInsertsAndDeletesRows)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    ASSERT_EQ(pied->grille().CurMaxLigne(), 1) << "one due date takes the whole net";
    EXPECT_NEAR(pied->grille().DonneeL(1, QStringLiteral("MontantEcheance")).toDouble(), 465.5, kCent);
    pied->grille().SetFocus();
    // Goes to the date cell by name; Saisie1 is the editor that the grid puts over the current
    // cell, and it takes the keys from here on.
    pied->grille().MoveCellule(1, QStringLiteral("DateEcheance"));
    ASSERT_TRUE(pied->Saisie1->hasFocus());
    // Selected so that the typed date replaces the old one instead of being inserted into it.
    pied->Saisie1->selectAll();
    QTest::keyClicks(pied->Saisie1, QStringLiteral("01/01/24"));
    // Leaving the cell is what triggers the check: 01/01/24 is before the document date of
    // 15/01/25.
    QTest::keyClick(pied->Saisie1, Qt::Key_Tab);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#La date d'échéance ne peut pas être @antérieure à la date du document.")));
    EXPECT_EQ(pied->footer().echeances()[0].DateEcheance, QDate(2025, 1, 15)) << "the document date takes its place";

    // F9 inserts a row and makes it the current one, and F10 deletes the current row. Grid and
    // schedule must have the same number of rows after each key.
    QTest::keyClick(pied->Saisie1, Qt::Key_F9);
    EXPECT_EQ(pied->grille().CurMaxLigne(), 2);
    EXPECT_EQ(pied->footer().echeances().size(), 2);
    QTest::keyClick(pied->Saisie1, Qt::Key_F10);
    EXPECT_EQ(pied->grille().CurMaxLigne(), 1);
    EXPECT_EQ(pied->footer().echeances().size(), 1);
    EXPECT_NEAR(pied->footer().echeances()[0].Montant, 465.5, kCent) << "the inserted row went, not the due date";
}

} // namespace

namespace {

// The terms are typed and confirmed with Enter without leaving the field first, so Enter has to
// take the value, save it and only then open the dialog.
TEST_F(FooterSettlementTest, EnterOnThePaymentTermsActsAsThePrintButton)
{
    addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"), lines);
    int asked = 0;
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest&) {
        ++asked;
        return printing::PrintDialogRequest::Choice{};
    });
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    ctl::StdSais* terms = sais(FooterField::ModReg);
    terms->setFocus();
    QTest::keyClicks(terms, QStringLiteral("30J"));
    QTest::keyClick(terms, Qt::Key_Return);
    // One request only: Enter must not both press the button and be handled again by the window.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("ModReg")).toString(), "30J")
        << "saved before the dialog";
}

} // namespace
