/*
 * Checks that a purchase transfer cut off by SIGKILL can be completed by a later run with no
 * invoice lost or doubled. The fixture commits the invoices, then starts this binary as a child
 * process with the record count, database path and folder packed into one environment variable.
 * The child's view counts records and kills the process at the chosen one. After several such
 * deaths the parent makes a last run without a view, then counts the records of each piece in the
 * file and the invoices still unmarked.
 */
#include "links/transfer/TransferRun.h"
#include "links/transfer/TransferView.h"
#include "links/transfer/TransferWriter.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "links/accounting/LienCompta.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <iostream>
#include <map>
#include <unistd.h>

using namespace accountingtransfer;

// A transfer killed part-way, then run again: this test binary started as
// the workstation that runs the transfer and kills itself after a given
// number of records, torn pieces and half-committed batches included.
namespace {

// The variable holds count|database|folder. When it is unset, the job test skips itself.
const char* const kJob = "TRANSFER_KILL_JOB";
constexpr int kInvoices = 1200; // 3 records each, marked 500 at a time

class KillAfter : public TransferView {
public:
    explicit KillAfter(int records) : left_(records) {}
    void TransAff(const QString&, const QString&, const QDate&, const QString&, const QString&, double, bool,
                  bool) override
    {
        // SIGKILL cannot be caught, so no destructor runs and nothing buffered in the process is
        // flushed. A run with fewer records than the count never reaches zero and ends normally.
        if (--left_ == 0)
            ::kill(::getpid(), SIGKILL);
    }
    void TransAffTexte(const QString&, double, bool) override {}

private:
    int left_;
};

// Shared by the killed runs and the final one, so that they select the same invoices and work on
// the same file.
TransferRequest purchases(const QString& folder)
{
    TransferRequest r;
    r.start = QDate(2026, 3, 1);
    r.end = QDate(2026, 3, 31);
    r.purchaseJournal = QStringLiteral("AC");
    r.folder = folder;
    r.target = 3;
    return r;
}

class TransferKillTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        ASSERT_TRUE(QDir().mkpath(data() + "Compta"));
        auto db = companyDatabase();
        // The inserts share one transaction, which has to be committed before a child opens the
        // database through its own connection, or the child would not see the invoices.
        dao::Transaction t(*db);
        db->Execute("DELETE * FROM Tva");
        db->Execute("INSERT INTO Tva (Code, Taux, CompteTvaDed) VALUES (1, 20, '445660000')");
        db->Execute("INSERT INTO Fournisseur (Code, Nom, Compte) VALUES ('DUPONT', 'Dupont', '401DUPONT')");
        for (int i = 1; i <= kInvoices; ++i) {
            // Padding to five digits turns 7 into FF00007, seven characters, which fits the 8
            // bytes that recordsPerPiece reads as the piece.
            const QString code = QStringLiteral("FF%1").arg(i, 5, 10, QLatin1Char('0'));
            db->Execute(QStringLiteral("INSERT INTO FactureFour (Code, [Date], CodeFou, Nom, TotalHT, TotalTVA, TotalTTC, "
                                       "TotalNet, CalculEuro, TransCompta) VALUES ('%1', #03/10/2026#, 'DUPONT', "
                                       "'Dupont', 100, 20, 120, 120, True, False)")
                            .arg(code));
            db->Execute(QStringLiteral("INSERT INTO FactureFourLigne (Code, NumLig, Qte, PA, Compte, CodeTva) "
                                       "VALUES ('%1', 1, 2, 50, '601000000', 1)")
                            .arg(code));
        }
        t.Commit();
    }
    void TearDown() override
    {
        accounting::lienCompta() = {};
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }

    // Another workstation runs the transfer and dies after `records`.
    bool killedAfter(int records)
    {
        QProcess p;
        // Starts from the parent's variables, because the environment given to QProcess replaces
        // the inherited one as a whole.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kJob), QStringLiteral("%1|%2|%3")
                                                   .arg(records)
                                                   .arg(companyDatabase()->Name(), data() + "Compta/"));
        p.setProcessEnvironment(env);
        p.setProgram(QCoreApplication::applicationFilePath());
        // Limits the child to the job test; unfiltered, it would run the whole binary, the test
        // that started it included.
        p.setArguments({QStringLiteral("--gtest_filter=TransferKillJobTest.Run")});
        p.start();
        p.waitForFinished(120000);
        // Qt reports a process ended by a signal as CrashExit, so a child that got through its run
        // gives false.
        return p.exitStatus() == QProcess::CrashExit;
    }

    // The records of each piece in the journal's file; a record of another
    // length is counted under "torn".
    std::map<QString, int> recordsPerPiece()
    {
        QFile f(data() + "Compta/BR_AC.DAT");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        std::map<QString, int> pieces;
        // A record torn in the middle of the file shifts the slices after it, which then no longer
        // end in a line break and count as torn too. A short last slice fails the size test.
        for (qsizetype at = 0; at < bytes.size(); at += 690) {
            const QByteArray record = bytes.mid(at, 690);
            ++pieces[record.size() == 690 && record.endsWith("\r\n") ? QString::fromLatin1(record.left(8)).trimmed()
                                                                        : QStringLiteral("torn")];
        }
        return pieces;
    }
};

} // namespace

