/*
 * Transfers the same customer and supplier invoices twice, changing the accounts in the database
 * in between, and checks that the second run uses the new ones. The invoice lines carry no
 * account, so the VAT code supplies it. A view turns each record into a short string and a hook on
 * the account check logs the accounts asked about; the test compares both after each run. The hook
 * captures the fixture, so the teardown has to reset it before the fixture is destroyed.
 */
#include "links/transfer/TransferRun.h"
#include "links/transfer/TransferView.h"
#include "links/transfer/TransferWriter.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/AccountingLink.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "links/accounting/LienCompta.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"

#include <QDir>

using namespace accountingtransfer;

// A run reads the VAT codes, the customers and the suppliers once: what
// another workstation changes between two runs is the next run's.
namespace {

class Records : public TransferView {
public:
    void TransAff(const QString&, const QString& piece, const QDate&, const QString& account, const QString&,
                  double amount, bool isDebit, bool) override
    {
        // Gives rows such as "FA000001 411BENARD D180": piece, account, side and amount, with no
        // decimals for a whole amount.
        rows << QStringLiteral("%1 %2 %3%4").arg(piece, account, isDebit ? "D" : "C").arg(amount);
    }
    QStringList rows;
};

class TransferBetweenRunsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        ASSERT_TRUE(QDir().mkpath(data() + "Compta"));
        execute("DELETE * FROM Tva");
        // Lines of type F post to CompteVenteF, those of type M to CompteMO and purchase lines to
        // CompteAchatF; the VAT goes to CompteTvaCol for sales and CompteTvaDed for purchases.
        execute("INSERT INTO Tva (Code, Taux, CompteTvaCol, CompteTvaDed, CompteVenteF, CompteMO, CompteAchatF) "
                "VALUES (1, 20, '445710000', '445660000', '701100000', '706100000', '607100000')");
        execute("INSERT INTO Client (Code, Nom, Compte) VALUES ('BENARD', 'Bénard', '411BENARD')");
        execute("INSERT INTO Fournisseur (Code, Nom, Compte) VALUES ('DUPONT', 'Dupont', '401DUPONT')");
        // Two invoices and a supplier invoice whose lines have no account:
        // each takes its VAT code's.
        for (const char* code : {"FA000001", "FA000002"}) {
            execute(QStringLiteral("INSERT INTO Facture (Code, [Date], Nom, CodeClient, CalculEuro, HT1, HTNet1, TVA1, "
                                   "TotalHTNet, TotalTVA, TotalTTC) VALUES ('%1', #03/10/2026#, 'Bénard', 'BENARD', "
                                   "True, 150, 150, 30, 150, 30, 180)")
                        .arg(code));
            // The placeholders are code, line number, type and amount. 100 of type F and 50 of
            // type M add up to the invoice's 150, on which 20 % makes the stored 30.
            const QString line = QStringLiteral("INSERT INTO FactureLigne (Code, NumLig, Type, NivTr, Qte, PvNetEuro, "
                                                "Tva) VALUES ('%1', %2, '%3', 1, 1, %4, 1)");
            execute(line.arg(code).arg(1).arg("F").arg(100));
            execute(line.arg(code).arg(2).arg("M").arg(50));
        }
        execute("INSERT INTO FactureFour (Code, [Date], CodeFou, TotalHT, TotalTVA, TotalTTC, TotalNet, CalculEuro) "
                "VALUES ('FF0001', #03/10/2026#, 'DUPONT', 100, 20, 120, 120, True)");
        execute("INSERT INTO FactureFourLigne (Code, NumLig, Qte, PA, CodeTva) VALUES ('FF0001', 1, 1, 100, 1)");
        request.start = QDate(2026, 3, 1);
        request.end = QDate(2026, 3, 31);
        request.salesJournal = "VT";
        request.purchaseJournal = "AC";
        // The first run marks the invoices as transferred; without this the second would pass them
        // over.
        request.again = true;
        request.folder = data() + "Compta/";
        request.target = 3;
        // Answers in place of the accounting program: logs the account, then accepts it unless it
        // is the refused one.
        accountingLink().checkAccount = [this](QObject*, const QString& account, const QString&) {
            asked << account;
            return account != refused;
        };
    }
    void TearDown() override
    {
        resetAccountingLink();
        accounting::lienCompta() = {};
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    static void execute(const QString& sql) { companyDatabase()->Execute(sql); }
    QStringList run()
    {
        // The log is cleared so that it covers one run. View, writer and run are built anew as
        // well, so anything carried over would have to live outside them.
        asked.clear();
        Records view;
        TransferWriter writer;
        TransferRun(writer, &view).run(request);
        return view.rows;
    }

    TransferRequest request;
    QStringList asked;
    QString refused;
};

TEST_F(TransferBetweenRunsTest, AccountsChangedOnAnotherWorkstationBetweenTwoRunsAreTheNextRunsOwn)
{
    Messages m;
    const QStringList invoice = {"411BENARD D180", "701100000 C100", "706100000 C50", "445710000 C30"};
    // Repeats the sales rows for both invoices and then adds the supplier's, since the sales
    // journal is expected before the purchase journal.
    const auto expected = [](const QStringList& sales, const QStringList& purchases) {
        QStringList rows;
        for (const char* code : {"FA000001", "FA000002"})
            for (const QString& r : sales)
                rows << QString::fromLatin1(code) + QLatin1Char(' ') + r;
        for (const QString& r : purchases)
            rows << QStringLiteral("FF0001 ") + r;
        return rows;
    };
    EXPECT_EQ(run().join('|').toStdString(),
              expected(invoice, {"401DUPONT C120", "607100000 D100", "445660000 D20"}).join('|').toStdString());
    // Each account is checked with the accounting program once a run.
    EXPECT_EQ(asked, QStringList({"411BENARD", "701100000", "706100000", "445710000", "401DUPONT", "607100000",
                                  "445660000"}));

    {
        // The changes go through a second connection, as they would from another machine.
        // CompteTvaDed is left alone, which is why 445660000 appears in both runs.
        auto other = dao::OpenDatabase(companyDatabase()->Name());
        other->Execute("UPDATE Tva SET CompteVenteF = '701200000', CompteMO = '706200000', CompteAchatF = '607200000', "
                       "CompteTvaCol = '445712000' WHERE Code = 1");
        other->Execute("UPDATE Client SET Compte = '411MARTIN' WHERE Code = 'BENARD'");
        other->Execute("UPDATE Fournisseur SET Compte = '401DUPOND' WHERE Code = 'DUPONT'");
        other->Close();
    }
    // A refusal does not take the account out of the transfer: 706200000 still gets its C50 in the
    // rows below.
    refused = "706200000";
    EXPECT_EQ(run().join('|').toStdString(),
              expected({"411MARTIN D180", "701200000 C100", "706200000 C50", "445712000 C30"},
                       {"401DUPOND C120", "607200000 D100", "445660000 D20"})
                  .join('|')
                  .toStdString());
    // Both sales invoices use 701200000 and 706200000. The accepted account is asked for once and
    // then remembered, the refused one is asked for with each invoice, hence 2.
    EXPECT_EQ(asked.count("701200000"), 1) << asked.join(' ').toStdString();
    EXPECT_EQ(asked.count("706200000"), 2) << "an account the user would not create is asked for again";
    // The first run had already had this account accepted, so a count of 1 shows that an
    // acceptance lasts for one run.
    EXPECT_EQ(asked.count("445660000"), 1) << "the next run asks again";
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();
}

} // namespace
