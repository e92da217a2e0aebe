#include "Fixture.h"
#include "JournalScope.h"
#include "OtherWorkstation.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <iostream>
#include <optional>

using namespace dao;

// A list held open, partly read, on one workstation while another saves
// over and over: in either journal none of those saves fails, and the list
// then goes on from where it stood.
namespace {

const char* const kSaverDatabase = "READERS_SAVER_DB";
constexpr int kRows = 5000;
constexpr int kSaves = 50;
constexpr int kRead = 30;
// By hand (scripts/readers_soak.sh): the other workstation saves every
// 20 ms for this many seconds instead, while the list stays open.
int heldSeconds() { return qEnvironmentVariableIntValue("READERS_HELD_SECONDS"); }

QString code(int i) { return QStringLiteral("A%1").arg(i, 4, 10, QChar('0')); }

// The other workstation: this binary again, saving kSaves times, then
// telling how many saves failed.
int savesFailedElsewhere(const QString& path, const char* list)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSaverDatabase), path);
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReadersLetGoSaverTest.Saves")});
    if (!p.waitForFinished(120000))
        return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("@@failed ")) {
            if (heldSeconds() > 0)
                std::cout << list << ": " << line.mid(2).toStdString() << std::endl;
            return line.mid(9).split(' ').value(0).toInt();
        }
    return -1;
}

struct ListCase {
    const char* name;
    const char* sql;
    int type;
    bool byPage;   // read as the list window reads a page, else record by record
};

class ReadersLetGoTest : public DaoTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        journal_.emplace(GetParam());
        DaoTest::SetUp();
    }

private:
    std::optional<JournalScope> journal_;
};

} // namespace

TEST(ReadersLetGoSaverTest, Saves)
{
    const QString path = qEnvironmentVariable(kSaverDatabase);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the other workstation";
    auto db = OpenDatabase(path);
    int failed = 0;
    int saves = 0;
    const QDeadlineTimer end(heldSeconds() * 1000);
    for (int i = 0; heldSeconds() > 0 ? !end.hasExpired() : i < kSaves; ++i, ++saves) {
        if (heldSeconds() > 0)
            (void)waitUntil([] { return false; }, 20);
        try {
            db->Execute(QStringLiteral("UPDATE Article SET Qte = Qte + 1 WHERE Code = '%1'").arg(code(1 + i * 97 % kRows)));
        } catch (const runtime::RuntimeError& e) {
            std::cerr << "save " << i << ": " << e.number() << std::endl;
            ++failed;
        }
    }
    db->Close();
    std::cout << "@@failed " << failed << " of " << saves << " saves" << std::endl;
}

TEST_P(ReadersLetGoTest, SavesElsewhereSucceedWhileAListIsHeldOpenAndTheListGoesOnWhereItStood)
{
    db->BeginTrans();
    for (int i = 1; i <= kRows; ++i)
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle, Qte) VALUES ('%1', 'article %1', 0)").arg(code(i)));
    db->CommitTrans();

    const ListCase cases[] = {
        {"dynaset on one table, paged", "SELECT Code, Libelle, Qte FROM Article ORDER BY Code", dbOpenDynaset, true},
        {"dynaset on one table, moved", "SELECT Code, Libelle, Qte FROM Article ORDER BY Code", dbOpenDynaset, false},
        {"snapshot of a join, moved",
         "SELECT a.Code, b.Libelle FROM Article AS a INNER JOIN Article AS b ON a.Code = b.Code ORDER BY a.Code",
         dbOpenSnapshot, false},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = db->OpenRecordset(QString::fromLatin1(c.sql), c.type);
        QStringList codes;
        if (c.byPage) {
            QVector<RecordRead> page(kRead);
            ASSERT_EQ(list->ReadForward(page, 0), kRead);
            for (const RecordRead& r : page)
                codes << r.values.at(0).toString();
        } else {
            for (int i = 0; i < kRead; ++i, list->MoveNext())
                codes << list->Fields(0).Value().toString();
        }

        EXPECT_EQ(savesFailedElsewhere(path, c.name), 0);

        for (; !list->Eof(); list->MoveNext())
            codes << list->Fields(0).Value().toString();
        ASSERT_EQ(codes.size(), kRows);
        for (int i = 0; i < kRows; ++i)
            ASSERT_EQ(codes[i].toStdString(), code(i + 1).toStdString()) << "at " << i;
    }
}

