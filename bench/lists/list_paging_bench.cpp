#include "core/tables/Tables.h"
#include "lists/engine/ListEngine.h"
#include "lists/views/SavedViews.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Collation.h"
#include "platform/dao/Types.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>

// Opening the list of a 1,000,000-row article table sorted on its code and
// filtered, then paging down ten times, against the same query stepped with
// SQLite itself.
namespace {

// The raw side orders texts as the engine does.
void addCollation(sqlite3* raw)
{
    sqlite3_create_collation(raw, dao::kCollationName, SQLITE_UTF8, nullptr,
                             [](void*, int na, const void* a, int nb, const void* b) { return dao::collation::compare(a, na, b, nb); });
}

constexpr int kRows = 1000000;
constexpr int kPage = 30;
constexpr int kPages = 10;
const QString kSql = QStringLiteral("SELECT ElementArt.Code, ElementArt.Type, ElementArt.Libelle, ElementArt.PV FROM ElementArt ORDER BY ElementArt.Code");
const QString kClause = QStringLiteral("ElementArt.Type = 'F'");

struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> db;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            auto created = dao::CreateDatabase(path);
            dao::TableDef td = created->CreateTableDef(QStringLiteral("ElementArt"));
            td.Fields().Append(td.CreateField(QStringLiteral("Code"), dao::dbText, 20));
            td.Fields().Append(td.CreateField(QStringLiteral("Type"), dao::dbText, 1));
            td.Fields().Append(td.CreateField(QStringLiteral("Libelle"), dao::dbText, 60));
            td.Fields().Append(td.CreateField(QStringLiteral("PV"), dao::dbDouble));
            dao::Index ix = td.CreateIndex(QStringLiteral("PrimaryKey"));
            ix.SetPrimary(true);
            ix.Fields().Append(ix.CreateField(QStringLiteral("Code")));
            td.Indexes().Append(ix);
            created->TableDefs().Append(td);
            created->Close();
        }
        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        addCollation(raw);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO ElementArt (Code, Type, Libelle, PV) VALUES (?, ?, ?, ?)", -1, &st, nullptr);
        const char* types[] = {"F", "M", "A"};
        for (int i = 0; i < kRows; ++i) {
            const QByteArray code = QByteArray("ART") + QByteArray::number(i).rightJustified(8, '0');
            const QByteArray label = QByteArray("Article numéro ") + QByteArray::number(i);
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, types[i % 3], -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, label.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 4, i * 0.5);
            if (sqlite3_step(st) != SQLITE_DONE && i == 0)
                fprintf(stderr, "insert: %s\n", sqlite3_errmsg(raw));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        db = OuvreBase({path});
        lists::CreeTablesVues(db.get());
        lists::AssureVueStandard(db.get(), QStringLiteral("ELEMART"), QStringLiteral("ElementArt"), kSql);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ListOpenAndPageDown(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        lists::ListEngine engine(f.db, QStringLiteral("ELEMART"), QStringLiteral("ElementArt"), kSql);
        engine.setMainClause(kClause);
        engine.setPageLines(kPage);
        engine.setVue(-1, false);
        engine.refreshPage();
        for (int p = 0; p < kPages; ++p)
            engine.positionne(kPage);
        benchmark::DoNotOptimize(engine.page().size());
    }
    state.SetLabel("list window engine, open + 10 pages");
}

void BM_RawOpenAndPageDown(benchmark::State& state)
{
    Fixture& f = fixture();
    sqlite3* raw = nullptr;
    sqlite3_open(f.path.toUtf8().constData(), &raw);
    addCollation(raw);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT ElementArt.rowid, ElementArt.Code, ElementArt.Type, ElementArt.Libelle, ElementArt.PV FROM "
                           "ElementArt WHERE (ElementArt.Type = 'F') ORDER BY ElementArt.Code",
                           -1, &st, nullptr);
        int read = 0;
        for (int p = 0; p <= kPages; ++p)
            for (int i = 0; i < kPage && sqlite3_step(st) == SQLITE_ROW; ++i) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
                benchmark::DoNotOptimize(sqlite3_column_double(st, 4));
                ++read;
            }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(read);
        state.counters["rows"] = read;
    }
    sqlite3_close(raw);
    state.SetLabel("raw SQLite, same query, 11 pages stepped");
}

void BM_ListPageDownOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    lists::ListEngine engine(f.db, QStringLiteral("ELEMART"), QStringLiteral("ElementArt"), kSql);
    engine.setMainClause(kClause);
    engine.setPageLines(kPage);
    engine.setVue(-1, false);
    engine.refreshPage();
    for (auto _ : state) {
        state.PauseTiming();
        engine.positionne(0, 0);
        state.ResumeTiming();
        for (int p = 0; p < kPages; ++p)
            engine.positionne(kPage);
    }
    state.SetLabel("list window engine, 10 pages down from the top");
}

// The query alone, without reading the saved view.
void BM_ListQueryAndPageDown(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        lists::ListEngine engine(f.db, QStringLiteral("ELEMART"), QStringLiteral("ElementArt"), kSql);
        engine.setMainClause(kClause);
        engine.setPageLines(kPage);
        engine.setSql(kSql);
        engine.refreshPage();
        for (int p = 0; p < kPages; ++p)
            engine.positionne(kPage);
        state.counters["rows"] = double(engine.absolutePosition() + 1);
    }
    state.SetLabel("list engine without the view, open + 10 pages");
}

BENCHMARK(BM_ListQueryAndPageDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOpenAndPageDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawOpenAndPageDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPageDownOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
