/*
 * Checks which customers a mailing prints and in what order. The helper run plays the print
 * engine: message 1 starts the run, then message 2 asks for CODECOURANT until "_VIDE" says there
 * are no more. Postcodes, estimates, invoices, a single code or an ordered selection are set on
 * the Mailing beforehand. Some tests call ChercheClient directly to learn whether one customer
 * passes.
 */
#include "parties/mailing/Mailing.h"

#include "support/SchemaCompany.h"

#include <QDate>

using namespace mailing;

namespace {

// Customers, their estimates and invoices.
class MailingTest : public SchemaCompanyTest {
protected:
    MailingTest() : SchemaCompanyTest({"Client", "Devis", "Facture"}) {}

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        client("C1", "75008");
        client("C2", "92100");
        client("C3", "");
        client("C4", "13000");
        client("L'EST", "92200");
        // D1 and D2 lie on either side of a minimum of 100.50, one cent apart, and D3 lies above
        // the maximum of 200 used with it.
        document("Devis", "D1", "C1", QDate(2001, 3, 1), 100.49, "2");
        document("Devis", "D2", "C2", QDate(2001, 3, 1), 100.50, "2");
        document("Devis", "D3", "C4", QDate(2001, 3, 1), 500, "1");
        document("Facture", "F1", "C1", QDate(2002, 6, 1), 300);
        // No customer "L" exists. This invoice would count for "L'EST" only if that code were cut
        // at its quote.
        document("Facture", "F2", "L", QDate(2002, 6, 1), 300);
    }

    void client(const QString& code, const QString& cp)
    {
        add("Client", {{"Code", code}, {"Nom", "Client " + code}, {"CP", cp}});
    }
    void document(const QString& table, const QString& code, const QString& client, const QDate& date, double ht,
                  const QString& etat = QString())
    {
        QVariantMap values{{"Code", code}, {"CodeClient", client}, {"Date", QDateTime(date, QTime(0, 0))},
                           {"TotalHTNet", ht}};
        // Invoices are added without a state, so the column is left out for them.
        if (!etat.isEmpty())
            values.insert("Etat", etat);
        add(table, values);
    }

    // The codes the engine receives, up to and with "_VIDE".
    QStringList run(Mailing& m)
    {
        QStringList codes;
        // Message 1 puts the iteration back to the start, which lets a test run the same object
        // twice.
        m.FROMZUVIMPR(1, {});
        // The limit ends the loop if "_VIDE" never comes; the five customers need only six
        // requests.
        for (int i = 0; i < 20; ++i) {
            codes << m.FROMZUVIMPR(2, {"CODECOURANT"}).toString();
            if (codes.last() == QLatin1String("_VIDE"))
                break;
        }
        return codes;
    }

    // A ticked box with no other limit: one document of that kind is enough to accept a customer.
    static CritereDocuments coche()
    {
        CritereDocuments c;
        c.coche = true;
        return c;
    }
};

TEST_F(MailingTest, AllCustomersInCodeOrderThenEmpty)
{
    Mailing m(*base);
    EXPECT_EQ(run(m), QStringList({"C1", "C2", "C3", "C4", "L'EST", "_VIDE"}));
    // Printing again starts from the first customer.
    EXPECT_EQ(run(m).first(), QStringLiteral("C1"));
}

TEST_F(MailingTest, PostcodeBeginningsRejectOthersAndEmptyOnes)
{
    Mailing m(*base);
    // Each item is a beginning, so 92 keeps both 92100 and 92200. C4 in 13000 and C3 without a
    // postcode are rejected.
    m.criteres.codesPostaux = QStringLiteral("75,92");
    EXPECT_EQ(run(m), QStringList({"C1", "C2", "L'EST", "_VIDE"}));
}

TEST_F(MailingTest, AnInvoiceAloneAcceptsWhenBothBoxesAreTicked)
{
    Mailing m(*base);
    // The two boxes are alternatives. C2 fails both, with its estimate in state 2 and no invoice.
    m.criteres.devis = coche();
    m.criteres.devis.etat = QStringLiteral("1");
    m.criteres.factures = coche();
    m.criteres.factures.debut = QStringLiteral("01/01/2002");
    // C1 has no estimate in state 1 but an invoice of 2002; C4 the estimate.
    EXPECT_EQ(run(m), QStringList({"C1", "C4", "_VIDE"}));
}

