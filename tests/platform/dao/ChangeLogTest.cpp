#include "Fixture.h"
#include "JournalScope.h"

#include "platform/dao/ChangeLog.h"
#include "platform/dao/Database.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>
#include <set>

using namespace dao;

// What a writer tells a copy under way in the rollback journal: a line for
// each commit, from the first one after the copy began, with the file's
// counter before it and every page it wrote, those taken off the free list
// included; nothing past the log's bound, nothing to a log no copy holds.
namespace {

class ChangeLogTest : public DaoTest {
protected:
    void SetUp() override
    {
        journal_.emplace(true);
        DaoTest::SetUp();
        // Pages on the free list, for the commits below to take again.
        db->BeginTrans();
        for (int i = 0; i < 40; ++i)
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Notes) VALUES ('L%1', '%2')").arg(i).arg(QString(3000, 'l')));
        db->CommitTrans();
        db->Execute(QStringLiteral("DELETE FROM Article WHERE Code LIKE 'L*'"));
        log = path + QLatin1String(detail::kChangeLogSuffix);
    }
    QByteArray file() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static quint32 counter(const QByteArray& bytes)
    {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + 24));
    }
    // The pages (from 1) that differ between two states of the file.
    static std::set<quint32> changed(const QByteArray& before, const QByteArray& after)
    {
        const qsizetype pageSize = qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(after.constData() + 16));
        std::set<quint32> pages;
        for (qsizetype at = 0; at < std::max(before.size(), after.size()); at += pageSize)
            if (before.mid(at, pageSize) != after.mid(at, pageSize))
                pages.insert(quint32(at / pageSize + 1));
        return pages;
    }
    void commitLargeNotes(int from)
    {
        db->BeginTrans();
        for (int i = from; i < from + 4; ++i)
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Notes) VALUES ('N%1', '%2')").arg(i).arg(QString(10000, 'n')));
        db->CommitTrans();
    }
    qint64 logSize() const { return QFileInfo(log).size(); }
    void append(const QByteArray& bytes)
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(bytes);
    }

    QString log;

private:
    std::optional<JournalScope> journal_;
};

} // namespace

TEST_F(ChangeLogTest, EachCommitFromTheFirstIsToldWithTheCounterBeforeItAndEveryPageItWrote)
{
    std::vector<detail::LoggedCommit> lines;
    std::vector<std::pair<quint32, std::set<quint32>>> commits;
    {
        detail::ChangeLog copying(path);
        ASSERT_TRUE(copying.open());
        // At once: no commit after the copy began goes untold.
        for (int n = 0; n < 3; ++n) {
            const QByteArray before = file();
            if (n == 1)
                db->Execute(QStringLiteral("UPDATE Article SET Libelle = 'seul' WHERE Code = 'N0'"));
            else
                commitLargeNotes(n * 10);
            commits.push_back({counter(before), changed(before, file())});
        }
        ASSERT_TRUE(copying.readNew(lines));
        ASSERT_EQ(lines.size(), commits.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(lines[i].before, commits[i].first);
            const std::set<quint32> told(lines[i].pages.begin(), lines[i].pages.end());
            EXPECT_FALSE(commits[i].second.empty());
            for (const quint32 page : commits[i].second)
                EXPECT_TRUE(told.count(page)) << "page " << page << " written but not told";
        }
        lines.clear();
        ASSERT_TRUE(copying.readNew(lines));
        EXPECT_TRUE(lines.empty()) << "a line read twice";
    }
    // The copy over, its log is gone and stays gone.
    EXPECT_FALSE(QFile::exists(log));
    db->Execute(QStringLiteral("UPDATE Article SET Libelle = 'après' WHERE Code = 'N0'"));
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(ChangeLogTest, TheLogNeverGrowsPastItsBoundAndALineCutShortIsLeftOut)
{
    detail::ChangeLog copying(path);
    ASSERT_TRUE(copying.open());
    // A line cut short by a writer that died, then the next one after it.
    append("12 3 4-");
    commitLargeNotes(0);
    const quint32 second = counter(file());
    commitLargeNotes(10);
    std::vector<detail::LoggedCommit> lines;
    ASSERT_TRUE(copying.readNew(lines));
    ASSERT_EQ(lines.size(), 1u) << "a line mixed with the one cut short was taken";
    EXPECT_EQ(lines[0].before, second);

    // Some 200 bytes from the bound: some fit, then none, and not a byte more.
    append('\n' + QByteArray(int(detail::kLargestChangeLog - logSize() - 200), 'x') + '\n');
    for (int n = 0; n < 20; ++n)
        commitLargeNotes(100 + n * 10);
    EXPECT_LE(logSize(), detail::kLargestChangeLog);
    EXPECT_GT(logSize(), detail::kLargestChangeLog - 200) << "no line fitted";
    lines.clear();
    ASSERT_TRUE(copying.readNew(lines));
    EXPECT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), 20u);
}

// A log whose copy died, whatever date it gives itself (another
// workstation's clock ahead), is no copy under way.
TEST_F(ChangeLogTest, ALogNoCopyHoldsIsNotWrittenToWhateverItsDate)
{
    for (const qint64 offsetMs : {qint64(0), qint64(10 * 60 * 1000), qint64(-10 * 60 * 1000)}) {
        SCOPED_TRACE(offsetMs);
        QFile::remove(log);
        append(QByteArray::number(QDateTime::currentMSecsSinceEpoch() + offsetMs) + '\n');
        const qint64 size = logSize();
        commitLargeNotes(int(200 + offsetMs / 60000));
        EXPECT_EQ(logSize(), size);
    }
    QFile::remove(log);
}
