#include "core/tables/LockedWrite.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/RecordChange.h"
#include "core/tables/Tables.h"
#include "core/settings/Parametres.h"
#include "support/MessageRecorder.h"
#include "support/RecordsFixture.h"
#include "platform/runtime/RuntimeError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

// Several workstations on one company folder: this test binary started again
// on the job below, as real processes with their own connections and locks.
namespace {

const char* const kJobVariable = "TABLES_WORKSTATION_JOB";

struct Job {
    QString kind;
    QString folder;
    int count = 0;
    int worker = 0;
};

std::unique_ptr<dao::Recordset> devisTable(dao::Database* db, bool pessimistic)
{
    auto rs = OuvreTable(db, {QStringLiteral("Devis"), dao::dbOpenTable});
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    rs->SetLockEdits(pessimistic);
    return rs;
}

// Adds one to the number held in `Nom` of the record "COMPTE".
void incrementCounter(dao::Recordset& rs)
{
    rs.Fields("Nom").SetValue(QString::number(rs.Fields("Nom").Value().toString().toInt() + 1));
}

// Runs the job; its result line tells what went wrong, "ok" when nothing.
QString runJob(const Job& job)
{
    auto db = OuvreBase({job.folder + QStringLiteral("/Pradel.mdb")});
    setCompanyDatabase(db);
    setCompanySettingsPath(job.folder + QStringLiteral("/Ste.ini"));
    tables::setRetryPause(0.005);
    MessageRecorder messages;
    QStringList failures;
    // Longer runs by hand: scripts/workstations_soak.sh.
    const qint64 seconds = qEnvironmentVariableIntValue("WORKSTATIONS_SECONDS");
    QElapsedTimer clock;
    clock.start();
    int saved = 0;
    for (int i = 0; seconds > 0 ? clock.elapsed() < seconds * 1000 : i < job.count; ++i) {
        if (job.kind == QLatin1String("count") || job.kind == QLatin1String("count-locked")) {
            auto rs = devisTable(db.get(), job.kind == QLatin1String("count-locked"));
            if (!ChercheCle(rs.get(), QStringLiteral("="), {QStringLiteral("COMPTE")}))
                return QStringLiteral("no counter");
            if (saveRecordChange(rs.get(), incrementCounter) != 0)
                failures << QStringLiteral("refused");
        } else if (job.kind == QLatin1String("save") || job.kind == QLatin1String("save-locked")) {
            // The program's own save path: read, change, EnregistreModif.
            auto rs = devisTable(db.get(), job.kind == QLatin1String("save-locked"));
            if (!ChercheCle(rs.get(), QStringLiteral("="), {QStringLiteral("COMPTE")}))
                return QStringLiteral("no counter");
            rs->Edit();
            incrementCounter(*rs);
            if (EnregistreModif(rs.get()) == 0)
                ++saved;
        } else if (job.kind == QLatin1String("own-field")) {
            // Worker 1 writes the name, worker 2 the code's twin in table Salarie.
            auto rs = OuvreTable(db.get(), {QStringLiteral("Salarie"), dao::dbOpenTable});
            rs->SetIndex(QStringLiteral("PrimaryKey"));
            rs->SetLockEdits(false);
            if (!ChercheCle(rs.get(), QStringLiteral("="), {1}))
                return QStringLiteral("no record");
            rs->Edit();
            rs->Fields(job.worker == 1 ? "Nom" : "Note").SetValue(QStringLiteral("%1-%2").arg(job.worker).arg(i + 1));
            // Refused when the other saved first: the record is read again.
            if (EnregistreModif(rs.get()) == 0)
                saved = i + 1;
        } else if (job.kind == QLatin1String("codes")) {
            auto rs = devisTable(db.get(), false);
            rs->AddNew();
            rs->Fields("Nom").SetValue(QStringLiteral("poste %1").arg(job.worker));
            if (saveUnderNextCode(rs.get(), QStringLiteral("Code"), 8).toString().isEmpty())
                failures << QStringLiteral("no code");
        }
    }
    // The one message a save refused for another workstation's change may show.
    const QString changed = QStringLiteral("Les données ont été mises à jour par une autre tâche.");
    for (const QString& text : std::as_const(messages.texts))
        if (text.trimmed() != changed)
            failures << text;
    setCompanySettingsPath(QString());
    setCompanyDatabase(nullptr);
    FermeBase(db);
    if (!failures.isEmpty())
        return failures.join(QLatin1Char('|'));
    return job.kind.startsWith(QLatin1String("save")) || job.kind == QLatin1String("own-field")
               ? QStringLiteral("ok %1").arg(saved)
               : QStringLiteral("ok");
}

// Starts one workstation per worker on the job and gives each one's result.
QStringList runWorkstations(const QString& kind, const QString& folder, int workers, int count)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 1; w <= workers; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kJobVariable), QStringLiteral("%1 %2 %3 %4").arg(kind).arg(count).arg(w).arg(folder));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({QStringLiteral("--gtest_filter=WorkstationsJobTest.Run")});
        p->start();
        processes.push_back(std::move(p));
    }
    QStringList results;
    for (auto& p : processes) {
        p->waitForFinished(120000);
        QString result = QStringLiteral("no result");
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (line.startsWith("@@"))
                result = QString::fromUtf8(line.mid(2));
        results << result;
    }
    return results;
}