// A list read in part while another workstation deletes a row it passed and
// adds one before where it stands: read on, it shows every row it had not
// shown, once, whatever the query (one table, a join, a grouping).
TEST_P(ReadersLetGoTest, RowsAddedAndDeletedElsewhereBeforeTheListsPlaceAreNeitherRepeatedNorSkipped)
{
    constexpr int kListed = 200;
    const ListCase cases[] = {
        {"dynaset on one table", "SELECT Code, Libelle FROM Article ORDER BY Code", dbOpenDynaset, false},
        {"join, moved", "SELECT a.Code, b.Libelle FROM Article AS a INNER JOIN Article AS b ON a.Code = b.Code ORDER BY a.Code",
         dbOpenSnapshot, false},
        {"join, paged", "SELECT a.Code, b.Libelle FROM Article AS a INNER JOIN Article AS b ON a.Code = b.Code ORDER BY a.Code",
         dbOpenSnapshot, true},
        {"grouping", "SELECT Code, Count(*) AS N FROM Article GROUP BY Code ORDER BY Code", dbOpenSnapshot, false},
        {"distinct over a join",
         "SELECT DISTINCT a.Code FROM Article AS a, Article AS b WHERE a.Code >= b.Code ORDER BY a.Code", dbOpenSnapshot,
         false},
    };
    Workstation other(path);
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        db->Execute(QStringLiteral("DELETE FROM Article"));
        db->BeginTrans();
        for (int i = 1; i <= kListed; ++i)
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle) VALUES ('%1', 'article')").arg(code(i)));
        db->CommitTrans();
        auto list = db->OpenRecordset(QString::fromLatin1(c.sql), c.type);
        QStringList codes;
        auto readRows = [&](int count) {
            if (c.byPage) {
                QVector<RecordRead> page(count);
                const qsizetype read = list->ReadForward(page, 0);
                for (qsizetype i = 0; i < read; ++i)
                    codes << page[i].values.at(0).toString();
                return;
            }
            for (int i = 0; i < count && !list->Eof(); ++i, list->MoveNext())
                codes << list->Fields(0).Value().toString();
        };
        // Each change is met by a read going past the rows read ahead.
        readRows(8);
        ASSERT_EQ(other.send("delete " + code(3).toStdString()), "ok");
        readRows(40);
        // Sorts between the fourth row and the fifth.
        ASSERT_EQ(other.send("insert " + code(4).toStdString() + "5"), "ok");
        readRows(kListed);
        QStringList expected;
        for (int i = 1; i <= kListed; ++i)
            expected << code(i);
        EXPECT_EQ(codes.join(' ').toStdString(), expected.join(' ').toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Journals, ReadersLetGoTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RollbackJournal" : "Wal");
                         });

// A list walked record by record lets go at every call on a rollback
// journal and reads on after the rows it holds. A write in between, on this
// workstation or another, moves a row read already below the rows held and
// adds one above them: the count of rows above is as before, but the list
// still shows each row once, in the order first read.
TEST_P(ReadersLetGoTest, AWriteBetweenTwoCallsNeverShowsARowTwice)
{
    constexpr int kWalked = 600;
    constexpr int kBeforeWrite = 100;
    auto other = OpenDatabase(path);
    for (Database* writer : {db.get(), other.get()}) {
        SCOPED_TRACE(writer == db.get() ? "written here" : "written elsewhere");
        db->Execute(QStringLiteral("DELETE FROM Article"));
        db->BeginTrans();
        for (int i = 1; i <= kWalked; ++i)
            db->Execute(QStringLiteral("INSERT INTO Article (Code, Qte) VALUES ('%1', 0)").arg(code(i)));
        db->CommitTrans();

        auto list = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article ORDER BY Code"), dbOpenDynaset);
        QStringList codes;
        for (int i = 0; i < kBeforeWrite; ++i, list->MoveNext())
            codes << list->Fields(0).Value().toString();
        writer->Execute(QStringLiteral("UPDATE Article SET Code = 'A0500x' WHERE Code = 'A0010'"));
        writer->Execute(QStringLiteral("INSERT INTO Article (Code, Qte) VALUES ('A0005x', 0)"));
        for (; !list->Eof(); list->MoveNext())
            codes << list->Fields(0).Value().toString();

        ASSERT_EQ(codes.size(), kWalked);
        for (int i = 0; i < kWalked; ++i)
            ASSERT_EQ(codes[i].toStdString(), code(i + 1).toStdString()) << "at " << i;
    }
    other->Close();
}

