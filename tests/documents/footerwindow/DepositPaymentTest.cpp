/*
 * Checks how a deposit typed in an invoice's footer is tied to a payment in the finance program.
 * Reader and Writer are in-memory doubles of the finance link; both work on the fixture's single
 * `finance` object, so a test can seed payments there, make writing fail and inspect what was
 * written. Typing the deposit only brings up a question and prepares the change. The payment and
 * the invoice are written together by Ctrl+F2, which is why the tests count payments before and
 * after that key.
 */
#include "FooterWindowFixture.h"

#include "company/services/PaymentWriter.h"
#include "company/services/PaymentsReader.h"

namespace {

// The finance program's payments of the customers, as the link reads and
// writes them.
struct FinancePayments {
    // The order of the members matters: the tests fill payments by position, from number to label.
    struct Payment {
        long numero = 0;
        QString provfic;
        QString code;
        QString refDoc;
        double montant = 0;
        bool acompte = false;
        QString libelle;
    };
    QList<Payment> payments;
    // When set, Writer::Ecrit() fails with a message and changes nothing.
    bool refuse = false;
    // Starts above the numbers the tests seed (1, 5 and 7), so a created payment cannot collide
    // with one of them.
    long next = 100;
};

// Walks the customer's payments one at a time: LitFirst() or litsuivant() moves to a payment, then
// courant() and suivi() give two views of it. When a search fails, the previous payment stays
// current, so the returned bool must be checked first.
class Reader : public LecteurReglements {
public:
    explicit Reader(FinancePayments& f) : f_(f) {}
    // Starting after -1 lets any number from 0 upwards match.
    bool LitFirst(const QString&, const QString& tiers, const QString& code) override { return seek(tiers, code, -1); }
    bool litsuivant(const QString&, const QString& tiers, const QString& code, const QVariant& after) override
    {
        return seek(tiers, code, after.toLongLong());
    }
    Reglement courant() const override
    {
        Reglement r;
        r.vNumRgl = qlonglong(current_.numero);
        r.vProvfic = current_.provfic;
        r.VMtDev = current_.montant;
        return r;
    }
    SuiviReglement suivi() const override
    {
        SuiviReglement s;
        s.vRefDoc = current_.refDoc;
        s.VflAcompte = current_.acompte;
        return s;
    }

private:
    // Takes the first match in list order whose number is above `after`, not the lowest such
    // number. The list must therefore be in ascending order for a walk to meet every payment. Only
    // third parties of kind "C" are found.
    bool seek(const QString& tiers, const QString& code, qlonglong after)
    {
        for (const FinancePayments::Payment& p : f_.payments)
            if (tiers == QLatin1String("C") && p.code == code && p.numero > after) {
                // A copy, so later writes to the list do not change the payment being read.
                current_ = p;
                return true;
            }
        return false;
    }
    FinancePayments& f_;
    FinancePayments::Payment current_;
};

// Creates or updates by payment number, and deletes by it.
class Writer : public EcrivainReglements {
public:
    explicit Writer(FinancePayments& f) : f_(f) {}
    bool Ecrit(ReglementFinancier& r, QString& erreur) override
    {
        // Tested before anything is touched, so a refusal leaves the list unchanged.
        if (f_.refuse) {
            erreur = QStringLiteral("Le dossier financier est fermé.");
            return false;
        }
        FinancePayments::Payment* p = nullptr;
        for (FinancePayments::Payment& q : f_.payments)
            if (q.numero == r.vNumRgl)
                p = &q;
        if (!p) {
            f_.payments.append(FinancePayments::Payment());
            p = &f_.payments.last();
            // The new number also goes back through `r`, which tells the caller which payment was
            // created. `p` was taken after the append, as growing the list may move its elements.
            p->numero = r.vNumRgl = f_.next++;
        }
        p->provfic = r.vProvfic;
        p->code = r.vCode;
        p->refDoc = r.vRefDoc;
        p->montant = r.VMtDev;
        p->acompte = r.VflAcompte;
        // An empty label means no change, so a payment that is only pointed keeps its own.
        if (!r.vLibelle.isEmpty())
            p->libelle = r.vLibelle;
        return true;
    }
    bool Supprime(long numero, QString&) override
    {
        // False when no payment has that number; no error text is set.
        return f_.payments.removeIf([numero](const FinancePayments::Payment& p) { return p.numero == numero; }) > 0;
    }

private:
    FinancePayments& f_;
};

// An invoice in francs of 400 net, 465.50 including VAT, with the finance
// link on.
class DepositPaymentTest : public FooterWindowTest {
protected:
    void SetUp() override
    {
        FooterWindowTest::SetUp();
        // Each call makes a new object over the same `finance`, so what one Writer stores, the
        // next Reader sees.
        setPaymentsReaderMaker([this] { return std::make_unique<Reader>(finance); });
        setPaymentWriterMaker([this] { return std::make_unique<Writer>(finance); });
        addDocument(QStringLiteral("Facture"), QStringLiteral("F0002"),
                    {priced(1, 60, 80, 100, 1), priced(2, 100, 120, 150, 2)});
    }
    void TearDown() override
    {
        // The makers capture `this`, so they are emptied before the fixture goes away.
        setPaymentsReaderMaker({});
        setPaymentWriterMaker({});
        FooterWindowTest::TearDown();
    }
    void ctrlF2() { press(Qt::Key_F2, Qt::ControlModifier); }
    // Read from the table, not from the footer, so it shows what was really saved.
    double storedDeposit()
    {
        return column(QStringLiteral("Facture"), QStringLiteral("F0002"), QStringLiteral("Acompte")).toDouble();
    }

