/*
 * Runs whole transfers from a company database and checks the rows shown, the files written and
 * what is stored back in the tables. The fixture opens a company, stores a two-invoice progress
 * series and prepares a request; run then passes that request to a TransferRun with a new writer
 * and a view that records rows. Tests change the request or the tables between runs. What must
 * survive from one run to the next therefore lives in the database or in the target folder, namely
 * the TransCompta mark, the HistoCompte revenue and earlier output files.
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
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace accountingtransfer;

namespace {

// Stands in for the transfer window: each entry the run displays becomes one short text such as
// "FA000001 411000000 D1800", with D or C for the side and the amount unsigned.
class Revenue : public TransferView {
public:
    void TransAff(const QString&, const QString& piece, const QDate&, const QString& account, const QString&,
                  double amount, bool isDebit, bool) override
    {
        rows << QStringLiteral("%1 %2 %3%4").arg(piece, account, isDebit ? "D" : "C").arg(amount);
    }
    QStringList rows;
};

class SalesTransferTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The company must exist and be current before OuvreSociete, and be open before the
        // statements below, which go through companyDatabase().
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        ASSERT_TRUE(QDir().mkpath(data() + "Compta"));
        // The VAT table is emptied first so that code 1 has exactly the rate and account the
        // expected rows rely on.
        execute("DELETE * FROM Tva");
        execute("INSERT INTO Tva (Code, Taux, CompteTvaCol) VALUES (1, 20, '445710000')");
        // A progress series: 1500 then 2000 cumulated, 704 rising by 600
        // and 706 falling by 100.
        invoice("FA000001", "", 1500, 1500, 1, 1000, 500);
        invoice("FA000002", "FA000001", 2000, 500, 2, 1600, 400);
        request.start = QDate(2026, 3, 1);
        // The period covers both invoices, dated 1 and 2 March. Tests narrow or move it to choose
        // which of them are sent.
        request.end = QDate(2026, 3, 31);
        request.salesJournal = "VT";
        request.folder = data() + "Compta/";
        request.target = 3;
    }
    void TearDown() override
    {
        // The accounting link is global state and is reset so that the next test does not inherit
        // it. The company is closed before the task file, and both before the base fixture cleans
        // up.
        accounting::lienCompta() = {};
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    static void execute(const QString& sql) { companyDatabase()->Execute(sql); }
    static QVariant value(const QString& sql)
    {
        auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // Stores an invoice with one supply line and one labour line. ht, supplies and labour are
    // cumulative, htNet is this invoice's share, and VAT is 20 % of that share: 500 gives 100 and
    // a total of 600.
    static void invoice(const QString& code, const QString& previous, double ht, double htNet, int day, double supplies,
                        double labour)
    {
        // QString::arg replaces every occurrence of the lowest numbered marker, so %5 and %6 fill
        // both the code 1 column and the matching total. The date literal puts the month first.
        execute(QStringLiteral("INSERT INTO Facture (Code, [Date], Nom, FacPrec, CalculEuro, HT1, HTNet1, TVA1, "
                               "TotalHTNet, TotalTVA, TotalTTC, TransCompta) VALUES ('%1', #03/%2/2026#, 'Bénard', "
                               "'%3', True, %4, %5, %6, %5, %6, %7, False)")
                    .arg(code)
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(previous)
                    .arg(ht)
                    .arg(htNet)
                    .arg(htNet * 0.2)
                    .arg(htNet * 1.2));
        const QString line = QStringLiteral("INSERT INTO FactureLigne (Code, NumLig, Type, NivTr, Qte, PvNetEuro, Tva, "
                                            "Compte) VALUES ('%1', %2, '%3', 1, 1, %4, 1, '%5')");
        execute(line.arg(code).arg(1).arg("F").arg(supplies).arg("704000000"));
        execute(line.arg(code).arg(2).arg("M").arg(labour).arg("706000000"));
    }
    // Builds a new view and writer for each call, so rows do not add up between runs and nothing
    // is carried over in these objects.
    QStringList run()
    {
        Revenue view;
        TransferWriter writer;
        TransferRun(writer, &view).run(request);
        return view.rows;
    }

    TransferRequest request;
};

TEST_F(SalesTransferTest, ReTransferringAProgressInvoiceSendsTheSameIncreaseAndKeepsOneHistory)
{
    // Declared before the run so that it collects the messages shown; an uneventful transfer must
    // show none.
    Messages m;
    const QStringList first = run();
    EXPECT_EQ(first, QStringList({"FA000001 411000000 D1800", "FA000001 704000000 C1000", "FA000001 706000000 C500",
                                  "FA000001 445710000 C300", "FA000002 411000000 D600", "FA000002 704000000 C600",
                                  "FA000002 706000000 D100", "FA000002 445710000 C100"}));
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();

    // The first run has marked both invoices as transferred; this flag makes the next one take
    // them again.
    request.again = true;
    EXPECT_EQ(run(), first) << "the previous invoice's revenue is still there";
    // Two records per invoice, one for each revenue account, even after two runs: a repeated
    // transfer replaces the history instead of adding to it. Were it added, the cumulative figure
    // would no longer be 1600.
    EXPECT_EQ(value("SELECT Count(*) FROM HistoCompte WHERE Code = 'FA000002'").toInt(), 2);
    EXPECT_EQ(value("SELECT Cumul FROM HistoCompte WHERE Code = 'FA000002' AND Compte = '704000000'").toDouble(), 1600);
    EXPECT_EQ(value("SELECT Count(*) FROM HistoCompte WHERE Code = 'FA000001'").toInt(), 2);

    // Only the second one again: its increase still comes off the first.
    request.start = QDate(2026, 3, 2);
    // FA000001 lies outside the period now, so its revenue can only come from the stored history.
    // The four rows of FA000002 still show 600 and -100, not the full 1600 and 400.
    EXPECT_EQ(run(), first.mid(4));
}

// The period is read a batch of invoices at a time: an invoice of the
// second batch is still sent, its progress taken off its previous invoice
// of the first.
TEST_F(SalesTransferTest, AnInvoicePastTheFirstBatchIsSentWithTheIncreaseOverItsPreviousOne)
{
    // These 499 invoices share 1 March with FA000001, which puts 500 invoices ahead of FA000002,
    // dated 2 March.
    for (int i = 1; i < 500; ++i)
        invoice(QStringLiteral("FB%1").arg(i, 6, 10, QLatin1Char('0')), "", 100, 100, 1, 100, 0);
    Messages m;
    const QStringList rows = run();
    // FA000001 and FA000002 give four rows each. The others give three, customer, supplies and
    // VAT, because their labour line is worth 0 and produces no entry.
    ASSERT_EQ(rows.size(), 4 + 499 * 3 + 4);
    EXPECT_EQ(rows.mid(rows.size() - 4), QStringList({"FA000002 411000000 D600", "FA000002 704000000 C600",
                                                      "FA000002 706000000 D100", "FA000002 445710000 C100"}));
    // Every invoice has been marked, in the second batch as in the first.
    EXPECT_EQ(value("SELECT Count(*) FROM Facture WHERE TransCompta = False").toInt(), 0);
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();
}

// The accounting program may not have read a Satelit file yet: the next
// run keeps it whole, its account records included, under a dated name,
// and a run in the same second does not take that name again.
TEST_F(SalesTransferTest, ASatelitFileLeftByAnEarlierRunIsKeptWhole)
{
    // A file that cannot be opened reads as empty. The size check on the first file keeps two such
    // empty results from passing as equal.
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString folder = data() + "Compta/";
    request.target = 4;
    run();
    const QByteArray first = read(folder + "ECRITURE.WIN");
    // Each record takes 145 bytes. The two invoices give eight entries on four distinct accounts,
    // so 12 × 145 = 1740.
    ASSERT_EQ(first.size(), (8 + 4) * 145) << "eight entries, then four accounts";

    request.again = true;
    for (int runs = 1; runs <= 2; ++runs) {
        // The view and writer are built here rather than through run(), because the writer is
        // asked afterwards for the name of the file it kept.
        Revenue view;
        TransferWriter writer;
        TransferRun(writer, &view).run(request);
        const QStringList kept = QDir(folder).entryList({"ECRITURE-*.WIN"}, QDir::Files, QDir::Name);
        // One more kept file per pass. The two passes normally follow within the same second, so a
        // name reused on the second pass would leave one file where two are expected.
        ASSERT_EQ(kept.size(), runs);
        EXPECT_TRUE(kept.contains(QFileInfo(writer.keptFile()).fileName()));
        // The runs send the same invoices, so the kept file and the new one must both equal the
        // first. A new file appended to the old one would be longer.
        EXPECT_EQ(read(writer.keptFile()), first) << "the earlier run, whole";
        EXPECT_EQ(read(folder + "ECRITURE.WIN"), first) << "this run only";
        EXPECT_EQ(messageFinTransfert(8, writer.keptFile()),
                  "i#8 écritures générées.@@Le fichier du transfert précédent est conservé sous le nom@"
                      + QFileInfo(writer.keptFile()).fileName() + ".");
    }
}

TEST_F(SalesTransferTest, ALockedInvoiceIsNotTransferred)
{
    execute("UPDATE Facture SET Locked = True WHERE Code = 'FA000001'");
    const QStringList rows = run();
    // Asserted before rows[0] is read, which needs a non-empty list.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows[0].startsWith("FA000002"));
    // The locked invoice also stays unmarked, so it remains to be transferred, while the other one
    // is sent and marked as usual.
    EXPECT_FALSE(value("SELECT TransCompta FROM Facture WHERE Code = 'FA000001'").toBool());
    EXPECT_TRUE(value("SELECT TransCompta FROM Facture WHERE Code = 'FA000002'").toBool());
}

// An invoice as the body stores it: a section of quantity 2 holding 18,50
// m² of a partition whose components are stored at the work's level. Each
// account gets its components for the 37 m²: 2,1 × 6,40 × 37 = 497,28 and
// 2,4 × 3,10 × 37 = 275,28 of supplies, 0,75 × 39,99 × 37 = 1 109,7225 of
// labour; the invoice's 2 × 18,5 × 50,87 = 1 882,19 takes the 9 cents
// over off them.
TEST_F(SalesTransferTest, AWorksComponentsAreSentForTheQuantitiesHoldingThem)
{
    execute("INSERT INTO Facture (Code, [Date], Nom, CalculEuro, HT1, HTNet1, TVA1, TotalHTNet, TotalTVA, TotalTTC, "
            "TransCompta) VALUES ('FA000010', #04/02/2026#, 'Bénard', True, 1882.19, 1882.19, 376.44, 1882.19, "
            "376.44, 2258.63, False)");
    const QString line = QStringLiteral("INSERT INTO FactureLigne (Code, NumLig, Type, NivTr, NivOuv, Qte, PvNetEuro, "
                                        "Tva) VALUES ('FA000010', %1, '%2', 1, %3, %4, %5, 1)");
    execute(line.arg(1).arg("T").arg(0).arg(2).arg(0));
    execute(line.arg(2).arg("O").arg(1).arg(18.5).arg(50.87));
    execute(line.arg(3).arg(QString(QChar(0xD6))).arg(1).arg(0).arg(0));
    execute(line.arg(4).arg("F").arg(1).arg(2.1).arg(6.40));
    execute(line.arg(5).arg("F").arg(1).arg(2.4).arg(3.10));
    execute(line.arg(6).arg("M").arg(1).arg(0.75).arg(39.99));
    // A single day in April, which leaves out the two March invoices of the fixture.
    request.start = request.end = QDate(2026, 4, 2);
    Messages m;
    // 497,28 + 275,28 = 772,56 and 1 109,72: 9 cents over 1 882,19, taken
    // 5 then 4 (a share of half, rounded).
    EXPECT_EQ(run(), QStringList({"FA000010 411000000 D2258.63", "FA000010 707000000 C772.51",
                                  "FA000010 706000000 C1109.68", "FA000010 445710000 C376.44"}));
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();
}

// A run reads the VAT codes, the customers and the suppliers once: what
// another workstation changes between two runs is the next run's.
class SalesTransferBetweenRunsTest : public SalesTransferTest {
protected:
    void SetUp() override
    {
        SalesTransferTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that method alone. Without this test, the
        // statements below would run on a company that may not be open.
        if (HasFatalFailure())
            return;
        // The invoices and the VAT code of the base fixture are replaced, as their lines name
        // their own accounts and would hide a change in the VAT table.
        execute("DELETE * FROM FactureLigne");
        execute("DELETE * FROM Facture");
        execute("DELETE * FROM Tva");
        execute("INSERT INTO Tva (Code, Taux, CompteTvaCol, CompteTvaDed, CompteVenteF, CompteMO, CompteAchatF) "
                "VALUES (1, 20, '445710000', '445660000', '701100000', '706100000', '607100000')");
        execute("INSERT INTO Client (Code, Nom, Compte) VALUES ('BENARD', 'Bénard', '411BENARD')");
        execute("INSERT INTO Fournisseur (Code, Nom, Compte) VALUES ('DUPONT', 'Dupont', '401DUPONT')");
        // Two invoices and a supplier invoice whose lines have no account:
        // each takes its VAT code's.
        for (const char* code : {"FA000001", "FA000002"}) {
            // Two invoices with the same customer and VAT code, so that one run meets each sales
            // account twice and shows whether it asks about it again.
            execute(QStringLiteral("INSERT INTO Facture (Code, [Date], Nom, CodeClient, CalculEuro, HT1, HTNet1, TVA1, "
                                   "TotalHTNet, TotalTVA, TotalTTC) VALUES ('%1', #03/10/2026#, 'Bénard', 'BENARD', "
                                   "True, 150, 150, 30, 150, 30, 180)")
                        .arg(code));
            const QString line = QStringLiteral("INSERT INTO FactureLigne (Code, NumLig, Type, NivTr, Qte, PvNetEuro, "
                                                "Tva) VALUES ('%1', %2, '%3', 1, 1, %4, 1)");
            execute(line.arg(code).arg(1).arg("F").arg(100));
            execute(line.arg(code).arg(2).arg("M").arg(50));
        }
        execute("INSERT INTO FactureFour (Code, [Date], CodeFou, TotalHT, TotalTVA, TotalTTC, TotalNet, CalculEuro) "
                "VALUES ('FF0001', #03/10/2026#, 'DUPONT', 100, 20, 120, 120, True)");
        execute("INSERT INTO FactureFourLigne (Code, NumLig, Qte, PA, CodeTva) VALUES ('FF0001', 1, 1, 100, 1)");
        request.purchaseJournal = "AC";
        request.again = true;
        // Takes the place of the accounting program's check: it notes the question and accepts the
        // account unless it is the refused one. It captures the fixture, so TearDown has to reset
        // the link before the fixture is destroyed.
        accountingLink().checkAccount = [this](QObject*, const QString& account, const QString&) {
            asked << account;
            return account != refused;
        };
    }
    void TearDown() override
    {
        resetAccountingLink();
        SalesTransferTest::TearDown();
    }
    // Hides the base run to empty the list of questions first, so asked describes the latest run
    // only.
    QStringList run()
    {
        asked.clear();
        return SalesTransferTest::run();
    }

    QStringList asked;
    QString refused;
};

TEST_F(SalesTransferBetweenRunsTest, AccountsChangedOnAnotherWorkstationBetweenTwoRunsAreTheNextRunsOwn)
{
    Messages m;
    const QStringList invoice = {"411BENARD D180", "701100000 C100", "706100000 C50", "445710000 C30"};
    // Builds the rows of a full run: the sales rows once for each invoice, then the rows of the
    // supplier invoice.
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
        // A second connection to the same database plays the other workstation: the changes do not
        // pass through the connection the transfer uses. It is closed before the next run.
        auto other = dao::OpenDatabase(companyDatabase()->Name());
        other->Execute("UPDATE Tva SET CompteVenteF = '701200000', CompteMO = '706200000', CompteAchatF = '607200000', "
                       "CompteTvaCol = '445712000' WHERE Code = 1");
        other->Execute("UPDATE Client SET Compte = '411MARTIN' WHERE Code = 'BENARD'");
        other->Execute("UPDATE Fournisseur SET Compte = '401DUPOND' WHERE Code = 'DUPONT'");
        other->Close();
    }
    // Refusing the account does not stop the transfer: its rows are still expected below.
    refused = "706200000";
    EXPECT_EQ(run().join('|').toStdString(),
              expected({"411MARTIN D180", "701200000 C100", "706200000 C50", "445712000 C30"},
                       {"401DUPOND C120", "607200000 D100", "445660000 D20"})
                  .join('|')
                  .toStdString());
    EXPECT_EQ(asked.count("701200000"), 1) << asked.join(' ').toStdString();
    // An accepted account is remembered for the rest of the run, a refused one is not: both
    // invoices use 706200000, hence two questions, against one for 701200000.
    EXPECT_EQ(asked.count("706200000"), 2) << "an account the user would not create is asked for again";
    EXPECT_EQ(asked.count("445660000"), 1) << "the next run asks again";
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();
}

} // namespace
