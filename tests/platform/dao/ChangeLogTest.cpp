#include "Fixture.h"
#include "JournalScope.h"

#include "platform/dao/ChangeLog.h"
#include "platform/dao/Database.h"
#include "platform/dao/Sqlite.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include <optional>

using namespace dao;

// What a writer tells a copy under way in the rollback journal: a line for
// each commit, made through the layer whether in a transaction or alone,
// with the file's counter before it and the pages its journal lists.
namespace {

class ChangeLogTest : public DaoTest {
protected:
    void SetUp() override
    {
        journal_.emplace(true);
        DaoTest::SetUp();
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('A0', 'premier')"));
    }
    quint32 counter()
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
            return 0;
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(file.read(4).constData()));
    }

private:
    std::optional<JournalScope> journal_;
};

} // namespace

TEST_F(ChangeLogTest, EachCommitIsToldWithTheCounterBeforeItAndThePagesItChanged)
{
    const QString log = path + QLatin1String(detail::kChangeLogSuffix);
    std::vector<detail::LoggedCommit> lines;
    {
        detail::ChangeLog copying(path);
        ASSERT_TRUE(copying.open());
        // A writer looks for the log at most once a second.
        QThread::msleep(detail::kWritersLookEveryMs + 100);
        const quint32 first = counter();
        db->BeginTrans();
        for (int i = 1; i <= 50; ++i)
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('A%1', '%2')").arg(i).arg(QString(30, 'x')));
        db->CommitTrans();
        const quint32 second = counter();
        db->Execute(QStringLiteral("UPDATE Article SET Libelle = 'seul' WHERE Code = 'A7'"));
        ASSERT_TRUE(copying.readNew(lines));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].before, first);
        EXPECT_EQ(lines[1].before, second);
        EXPECT_NE(first, second);
        for (const auto& line : lines) {
            EXPECT_TRUE(line.known);
            EXPECT_FALSE(line.pages.empty());
        }
        lines.clear();
        ASSERT_TRUE(copying.readNew(lines));
        EXPECT_TRUE(lines.empty()) << "a line read twice";
    }
    // The copy over, its log is gone and stays gone.
    EXPECT_FALSE(QFile::exists(log));
    db->Execute(QStringLiteral("UPDATE Article SET Libelle = 'après' WHERE Code = 'A7'"));
    EXPECT_FALSE(QFile::exists(log));
}
