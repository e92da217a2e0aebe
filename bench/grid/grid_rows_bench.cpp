// Binding a grid to a 30,000-row table and paging to its end, against one
// raw statement reading the same rows; sorting a 10,000-line grid, against
// the same temporary table filled and read in order by raw SQL.
#include "grid/MemoryGrid.h"
#include "grid/model/GridCanvas.h"
#include "grid/model/GridSurface.h"
#include "grid/model/Scroll.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/storage/Collation.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 30000;
constexpr int kSortLines = 10000;
constexpr int kShown = 40;

// The lines area of kShown lines; drawing costs nothing, so that what is
// measured is the reading of each line shown.
struct PageSurface : grid::GridSurface {
    QSize formInnerSize() const override { return {900, 800}; }
    QSize formSizeTwips() const override { return formInnerSize() * 15; }
    void setFormSizeTwips(const QSize&) override {}
    QRect surfaceRect() const override { return {0, 0, benchgrid::kColumns * (benchgrid::kWidth + 1) + 4, 16 + 4 + kShown * 16}; }
    void setSurfaceRect(const QRect&) override {}
    QSize surfaceInnerSize() const override { return surfaceRect().size(); }
};

struct NullCanvas : grid::GridCanvas {
    QSize size(Target) const override { return {benchgrid::kColumns * (benchgrid::kWidth + 1) + 4, 16 + 4 + kShown * 16}; }
    grid::TitleFont surfaceFont() const override { return {QStringLiteral("Sans"), 8, 0, false, false, false}; }
    void fill(const QRect&, quint32, Target) override {}
    void line(const QPoint&, const QPoint&, quint32, Target) override {}
    void frame(const QRect&, quint32, int) override {}
    void text(const QRect&, const QString& s, int, quint32, const grid::TitleFont*, Target) override
    {
        benchmark::DoNotOptimize(s.size());
    }
    int textWidth(const QString& s, const grid::TitleFont&) const override { return int(s.size()) * 6; }
    void invert(const QRect&, quint32) override {}
    void picture(int, int, const QRect&) override {}
    void scroll(const QRect&, int) override {}
    void copyToScreen(const QRect&, Target) override {}
};

