#include "links/transfer/TransferRun.h"
#include "links/transfer/TransferView.h"
#include "links/transfer/TransferWriter.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "links/accounting/LienCompta.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace accountingtransfer;

namespace {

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
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        ASSERT_TRUE(QDir().mkpath(data() + "Compta"));
        execute("DELETE * FROM Tva");
        execute("INSERT INTO Tva (Code, Taux, CompteTvaCol) VALUES (1, 20, '445710000')");
        // A progress series: 1500 then 2000 cumulated, 704 rising by 600
        // and 706 falling by 100.
        invoice("FA000001", "", 1500, 1500, 1, 1000, 500);
        invoice("FA000002", "FA000001", 2000, 500, 2, 1600, 400);
        request.start = QDate(2026, 3, 1);
        request.end = QDate(2026, 3, 31);
        request.salesJournal = "VT";
        request.folder = data() + "Compta/";
        request.target = 3;
    }
    void TearDown() override
    {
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
    static void invoice(const QString& code, const QString& previous, double ht, double htNet, int day, double supplies,
                        double labour)
    {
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
    Messages m;
    const QStringList first = run();
    EXPECT_EQ(first, QStringList({"FA000001 411000000 D1800", "FA000001 704000000 C1000", "FA000001 706000000 C500",
                                  "FA000001 445710000 C300", "FA000002 411000000 D600", "FA000002 704000000 C600",
                                  "FA000002 706000000 D100", "FA000002 445710000 C100"}));
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();

    request.again = true;
    EXPECT_EQ(run(), first) << "the previous invoice's revenue is still there";
    EXPECT_EQ(value("SELECT Count(*) FROM HistoCompte WHERE Code = 'FA000002'").toInt(), 2);
    EXPECT_EQ(value("SELECT Cumul FROM HistoCompte WHERE Code = 'FA000002' AND Compte = '704000000'").toDouble(), 1600);
    EXPECT_EQ(value("SELECT Count(*) FROM HistoCompte WHERE Code = 'FA000001'").toInt(), 2);

    // Only the second one again: its increase still comes off the first.
    request.start = QDate(2026, 3, 2);
    EXPECT_EQ(run(), first.mid(4));
}

// The period is read a batch of invoices at a time: an invoice of the
// second batch is still sent, its progress taken off its previous invoice
// of the first.
TEST_F(SalesTransferTest, AnInvoicePastTheFirstBatchIsSentWithTheIncreaseOverItsPreviousOne)
{
    for (int i = 1; i < 500; ++i)
        invoice(QStringLiteral("FB%1").arg(i, 6, 10, QLatin1Char('0')), "", 100, 100, 1, 100, 0);
    Messages m;
    const QStringList rows = run();
    ASSERT_EQ(rows.size(), 4 + 499 * 3 + 4);
    EXPECT_EQ(rows.mid(rows.size() - 4), QStringList({"FA000002 411000000 D600", "FA000002 704000000 C600",
                                                      "FA000002 706000000 D100", "FA000002 445710000 C100"}));
    EXPECT_EQ(value("SELECT Count(*) FROM Facture WHERE TransCompta = False").toInt(), 0);
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join("|").toStdString();
}

// The accounting program may not have read a Satelit file yet: the next
// run keeps it whole, its account records included, under a dated name,
// and a run in the same second does not take that name again.
TEST_F(SalesTransferTest, ASatelitFileLeftByAnEarlierRunIsKeptWhole)
{
    const auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString folder = data() + "Compta/";
    request.target = 4;
    run();
    const QByteArray first = read(folder + "ECRITURE.WIN");
    ASSERT_EQ(first.size(), (8 + 4) * 145) << "eight entries, then four accounts";

    request.again = true;
    for (int runs = 1; runs <= 2; ++runs) {
        Revenue view;
        TransferWriter writer;
        TransferRun(writer, &view).run(request);
        const QStringList kept = QDir(folder).entryList({"ECRITURE-*.WIN"}, QDir::Files, QDir::Name);
        ASSERT_EQ(kept.size(), runs);
        EXPECT_TRUE(kept.contains(QFileInfo(writer.keptFile()).fileName()));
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
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows[0].startsWith("FA000002"));
    EXPECT_FALSE(value("SELECT TransCompta FROM Facture WHERE Code = 'FA000001'").toBool());
    EXPECT_TRUE(value("SELECT TransCompta FROM Facture WHERE Code = 'FA000002'").toBool());
}

} // namespace