    FinancePayments finance;
};

// No payment of the amount: "Créer" makes the deposit's payment, written
// only with the invoice, and neither is written when either side fails.
TEST_F(DepositPaymentTest, ACreatedDepositPaymentIsWrittenWithTheInvoiceOrNotAtAll)
{
    // A payment of 50 cannot match the deposit of 100, so the footer finds none to offer.
    finance.payments.append({1, QStringLiteral("F"), QStringLiteral("CL0001"), QStringLiteral("F0001"), 50, false, {}});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    typeInto(FooterField::Acompte, QStringLiteral("100"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), decoded(QStringLiteral(
                                "?#Aucun règlement de ce client d'un montant de 100,00 FrF@n'a été précédemment "
                                "enregistré.@@Choisissez 'Créer' pour créer un nouveau règlement.@Choisissez 'Ignorer' "
                                "pour confirmer la saisie de l'acompte.@Choisissez 'Annuler' pour annuler la saisie de "
                                "l'acompte.")));
    EXPECT_EQ(titles.last(), QStringLiteral("Financier"));
    EXPECT_EQ(finance.payments.size(), 1) << "nothing is written before the save";

    // Two saves fail, first on the invoice side, then on the finance side. The prepared payment
    // must survive both, since the third save writes it without the deposit being typed again.
    body->validates = false;
    ctrlF2();
    EXPECT_EQ(finance.payments.size(), 1) << "the invoice was not saved: no payment";
    body->validates = true;
    finance.refuse = true;
    ctrlF2();
    EXPECT_DOUBLE_EQ(storedDeposit(), 0) << "the finance program refused: the invoice is not saved either";
    EXPECT_EQ(texts.last(), decoded(QStringLiteral("!#Le dossier financier est fermé.")));
    finance.refuse = false;
    ctrlF2();
    EXPECT_DOUBLE_EQ(storedDeposit(), 100);
    ASSERT_EQ(finance.payments.size(), 2);
    const FinancePayments::Payment& p = finance.payments.last();
    EXPECT_TRUE(p.acompte);
    EXPECT_EQ(p.refDoc, QStringLiteral("F0002"));
    EXPECT_DOUBLE_EQ(p.montant, 100);
    // The rate is taken on the total including VAT: 100 / 465.50 = 21.48 %.
    EXPECT_EQ(p.libelle, QStringLiteral("Acompte (21,48 %) Facture F0002"));
}

// A payment of the customer of that amount is offered; "Pointer" makes it
// the invoice's deposit.
TEST_F(DepositPaymentTest, ARecordedPaymentOfTheAmountIsPointedAsTheDeposit)
{
    // Same customer, same amount, no document yet and not marked as a deposit.
    finance.payments.append(
        {7, QStringLiteral("F"), QStringLiteral("CL0001"), QString(), 100, false, QStringLiteral("Chèque 1234")});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    typeInto(FooterField::Acompte, QStringLiteral("100"));
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith(
        decoded(QStringLiteral("?#Un règlement de ce client d'un montant de 100,00 FrF@a été précédemment enregistré."))))
        << texts.last().toStdString();
    ctrlF2();
    // The save passes number 7 back to Ecrit(), which finds it and updates it instead of
    // appending.
    ASSERT_EQ(finance.payments.size(), 1) << "no new payment";
    EXPECT_TRUE(finance.payments[0].acompte);
    EXPECT_EQ(finance.payments[0].refDoc, QStringLiteral("F0002"));
    EXPECT_EQ(finance.payments[0].libelle, QStringLiteral("Chèque 1234")) << "a payment pointed keeps its label";
    EXPECT_DOUBLE_EQ(storedDeposit(), 100);
}

// Clearing a deposit linked to a payment cancels that payment once
// confirmed; "Annuler" gives the deposit back.
TEST_F(DepositPaymentTest, ClearingALinkedDepositCancelsItsPaymentOnceConfirmed)
{
    // Deposit and payment are set up as already linked, before the footer reads the invoice.
    base->Execute(QStringLiteral("UPDATE Facture SET Acompte = 100 WHERE Code = 'F0002'"));
    finance.payments.append({5, QStringLiteral("F"), QStringLiteral("CL0001"), QStringLiteral("F0002"), 100, true, {}});
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0002")));
    // Reply 2 is "Annuler"; with `answer` null again, the fixture's default reply confirms.
    answer = [](const QString&) { return 2; };
    typeInto(FooterField::Acompte, QStringLiteral("0"));
    EXPECT_EQ(texts.last(), decoded(QStringLiteral(
                                "!#La suppression de cet acompte implique@l'annulation du règlement associé.")));
    EXPECT_DOUBLE_EQ(shown(FooterField::Acompte), 100);
    answer = nullptr;
    typeInto(FooterField::Acompte, QStringLiteral("0"));
    EXPECT_EQ(finance.payments.size(), 1) << "cancelled with the save only";
    ctrlF2();
    EXPECT_TRUE(finance.payments.isEmpty());
    EXPECT_DOUBLE_EQ(storedDeposit(), 0);
}

} // namespace