// A list walked record by record goes on after the last row it read by
// that row's place in the sort. The sort column repeats its values, in
// other cases and accents the engine counts as equal, and is Null on
// some rows; the select list may rename a column to the name of another,
// and TOP may cut the rows: each row still comes once, in sort order.
TEST_P(ReadersLetGoTest, AListSortedOnRepeatedValuesShowsEachRowOnceInItsOrder)
{
    constexpr int kRowsListed = 600;
    // The sort rank of each label, by hand: Null first, case ignored,
    // unaccented before accented.
    const std::pair<const char*, int> labels[] = {{nullptr, 0}, {"elan", 1}, {"ELAN", 1}, {"élan", 2}, {"zinc", 3}, {"Zinc", 3}};
    db->BeginTrans();
    for (int i = 0; i < kRowsListed; ++i) {
        const char* label = labels[i % 6].first;
        db->Execute(QStringLiteral("INSERT INTO Article (Code, Libelle, Famille) VALUES ('%1', %2, 'F%3')")
                        .arg(code(i), label ? '\'' + QString::fromUtf8(label) + '\'' : QStringLiteral("Null"))
                        .arg(i % 2));
    }
    db->CommitTrans();
    const auto rankOf = [&](const QString& c) { return labels[c.mid(1).toInt() % 6].second; };

    struct SortCase {
        const char* name;
        const char* sql;
        int rows;        // how many the query gives
        bool onFamily;   // the family counts first in the order
    };
    const SortCase cases[] = {
        {"on the label", "SELECT Code, Libelle FROM Article ORDER BY Libelle", kRowsListed, false},
        {"a condition of two terms", "SELECT Code FROM Article WHERE Famille = 'F0' OR Famille = 'F1' ORDER BY Famille, Libelle",
         kRowsListed, true},
        {"under an alias", "SELECT a.Code FROM Article AS a WHERE a.Code <> 'X' ORDER BY a.Libelle", kRowsListed, false},
        {"a column renamed as another", "SELECT Code, Libelle AS Famille FROM Article ORDER BY Famille", kRowsListed, false},
        {"downwards", "SELECT Code FROM Article ORDER BY Libelle DESC", kRowsListed, false},
        {"the first rows only", "SELECT TOP 450 Code FROM Article ORDER BY Libelle", 450, false},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = db->OpenRecordset(QString::fromLatin1(c.sql), dbOpenDynaset);
        QStringList codes;
        for (; !list->Eof(); list->MoveNext())
            codes << list->Fields(0).Value().toString();
        ASSERT_EQ(codes.size(), c.rows);
        EXPECT_EQ(QSet<QString>(codes.cbegin(), codes.cend()).size(), c.rows) << "a row came twice";
        const bool down = QByteArray(c.sql).contains("DESC");
        const auto sortKey = [&](const QString& k) {
            const int rank = down ? -rankOf(k) : rankOf(k);
            return c.onFamily ? (k.mid(1).toInt() % 2) * 10 + rank : rank;
        };
        for (int i = 1; i < codes.size(); ++i)
            ASSERT_LE(sortKey(codes[i - 1]), sortKey(codes[i])) << codes[i - 1].toStdString() << " before " << codes[i].toStdString();
    }
}