// Salarie gets a second text field so two workstations can each change their own.
class WorkstationsTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        dao::TableDef td = base->TableDefs()[QStringLiteral("Salarie")];
        td.Fields().Append(td.CreateField(QStringLiteral("Note"), dao::dbText, 30));
    }
    QString field(const QString& sql)
    {
        auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toString();
    }
};

} // namespace

TEST(WorkstationsJobTest, Run)
{
    const QString text = qEnvironmentVariable(kJobVariable);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    Job job;
    job.kind = text.section(QLatin1Char(' '), 0, 0);
    job.count = text.section(QLatin1Char(' '), 1, 1).toInt();
    job.worker = text.section(QLatin1Char(' '), 2, 2).toInt();
    job.folder = text.section(QLatin1Char(' '), 3);
    QString result;
    try {
        result = runJob(job);
    } catch (const runtime::RuntimeError& e) {
        result = QStringLiteral("error %1 %2").arg(e.number()).arg(e.description());
    }
    std::cout << "@@" << result.toStdString() << std::endl;
}

// A change made again on the record as another workstation left it: no
// increment is lost, with optimistic and with pessimistic edits.
TEST_F(WorkstationsTest, FourWorkstationsIncrementingOneFieldLoseNothing)
{
    constexpr int kWorkers = 4;
    constexpr int kEach = 150;
    for (const char* kind : {"count", "count-locked"}) {
        SCOPED_TRACE(kind);
        base->Execute(QStringLiteral("DELETE FROM Devis"));
        add("Devis", {"COMPTE", "0"});
        const QStringList results = runWorkstations(QString::fromLatin1(kind), dir.path(), kWorkers, kEach);
        EXPECT_EQ(results.join(' ').toStdString(), QStringList(kWorkers, QStringLiteral("ok")).join(' ').toStdString());
        EXPECT_EQ(field(QStringLiteral("SELECT Nom FROM Devis WHERE Code = 'COMPTE'")).toInt(), kWorkers * kEach);
    }
}

// Workstations adding one to a shared counter through the save every form
// uses: the file ends equal to the saves reported done. An optimistic save
// that meets another's change is refused with its message, never written
// over it; a pessimistic Edit waits for the lock. With WORKSTATIONS_COUNT
// and WORKSTATIONS_SECONDS it runs longer (scripts/workstations_soak.sh).
TEST_F(WorkstationsTest, EverySaveReportedDoneIsInTheFile)
{
    const int workers = qEnvironmentVariableIntValue("WORKSTATIONS_COUNT") > 0
                            ? qEnvironmentVariableIntValue("WORKSTATIONS_COUNT")
                            : 4;
    constexpr int kEach = 100;
    for (const char* kind : {"save", "save-locked"}) {
        SCOPED_TRACE(kind);
        base->Execute(QStringLiteral("DELETE FROM Devis"));
        add("Devis", {"COMPTE", "0"});
        const QStringList results = runWorkstations(QString::fromLatin1(kind), dir.path(), workers, kEach);
        int saved = 0;
        int fewest = -1;
        for (const QString& result : results) {
            // A workstation that failed reports no saves, whatever numbers its error holds.
            const bool ok = result.startsWith(QLatin1String("ok "));
            EXPECT_TRUE(ok) << result.toStdString();
            const int own = ok ? result.section(QLatin1Char(' '), 1, 1).toInt() : 0;
            saved += own;
            fewest = fewest < 0 ? own : std::min(fewest, own);
        }
        const int inFile = field(QStringLiteral("SELECT Nom FROM Devis WHERE Code = 'COMPTE'")).toInt();
        std::cout << kind << ": saves reported done " << saved << ", counter in the file " << inFile
                  << ", fewest by one workstation " << fewest << std::endl;
        EXPECT_EQ(inFile, saved);
        EXPECT_GT(saved, 0);
        // Over a long run every workstation gets the lock in its turn.
        if (qEnvironmentVariableIntValue("WORKSTATIONS_SECONDS") > 0) {
            EXPECT_GT(fewest, 0);
        }
        if (QLatin1String(kind) == QLatin1String("save-locked") && qEnvironmentVariableIntValue("WORKSTATIONS_SECONDS") == 0) {
            EXPECT_EQ(saved, workers * kEach) << "a pessimistic save waits, it is never refused";
        }
    }
}

