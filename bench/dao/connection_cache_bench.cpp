// What a connection works out once and keeps until the schema changes: a
// table looked for that is not there, a forward read's translation and
// column types, a table record set's SELECT texts. Each is asked for
// thousands of times in a session (an existence check before each list, a
// seek per line of a document).
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// This is also the modulus that wraps the lookup counters below: the 201st turn asks for row 0
// again, so each code looked for is one that was stored.
constexpr int kCachedRows = 200;

// Pads to five digits, so 7 gives C00007. Filling and lookups both build their keys here, and
// would miss each other if the format differed.
QString cachedCode(int i) { return QStringLiteral("C%1").arg(i, 5, 10, QChar('0')); }

struct CacheFile {
    CacheFile()
    {
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Cache.mdb")));
        dao::TableDef td = db->CreateTableDef(QStringLiteral("Element"));
        for (const auto& [name, type, size] :
             {std::tuple{"Code", dao::dbText, 20}, std::tuple{"Libelle", dao::dbText, 60},
              std::tuple{"Famille", dao::dbText, 10}, std::tuple{"Prix", dao::dbDouble, 0}})
            td.Fields().Append(td.CreateField(QString::fromLatin1(name), type, size));
        // BM_TableOpenedAndSought picks this index by its name, so the two strings must stay
        // equal.
        dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
        ix.SetPrimary(true);
        ix.Fields().Append(ix.CreateField(QStringLiteral("Code")));
        td.Indexes().Append(ix);
        // The definition is appended once its fields and index are in it; only then can the table
        // be opened by name for filling.
        db->TableDefs().Append(td);
        auto rs = db->OpenRecordset(QStringLiteral("Element"), dao::dbOpenTable);
        for (int i = 0; i < kCachedRows; ++i) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(cachedCode(i));
            rs->Fields(QStringLiteral("Libelle")).SetValue(QStringLiteral("Élément %1").arg(i));
            rs->Fields(QStringLiteral("Famille")).SetValue(QStringLiteral("F%1").arg(i % 10));
            rs->Fields(QStringLiteral("Prix")).SetValue(i * 1.5);
            rs->Update();
        }
    }
    // Declared before db, so destroyed after it: the database object is gone before its folder is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
};

CacheFile& cacheFile()
{
    static CacheFile f;
    return f;
}

void BM_MissingTableLookedFor(benchmark::State& state)
{
    // The first call builds the file, here and in the other benchmarks, so it stays ahead of the
    // timed loop.
    dao::Database& db = *cacheFile().db;
    // No table of this name is created above, so each turn takes the path of a failed lookup.
    for (auto _ : state)
        benchmark::DoNotOptimize(db.TableDefs().Contains(QStringLiteral("SysVues")));
}
BENCHMARK(BM_MissingTableLookedFor)->Unit(benchmark::kMicrosecond);

void BM_ReadRowsOfOneRow(benchmark::State& state)
{
    dao::Database& db = *cacheFile().db;
    int i = 0;
    for (auto _ : state) {
        double prix = 0;
        // The text is the same on each turn and only the parameter changes, so whatever is kept
        // for that text can serve again. Columns count from 0, which makes Prix number 2.
        dao::ReadRows(
            db, QStringLiteral("PARAMETERS [pCode] Text; SELECT [Code], [Libelle], [Prix] FROM [Element] WHERE [Code] = [pCode]"),
            [&](const dao::RowReader& r) { prix += r.Double(2); }, {cachedCode(i++ % kCachedRows)});
        benchmark::DoNotOptimize(prix);
    }
}
BENCHMARK(BM_ReadRowsOfOneRow)->Unit(benchmark::kMicrosecond);

void BM_TableOpenedAndSought(benchmark::State& state)
{
    dao::Database& db = *cacheFile().db;
    int i = 0;
    for (auto _ : state) {
        // A new recordset on each turn, so the time covers opening, choosing the index and
        // seeking. Seek works on the current index, hence SetIndex first.
        auto rs = db.OpenRecordset(QStringLiteral("Element"), dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        rs->Seek(QStringLiteral("="), {cachedCode(i++ % kCachedRows)});
        benchmark::DoNotOptimize(rs->NoMatch());
    }
}
BENCHMARK(BM_TableOpenedAndSought)->Unit(benchmark::kMicrosecond);

} // namespace