TEST_F(MailingTest, MinimumAmountKeepsItsDecimals)
{
    Mailing m(*base);
    m.criteres.devis = coche();
    // The amount is typed with a decimal comma and the limit is inclusive: 100.50 passes and
    // 100.49 does not. Cut to 100, it would let C1 in.
    m.criteres.devis.minimum = QStringLiteral("100,50");
    m.criteres.devis.maximum = QStringLiteral("200");
    EXPECT_EQ(run(m), QStringList({"C2", "_VIDE"}));
}

TEST_F(MailingTest, CodeWithAQuoteSelectsOnlyItsOwnDocuments)
{
    Mailing m(*base);
    m.criteres.factures = coche();
    // Invoice F2 belongs to customer "L": not to "L'EST".
    EXPECT_EQ(run(m), QStringList({"C1", "_VIDE"}));
    m.code = QStringLiteral("L'EST");
    QString trouve;
    EXPECT_FALSE(m.ChercheClient(Mailing::kPremier, trouve));
    // With an invoice of its own, the same search succeeds, so the refusal above came from the
    // missing document and not from the quote.
    document("Facture", "F3", "L'EST", QDate(2002, 7, 1), 10);
    EXPECT_TRUE(m.ChercheClient(Mailing::kPremier, trouve));
    EXPECT_EQ(trouve, QStringLiteral("L'EST"));
}

TEST_F(MailingTest, SingleCustomerIsTheOnlyOneOrNone)
{
    Mailing m(*base);
    m.code = QStringLiteral("C2");
    EXPECT_EQ(run(m), QStringList({"C2", "_VIDE"}));
    m.criteres.codesPostaux = QStringLiteral("75");
    // Filled beforehand to show that a failed search empties it.
    QString trouve = QStringLiteral("x");
    EXPECT_FALSE(m.ChercheClient(Mailing::kPremier, trouve));
    EXPECT_TRUE(trouve.isEmpty());
    m.code = QStringLiteral("ZZZ");
    // The postcode filter is cleared so that ZZZ can fail only because no such customer exists.
    m.criteres = {};
    EXPECT_FALSE(m.ChercheClient(Mailing::kPremier, trouve));
}

TEST_F(MailingTest, SelectionInItsOrderPassingOverDeletedCustomers)
{
    Mailing m(*base);
    // The given order is kept, C4 before C2. GONE has no row and is passed over, and C3 falls to
    // the postcode filter.
    m.selection = QStringList({"C4", "GONE", "C2", "C3"});
    m.criteres.codesPostaux = QStringLiteral("13,92");
    EXPECT_EQ(run(m), QStringList({"C4", "C2", "_VIDE"}));
}

TEST_F(MailingTest, EngineMessagesAroundThePrint)
{
    Mailing m(*base);
    QList<QChar> again;
    m.reimprime = [&](QChar sortie) { again << sortie; };
    EXPECT_EQ(m.FROMZUVIMPR(1, {}).toInt(), 0);
    EXPECT_EQ(m.FROMZUVIMPR(2, {"CODECOURANT"}).toString(), QStringLiteral("C1"));
    // After message 4 the iteration goes on rather than restarting.
    m.FROMZUVIMPR(4, {});
    // The parameter name is matched whatever its case. An unknown name, just below, gives 0
    // instead of a code.
    EXPECT_EQ(m.FROMZUVIMPR(2, {"codecourant"}).toString(), QStringLiteral("C2"));
    EXPECT_EQ(m.FROMZUVIMPR(2, {"AUTRE"}).toInt(), 0);
    EXPECT_EQ(m.FROMZUVIMPR(3, {"CODECOURANT"}).toInt(), 0);
    // Message 11 passes its parameter on to reimprime as one character, or a null character when
    // there is none.
    m.FROMZUVIMPR(11, {"I"});
    m.FROMZUVIMPR(11, {});
    EXPECT_EQ(again, QList<QChar>({QChar('I'), QChar()}));
}

TEST_F(MailingTest, NoCustomerAtAll)
{
    base->Execute(QStringLiteral("DELETE * FROM Client"));
    Mailing m(*base);
    EXPECT_TRUE(m.noCustomers());
    // The end marker comes at the first request, with no code before it.
    EXPECT_EQ(run(m), QStringList({"_VIDE"}));
}

} // namespace
