#include "Fixture.h"

#include "platform/dao/Database.h"
#include "platform/dao/OnePassCache.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"

#include <malloc.h>
#include <sqlite3.h>

using namespace dao;

namespace {

// What the process holds now: SQLite's memory and the rest of the heap.
long long heldBytes()
{
    return sqlite3_memory_used() + static_cast<long long>(mallinfo2().uordblks);
}

void addManyArticles(Database& db, int rows)
{
    db.BeginTrans();
    const QString add = QStringLiteral("PARAMETERS pCode Text, pNotes Memo; INSERT INTO Article (Code, Notes) "
                                       "VALUES (pCode, pNotes)");
    const QString notes(300, QLatin1Char('n'));
    for (int i = 0; i < rows; ++i)
        db.Execute(add, 0, {QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), notes});
    db.CommitTrans();
}

// `count` codes from `first`, as the list of an IN.
QString codeList(int first, int count)
{
    QStringList codes;
    for (int i = first; i < first + count; ++i)
        codes << QStringLiteral("'A%1'").arg(i, 6, 10, QLatin1Char('0'));
    return QLatin1Char('(') + codes.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

// A run over batches of documents reads and marks each batch by the list of
// its codes, a text never seen again: the connection and the translation
// keep none of them, so the run holds as much after its thirtieth batch as
// after its fifth.
using LongRunMemoryTest = DaoTest;

TEST_F(LongRunMemoryTest, TextsBuiltWithTheirValuesAreNotKeptFromBatchToBatch)
{
    addManyArticles(*db, 15000);
    long long afterFifth = 0;
    for (int batch = 0; batch < 30; ++batch) {
        const QString list = codeList(batch * 500, 500);
        int read = 0;
        ReadRows(*db, QStringLiteral("SELECT Code, Prix FROM Article WHERE Code IN ") + list,
                 [&](const RowReader&) { ++read; });
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article WHERE Code IN ") + list, dbOpenSnapshot);
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), 500);
        rs.reset();
        db->Execute(QStringLiteral("UPDATE Article SET Prix = 1 WHERE Code IN ") + list);
        ASSERT_EQ(read, 500);
        ASSERT_EQ(db->RecordsAffected(), 500);
        if (batch == 4)
            afterFifth = heldBytes();
    }
    EXPECT_LT(heldBytes() - afterFifth, 256 * 1024);
}

// A run that reads a large table once holds a small cache whatever the
// table's size, and leaves the connection's cache as it found it.
TEST_F(LongRunMemoryTest, ARunReadingOnceHoldsASmallCacheAndGivesTheUsualOneBack)
{
    addManyArticles(*db, 20000); // about 7 MB of notes
    db->Close();
    db = OpenDatabase(path);
    const auto readAll = [this] {
        long long bytes = 0;
        ReadRows(*db, QStringLiteral("SELECT Notes FROM Article"),
                 [&](const RowReader& row) { bytes += row.Text(0).size(); });
        return bytes;
    };
    // The most SQLite held during `work`, above what it held before.
    const auto peakOf = [](const auto& work) {
        sqlite3_int64 current = 0;
        sqlite3_int64 high = 0;
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &high, 1);
        const sqlite3_int64 start = current;
        work();
        sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &high, 0);
        return high - start;
    };
    long long onePass = 0;
    {
        OnePassCache cache(*db);
        onePass = peakOf([&] { EXPECT_EQ(readAll(), 20000LL * 300); });
    }
    const long long before = sqlite3_memory_used();
    peakOf(readAll);
    const long long kept = sqlite3_memory_used() - before;
    EXPECT_LT(onePass, 2 * 1024 * 1024);
    // The usual cache again: the same read keeps its pages this time.
    EXPECT_GT(kept, 4 * 1024 * 1024);
}