TEST(TransferKillJobTest, Run)
{
    const QString text = qEnvironmentVariable(kJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    // Opens the database by its path and sets the company's globals directly, where the fixture
    // goes through OuvreSociete.
    auto db = OuvreBase({text.section(QLatin1Char('|'), 1, 1)});
    setCompanyDatabase(db);
    setCompanySettingsPath(QFileInfo(db->Name()).absolutePath() + QStringLiteral("/Ste.ini"));
    KillAfter view(text.section(QLatin1Char('|'), 0, 0).toInt());
    TransferWriter writer;
    TransferRun run(writer, &view);
    run.run(purchases(text.section(QLatin1Char('|'), 2)));
}

// Killed inside the first piece, inside a piece just past a batch of marks,
// just before the next batch's marks and just after them: after the last
// run every invoice is in the file exactly once, whole, and marked.
// TRANSFER_KILLS=n kills n more times at random points.
TEST_F(TransferKillTest, AKilledTransferRunAgainSendsEveryInvoiceOnce)
{
    // The count starts afresh in each process. At 3 records a piece a batch is 1500 records: 1550
    // falls in piece 517, 1499 in piece 500 and 1501 on the first record of piece 501. The five
    // counts add up to 4852, more than the 3600 records there are, so the kills are all reached
    // only if pieces left unmarked pass through the view again.
    for (const int records : {2, 1550, 1499, 1501, 300})
        ASSERT_TRUE(killedAfter(records)) << records;
    // bounded(3600) gives 0 to 3599, hence the 1 added, as a count of 0 would never kill. The
    // result is not asserted because fewer records than the count may be left to send.
    for (int k = qEnvironmentVariableIntValue("TRANSFER_KILLS"); k > 0; --k)
        killedAfter(1 + QRandomGenerator::global()->bounded(3 * kInvoices));
    Messages m;
    TransferWriter writer;
    TransferRun run(writer, nullptr);
    run.run(purchases(data() + "Compta/"));

    const std::map<QString, int> pieces = recordsPerPiece();
    // Every invoice counts as missing until its piece is found. A piece sent twice has 6 records;
    // one cut short also differs from 3 and is counted here too.
    int twice = 0;
    int missing = kInvoices;
    for (const auto& [piece, records] : pieces) {
        if (piece == QLatin1String("torn"))
            continue;
        --missing;
        if (records != 3)
            ++twice;
    }
    std::cout << "invoices sent more than once " << twice << ", missing " << missing << ", torn records "
              << (pieces.count(QStringLiteral("torn")) ? pieces.at(QStringLiteral("torn")) : 0) << std::endl;
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(pieces.count(QStringLiteral("torn")), 0u);
    auto rs = companyDatabase()->OpenRecordset("SELECT COUNT(*) FROM FactureFour WHERE TransCompta = False",
                                               dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields(0).Value().toInt(), 0);
}
