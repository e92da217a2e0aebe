#include "Fixture.h"
#include "JournalScope.h"

#include "platform/dao/Database.h"
#include "platform/dao/ReadSnapshot.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <iostream>
#include <optional>

using namespace dao;

// How long a save of another workstation, made every 20 ms, waits while
// this one reads and then computes, lists or prints inside one user
// action, in either journal: the longest save and the failures. A
// measure, run by hand (scripts/readers_soak.sh); ActionHoldTest checks
// the rule itself.
namespace {

const char* const kHoldSaverDatabase = "READ_HOLD_SAVER_DB";
constexpr int kHoldPrintedRows = 20000;

// Set by hand: the seconds of computing and of listing.
int holdMeasureSeconds() { return qEnvironmentVariableIntValue("READ_HOLD_SECONDS"); }

QString holdSaverStopFile(const QString& path) { return path + QStringLiteral(".stop"); }

// The other workstation: this binary again, saving every 20 ms until told
// to stop.
class HoldSaver {
public:
    explicit HoldSaver(const QString& path) : path_(path)
    {
        QFile::remove(holdSaverStopFile(path));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHoldSaverDatabase), path);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReadHoldSavesSaverTest.Saves")});
        // Saving from here on.
        while (process_.waitForReadyRead(30000))
            while (process_.canReadLine())
                if (process_.readLine().trimmed() == "ready")
                    return;
    }
    // "saves N failed F longest L ms"
    std::string stop()
    {
        QFile stop(holdSaverStopFile(path_));
        (void)stop.open(QIODevice::WriteOnly);
        stop.close();
        process_.waitForFinished(60000);
        QFile::remove(holdSaverStopFile(path_));
        for (const QByteArray& line : process_.readAllStandardOutput().split('\n'))
            if (line.startsWith("@@saves"))
                return line.mid(2).trimmed().toStdString();
        return "no answer";
    }

private:
    QString path_;
    QProcess process_;
};

// Handled inside the event loop, as the program handles a key.
void inAction(const std::function<void()>& handle)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        handle();
        loop.quit();
    });
    loop.exec();
}

// Work that reads nothing: `units` of about a microsecond.
void workFor(int units)
{
    volatile double sink = 0;
    for (int i = 0; i < units * 300; ++i)
        sink = sink + i * 0.5;
}

// Work that reads nothing, for `ms` milliseconds.
void computeFor(qint64 ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        workFor(1000);
}

class ReadHoldSavesTest : public DaoTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (holdMeasureSeconds() <= 0)
            GTEST_SKIP() << "a measure, run by hand with READ_HOLD_SECONDS";
        journal_.emplace(GetParam());
        DaoTest::SetUp();
        db->BeginTrans();
        for (int i = 0; i < kHoldPrintedRows; ++i)
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle, Qte) VALUES ('A%1', 'article %1', 0)").arg(i, 5, 10, QChar('0')));
        db->CommitTrans();
    }

    void measure(const char* what, const std::function<void()>& run)
    {
        HoldSaver saver(path);
        inAction(run);
        // The program waits for the user's next key, and lets its hold go.
        QTimer::singleShot(5, [] {});
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::cout << (GetParam() ? "rollback journal, " : "WAL, ") << what << ": " << saver.stop() << std::endl;
    }

private:
    std::optional<JournalScope> journal_;
};

} // namespace

TEST(ReadHoldSavesSaverTest, Saves)
{
    const QString path = qEnvironmentVariable(kHoldSaverDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    auto db = OpenDatabase(path);
    std::cout << "ready" << std::endl;
    int saves = 0;
    int failed = 0;
    qint64 longest = 0;
    for (int i = 0; !QFile::exists(holdSaverStopFile(path)); ++i) {
        (void)waitUntil([] { return false; }, 20);
        QElapsedTimer t;
        t.start();
        try {
            db->Execute(QStringLiteral("UPDATE Article SET Qte = Qte + 1 WHERE Code = 'A%1'").arg(i % 100, 5, 10, QChar('0')));
        } catch (const runtime::RuntimeError& e) {
            std::cerr << "save " << i << " after " << t.elapsed() << " ms: " << e.number() << ' '
                      << e.description().toStdString() << std::endl;
            ++failed;
        }
        longest = std::max(longest, t.elapsed());
        ++saves;
    }
    db->Close();
    std::cout << "@@saves " << saves << " failed " << failed << " longest " << longest << " ms" << std::endl;
}

TEST_P(ReadHoldSavesTest, LongestSaveElsewhereWhileThisWorkstationComputesListsAndPrints)
{
    const qint64 ms = holdMeasureSeconds() * 1000;
    measure("one read then computing", [&] {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Qte FROM Article WHERE Code = 'A00001'"), dbOpenSnapshot);
        EXPECT_FALSE(rs->Eof());
        rs.reset();
        computeFor(ms);
    });
    // A list's reads share one snapshot while it fills, a page at a time.
    measure("a list's shared read", [&] {
        const ReadSnapshot shared(db.get());
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Code, Libelle, Qte FROM Article ORDER BY Code"), dbOpenDynaset);
        QVector<RecordRead> page(30);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms / 2) {
            if (rs->ReadForward(page, 0) < page.size())
                rs->MoveFirst();
            computeFor(2);
        }
    });
    measure("printing 20,000 rows", [&] {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Code, Libelle, Qte FROM Article ORDER BY Code"), dbOpenDynaset);
        int rows = 0;
        QString line;
        for (; !rs->Eof(); rs->MoveNext(), ++rows) {
            line = rs->Fields(0).Value().toString() + rs->Fields(1).Value().toString();
            workFor(100);   // the line laid out and drawn
        }
        EXPECT_EQ(rows, kHoldPrintedRows);
    });
}

INSTANTIATE_TEST_SUITE_P(Journals, ReadHoldSavesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RollbackJournal" : "Wal");
                         });