// A company file with table Ligne: the benchmark grid's twelve columns as
// fields, numbers and texts in turn.
struct RowsFile {
    RowsFile()
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        auto db = dao::CreateDatabase(path);
        QStringList fields;
        for (int c = 1; c <= benchgrid::kColumns; ++c)
            fields << QStringLiteral("C%1 %2").arg(c).arg(c % 2 ? QStringLiteral("DOUBLE") : QStringLiteral("TEXT(30)"));
        db->Execute(QStringLiteral("CREATE TABLE Ligne (%1)").arg(fields.join(QStringLiteral(", "))));
        db->Close();
        sqlite3* raw = bench::openRawSqlite(path);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        QString insert = QStringLiteral("INSERT INTO Ligne VALUES (?");
        for (int c = 2; c <= benchgrid::kColumns; ++c)
            insert += QStringLiteral(", ?");
        insert += QLatin1Char(')');
        sqlite3_prepare_v2(raw, insert.toUtf8().constData(), -1, &st, nullptr);
        for (int line = 1; line <= kRows; ++line) {
            for (int c = 1; c <= benchgrid::kColumns; ++c) {
                const QVariant v = benchgrid::cellValue(line, c);
                if (c % 2)
                    sqlite3_bind_double(st, c, v.toDouble());
                else
                    sqlite3_bind_text(st, c, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    QTemporaryDir dir;
    QString path;
};

RowsFile& rowsFile()
{
    static RowsFile file;
    return file;
}

void BM_GridBindsAndPagesToTheEnd(benchmark::State& state)
{
    auto db = dao::OpenDatabase(rowsFile().path);
    PageSurface surface;
    NullCanvas canvas;
    for (auto _ : state) {
        grid::Scroll grid;
        benchgrid::addColumns(grid);
        for (int c = 1; c <= benchgrid::kColumns; ++c)
            grid.colonne(c)->setChamp(QStringLiteral("C%1").arg(c));
        grid.setSurface(&surface);
        grid.setCanvas(&canvas);
        grid.setDataBase(db.get());
        grid.setStyle(grid::gridstyle::Recordset);
        grid.FinParam();
        grid.setJeuEnregistrement(QStringLiteral("Ligne"));
        while (grid.CurLig() < grid.CurMaxLigne())
            grid.Deplacement(grid::move::PageBas);
        if (grid.CurMaxLigne() != kRows)
            state.SkipWithError("not every row was bound");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridBindsAndPagesToTheEnd)->Unit(benchmark::kMillisecond);

void BM_RawReadOfTheRows(benchmark::State& state)
{
    sqlite3* raw = bench::openRawSqlite(rowsFile().path, SQLITE_OPEN_READONLY);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT rowid, * FROM Ligne", -1, &st, nullptr);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 1; c <= benchgrid::kColumns; ++c) {
                if (c % 2)
                    benchmark::DoNotOptimize(sqlite3_column_double(st, c));
                else
                    benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            }
            ++rows;
        }
        sqlite3_finalize(st);
        if (rows != kRows)
            state.SkipWithError("rows missing");
    }
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawReadOfTheRows)->Unit(benchmark::kMillisecond);

QString sortKeyOf(int line)
{
    // Scattered keys, so that the order differs from the lines'.
    return QStringLiteral("Texte %1").arg((line * 7919) % kSortLines, 5, 10, QLatin1Char('0'));
}

void BM_GridSortsTenThousandLines(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
    auto db = dao::CreateDatabase(path);
    PageSurface surface;
    grid::Scroll grid;
    benchgrid::addColumns(grid);
    grid.setSurface(&surface);
    grid.setDataBase(db.get());
    grid.setTypeParametrage(QStringLiteral("BENCH"));
    grid.setStyle(grid::gridstyle::Memoire);
    grid.setMaxLigne(kSortLines);
    grid.FinParam();
    for (auto _ : state) {
        state.PauseTiming();
        benchgrid::fillMemory(grid, kSortLines);
        for (int line = 1; line <= kSortLines; ++line)
            grid.memory().setValue(line, 2, sortKeyOf(line));
        grid.records().holdsLines = true;
        state.ResumeTiming();
        grid.TriScroll(2, 0);
    }
    if (grid.memory().value(1, 2).toString() != sortKeyOf(kSortLines))
        state.SkipWithError("not sorted");
    state.SetItemsProcessed(state.iterations() * kSortLines);
}
BENCHMARK(BM_GridSortsTenThousandLines)->Unit(benchmark::kMillisecond);

void BM_RawSortTable(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
    dao::CreateDatabase(path)->Close();
    sqlite3* raw = bench::openRawSqlite(path);
    QList<QByteArray> keys;
    for (int line = 1; line <= kSortLines; ++line)
        keys << sortKeyOf(line).toUtf8();
    const QByteArray create = QByteArray("CREATE TABLE BENCH (NumLigne INTEGER, Champs TEXT COLLATE ") + dao::kCollationName
                              + ", Type TEXT COLLATE " + dao::kCollationName + "); CREATE INDEX Champs ON BENCH (Type, Champs)";
    for (auto _ : state) {
        sqlite3_exec(raw, create.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO BENCH VALUES (?, ?, 'A')", -1, &st, nullptr);
        for (int line = 1; line <= kSortLines; ++line) {
            sqlite3_bind_int(st, 1, line);
            sqlite3_bind_text(st, 2, keys[line - 1].constData(), int(keys[line - 1].size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(raw, "SELECT NumLigne FROM BENCH ORDER BY Type, Champs", -1, &st, nullptr);
        QList<int> order;
        while (sqlite3_step(st) == SQLITE_ROW)
            order << sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_exec(raw, "DROP TABLE BENCH", nullptr, nullptr, nullptr);
        if (order.size() != kSortLines)
            state.SkipWithError("rows missing");
    }
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * kSortLines);
}
BENCHMARK(BM_RawSortTable)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool bound
    = bench::comparePair({"BM_GridBindsAndPagesToTheEnd", {"BM_RawReadOfTheRows"}, 2.0});
[[maybe_unused]] const bool sorted = bench::comparePair({"BM_GridSortsTenThousandLines", {"BM_RawSortTable"}, 2.0});

} // namespace