// Each workstation changes its own field of one record: a save refused
// because the other saved first writes nothing, so each field ends at the
// last value its workstation saved.
TEST_F(WorkstationsTest, TwoWorkstationsChangingTwoFieldsOfOneRecordBothKeepTheirs)
{
    constexpr int kEach = 200;
    add("Salarie", {1, "-", "-"});
    const QStringList results = runWorkstations(QStringLiteral("own-field"), dir.path(), 2, kEach);
    ASSERT_EQ(results.size(), 2);
    for (const QString& result : results)
        EXPECT_TRUE(result.startsWith(QLatin1String("ok "))) << result.toStdString();
    auto lastSaved = [&](int worker) {
        const QString n = results[worker - 1].section(QLatin1Char(' '), 1, 1);
        return n == QLatin1String("0") ? QStringLiteral("-") : QStringLiteral("%1-%2").arg(worker).arg(n);
    };
    EXPECT_EQ(field(QStringLiteral("SELECT Nom FROM Salarie WHERE Numero = 1")).toStdString(), lastSaved(1).toStdString());
    EXPECT_EQ(field(QStringLiteral("SELECT Note FROM Salarie WHERE Numero = 1")).toStdString(), lastSaved(2).toStdString());
}

// Codes taken and saved in one step: no save refused, no message, every
// code once and none skipped.
TEST_F(WorkstationsTest, FourWorkstationsCreatingRecordsGetUniqueGaplessCodes)
{
    constexpr int kWorkers = 4;
    constexpr int kEach = 60;
    const QStringList results = runWorkstations(QStringLiteral("codes"), dir.path(), kWorkers, kEach);
    EXPECT_EQ(results.join(' ').toStdString(), QStringList(kWorkers, QStringLiteral("ok")).join(' ').toStdString());
    auto rs = base->OpenRecordset(QStringLiteral("SELECT Code FROM Devis ORDER BY Code"), dao::dbOpenSnapshot);
    QStringList codes;
    for (; !rs->Eof(); rs->MoveNext())
        codes << rs->Fields(0).Value().toString();
    QStringList expected;
    for (int n = 1; n <= kWorkers * kEach; ++n)
        expected << QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    EXPECT_EQ(codes.join(' ').toStdString(), expected.join(' ').toStdString());
}

// A save leaves its commit in the WAL for SQLite to fold back later, with
// no checkpoint around it, and another workstation reads it at once.
TEST_F(WorkstationsTest, ASaveIsReadElsewhereAtOnceWithNoCheckpointAroundIt)
{
    add("Devis", {"COMPTE", "0"});
    auto other = dao::OpenDatabase(path);
    auto rs = OuvreTable(base.get(), {QStringLiteral("Devis"), dao::dbOpenTable});
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(ChercheCle(rs.get(), QStringLiteral("="), {QStringLiteral("COMPTE")}));
        ASSERT_EQ(saveRecordChange(rs.get(), incrementCounter), 0);
        auto seen = other->OpenRecordset(QStringLiteral("SELECT Nom FROM Devis WHERE Code = 'COMPTE'"), dao::dbOpenSnapshot);
        EXPECT_EQ(seen->Fields(0).Value().toInt(), i);
    }
    // The file alone, copied while both keep it open, has yet to take the
    // saves in WAL; a rollback journal writes them into it at each commit.
    const QString copy = dir.filePath(QStringLiteral("copie.mdb"));
    ASSERT_TRUE(QFile::copy(path, copy));
    auto alone = dao::OpenDatabase(copy, false, true);
    auto inCopy = alone->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Devis"), dao::dbOpenSnapshot);
    EXPECT_EQ(inCopy->Fields(0).Value().toInt(), qEnvironmentVariableIntValue("VELMAROT_ROLLBACK_JOURNAL") == 1 ? 1 : 0);
}
