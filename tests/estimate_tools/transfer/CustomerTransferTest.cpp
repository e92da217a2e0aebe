/*
 * Checks which customer an imported estimate ends up linked to. link() puts estimate D1 in the
 * office, runs transferCustomer and returns the code it chose, while linked() reads the code
 * really stored in the estimate. A scripted dialogue answers the lists and a message recorder
 * answers the questions, so each test fixes the user's replies before the call and checks
 * afterwards what was asked.
 */
#include "estimate_tools/transfer/CustomerTransfer.h"

#include "ScriptedDialogue.h"
#include "TransferFixture.h"

#include "support/MessageRecorder.h"

#include "platform/dao/Database.h"

using namespace transfer;

namespace {

// Customers of estimates imported from the site into the office.
class CustomerTransferTest : public TransferTest {
protected:
    // D1 is inserted on each call, so a test that calls this twice must empty Devis in between.
    // The estimate is written to the office whatever `sens` is; only the two sides of Cotes are
    // swapped.
    QString link(const QString& code, const QString& name, const QString& cp, QChar mode = QLatin1Char('A'),
                 int sens = Import)
    {
        add(*office, "Devis", {{"Code", "D1"}, {"CodeClient", code}});
        const Cotes cotes{sens == Import ? *site : *office, sens == Import ? *office : *site, sens};
        return transferCustomer(cotes, {QStringLiteral("D1"), code, name, cp}, dialogue, mode);
    }
    QString linked() { return value(*office, QStringLiteral("SELECT CodeClient FROM Devis WHERE Code = 'D1'")).toString(); }
    static void customer(dao::Database& db, const QString& code, const QString& name, const QString& cp,
                         double ca = 0)
    {
        // The balance is 40 for each customer, so that a copy which must lose it has something to
        // lose.
        add(db, "Client", {{"Code", code}, {"Nom", name}, {"CP", cp}, {"CA", ca}, {"Solde", 40.0}});
    }
    ScriptedDialogue dialogue;
};

TEST_F(CustomerTransferTest, OneCustomerOfTheSameNameAndPostcodeIsLinkedWithoutAQuestion)
{
    customer(*site, QStringLiteral("C9"), QStringLiteral("Dupont"), QStringLiteral("75001"));
    customer(*office, QStringLiteral("DUP"), QStringLiteral("Dupont"), QStringLiteral("75001"));
    // Same name but another postcode: if the name alone were compared, there would be two
    // candidates and a question would be asked.
    customer(*office, QStringLiteral("DUP2"), QStringLiteral("Dupont"), QStringLiteral("13001"));
    MessageRecorder messages;
    EXPECT_EQ(link(QStringLiteral("C9"), QStringLiteral("Dupont"), QStringLiteral("75001")), QStringLiteral("DUP"));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(linked(), QStringLiteral("DUP"));
    // Still the two customers added above, so linking has copied nothing from the site.
    EXPECT_EQ(value(*office, QStringLiteral("SELECT Count(*) FROM Client")).toInt(), 2);
}

TEST_F(CustomerTransferTest, ANameWithQuotesOfBothKindsIsFoundAndCopied)
{
    // The double quotes and the apostrophe together would break an SQL text delimited by either
    // sign, both in the search and in the copy.
    const QString name = QStringLiteral("SARL \"LE TOIT\" d'Anjou");
    customer(*site, QStringLiteral("TOIT"), name, QStringLiteral("49000"), 1000);
    MessageRecorder messages;
    EXPECT_EQ(link(QStringLiteral("TOIT"), name, QStringLiteral("49000")), QStringLiteral("TOIT"));
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(value(*office, QStringLiteral("SELECT Nom FROM Client WHERE Code = 'TOIT'")).toString(), name);
    // A second estimate of the same customer finds it by name and postcode.
    office->Execute(QStringLiteral("DELETE FROM Devis"));
    // AUTRE exists in neither database, so TOIT can only have been found through the name and the
    // postcode.
    EXPECT_EQ(link(QStringLiteral("AUTRE"), name, QStringLiteral("49000")), QStringLiteral("TOIT"));
}

TEST_F(CustomerTransferTest, ACopyIsConvertedToTheReceivingCurrencyAndLosesItsBalance)
{
    site->Execute(QStringLiteral("UPDATE DefSte SET DossierEuro = False"));
    customer(*site, QStringLiteral("F1"), QStringLiteral("Martin"), QStringLiteral("69001"), 655.957);
    add(*office, "Devis", {{"Code", "D1"}});
    // The sides are described by hand here, with currency flags, rate and decimals, which link()
    // does not fill in.
    const Cotes cotes{*site, *office, Import, false, true, 6.55957, 2};
    copieClient(cotes, QStringLiteral("F1"), QStringLiteral("F1"));
    // 655.957 / 6.55957 = 100. The queries need no WHERE because the copy is the only customer in
    // the office.
    EXPECT_DOUBLE_EQ(value(*office, QStringLiteral("SELECT CA FROM Client")).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(value(*office, QStringLiteral("SELECT Solde FROM Client")).toDouble(), 0.0);
    EXPECT_TRUE(value(*office, QStringLiteral("SELECT CalculEuro FROM Client")).toBool());
}

TEST_F(CustomerTransferTest, QuestionsWhenNoMatchOrSeveral)
{
    // In each case the office already uses C00001 for Durand (33000) while the site sends Dupont
    // (75001) under the same code. Reply 1 opens the list, 2 creates the customer under the next
    // free code, C00002, and 3 cancels.
    const struct {
        const char* name;
        int answer;                   // to the question
        QList<Dialogue::Choix> list;  // the list's answers
        const char* expected;         // the code linked
        const char* question;         // the start of the question asked
    } cases[] = {
        {"code taken by another, create: next free code", 2, {}, "C00002", "?#Le client [C00001] Dupont, destinataire"},
        {"code taken by another, list: the chosen one", 1, {{1, "AUTRE"}}, "AUTRE", "?#Le client [C00001] Dupont, destinataire"},
        {"code taken by another, cancel: none", 3, {}, "", "?#Le client [C00001] Dupont, destinataire"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same three tables, otherwise the C00002 created by the first
        // one would still be there for the next.
        office->Execute(QStringLiteral("DELETE FROM Client"));
        office->Execute(QStringLiteral("DELETE FROM Devis"));
        site->Execute(QStringLiteral("DELETE FROM Client"));
        customer(*site, QStringLiteral("C00001"), QStringLiteral("Dupont"), QStringLiteral("75001"));
        customer(*office, QStringLiteral("C00001"), QStringLiteral("Durand"), QStringLiteral("33000"));
        dialogue.choices = c.list;
        MessageRecorder messages(c.answer);
        EXPECT_EQ(link(QStringLiteral("C00001"), QStringLiteral("Dupont"), QStringLiteral("75001")),
                  QString::fromLatin1(c.expected));
        // After a cancel both codes are empty: the estimate does not keep C00001, which in the
        // office would point to Durand.
        EXPECT_EQ(linked(), QString::fromLatin1(c.expected));
        ASSERT_FALSE(messages.texts.isEmpty());
        EXPECT_TRUE(messages.texts.first().startsWith(decoded(c.question))) << messages.texts.first().toStdString();
    }
    // The dialogue gathers the list titles over the whole loop. One entry shows that only the
    // reply 1 opened a list; creating and cancelling did not.
    EXPECT_EQ(dialogue.lists, QStringList{QStringLiteral("Associer le client Dupont (75001)")});

    // Two of the same name and postcode: the list decides.
    office->Execute(QStringLiteral("DELETE FROM Devis"));
    // The last case was cancelled, so the office holds only Durand at this point, and X1 and X2
    // are the only two matches.
    customer(*office, QStringLiteral("X1"), QStringLiteral("Dupont"), QStringLiteral("75001"));
    customer(*office, QStringLiteral("X2"), QStringLiteral("Dupont"), QStringLiteral("75001"));
    dialogue.choices = {{1, QStringLiteral("X2")}};
    MessageRecorder messages(1);
    EXPECT_EQ(link(QStringLiteral("C00001"), QStringLiteral("Dupont"), QStringLiteral("75001")), QStringLiteral("X2"));
    EXPECT_TRUE(messages.texts.value(0).startsWith(decoded("?#Le client Dupont n'est pas référencé")));

    // Missing from the import file: the list, where "create" opens the customer form.
    office->Execute(QStringLiteral("DELETE FROM Devis"));
    // Choice 2 in the list means create, so no code comes with it; X3 is the code given by the
    // scripted customer form.
    dialogue.choices = {{2, QString()}};
    EXPECT_EQ(link(QStringLiteral("ABSENT"), QStringLiteral("Nouveau"), QStringLiteral("1000")), QStringLiteral("X3"));
    EXPECT_EQ(dialogue.created, QStringList{QStringLiteral("X3")});
}

} // namespace
