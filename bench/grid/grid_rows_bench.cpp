// Binding a grid to a 30,000-row table and paging to its end, against the
// same pages read and formatted by hand with raw SQLite statements; sorting
// a 10,000-line grid, against the same temporary table filled and read in
// order by raw SQL.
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
#include <charconv>
#include <cmath>
#include <vector>
#include <sqlite3.h>

namespace {

constexpr int kRows = 30000;
constexpr int kSortLines = 10000;
// Fixes the height of the surface and canvas below and the page length of the raw reader; both
// sides must use the same value to draw the same cells.
constexpr int kShown = 40;

// The lines area of kShown lines; drawing costs nothing, so that what is
// measured is the reading of each line shown.
struct PageSurface : grid::GridSurface {
    QSize formInnerSize() const override { return {900, 800}; }
    // 15 twips to the pixel: 900 by 800 becomes 13,500 by 12,000.
    QSize formSizeTwips() const override { return formInnerSize() * 15; }
    // Requests to resize are ignored, here and in setSurfaceRect, so the page keeps its 40 lines
    // throughout.
    void setFormSizeTwips(const QSize&) override {}
    // 12 columns of 61 pixels plus 4 make 736 across; 16 + 4 + 40 * 16 make 660 down, which fits
    // in the form's 900 by 800.
    QRect surfaceRect() const override { return {0, 0, benchgrid::kColumns * (benchgrid::kWidth + 1) + 4, 16 + 4 + kShown * 16}; }
    void setSurfaceRect(const QRect&) override {}
    QSize surfaceInnerSize() const override { return surfaceRect().size(); }
};

struct NullCanvas : grid::GridCanvas {
    // Must stay equal to PageSurface::surfaceRect, since the grid is given both.
    QSize size(Target) const override { return {benchgrid::kColumns * (benchgrid::kWidth + 1) + 4, 16 + 4 + kShown * 16}; }
    grid::TitleFont surfaceFont() const override { return {QStringLiteral("Sans"), 8, 0, false, false, false}; }
    void fill(const QRect&, quint32, Target) override {}
    void line(const QPoint&, const QPoint&, quint32, Target) override {}
    void frame(const QRect&, quint32, int) override {}
    // Cell texts (titles come with their font) are counted, and kept
    // when asked to.
    void text(const QRect&, const QString& s, int, quint32, const grid::TitleFont* font, Target) override
    {
        // Keeps the compiler from dropping the work that produced the text, as nothing is painted
        // with it.
        benchmark::DoNotOptimize(s.size());
        if (font)
            return;
        ++cells;
        if (kept)
            kept->append(s);
    }
    // A flat 6 pixels per character, so that no font has to be measured.
    int textWidth(const QString& s, const grid::TitleFont&) const override { return int(s.size()) * 6; }
    void invert(const QRect&, quint32) override {}
    void picture(int, int, const QRect&) override {}
    void scroll(const QRect&, int) override {}
    void copyToScreen(const QRect&, Target) override {}

    int cells = 0;
    // Not owned; null means that cells are counted but their texts are not kept.
    QStringList* kept = nullptr;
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
        // Closed before the raw connection opens the same file to fill it.
        db->Close();
        sqlite3* raw = bench::openRawSqlite(path);
        // One transaction for all the rows; otherwise each of the 30,000 inserts would commit by
        // itself.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Holds the first placeholder; the loop adds the other eleven, one per column.
        QString insert = QStringLiteral("INSERT INTO Ligne VALUES (?");
        for (int c = 2; c <= benchgrid::kColumns; ++c)
            insert += QStringLiteral(", ?");
        insert += QLatin1Char(')');
        sqlite3_prepare_v2(raw, insert.toUtf8().constData(), -1, &st, nullptr);
        for (int line = 1; line <= kRows; ++line) {
            for (int c = 1; c <= benchgrid::kColumns; ++c) {
                // The UTF-8 bytes of a text are a temporary that dies with the bind statement,
                // hence SQLITE_TRANSIENT, which makes SQLite take its own copy.
                const QVariant v = benchgrid::cellValue(line, c);
                if (c % 2)
                    sqlite3_bind_double(st, c, v.toDouble());
                else
                    sqlite3_bind_text(st, c, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    // Removes the directory and the file in it when destroyed; for the shared instance that is at
    // program exit.
    QTemporaryDir dir;
    QString path;
};

// Built on the first call and shared from then on. The benchmarks call it before their timed
// loops, so that filling the table is not measured.
RowsFile& rowsFile()
{
    static RowsFile file;
    return file;
}

struct GridRun {
    int lines = 0;
    int cells = 0;            // drawn
    QStringList firstPage;    // the texts drawn at binding, when asked
};

// Binds a grid to the table and pages to its end.
GridRun bindAndPage(dao::Database& db, bool keepFirstPage)
{
    // The surface, canvas and run are declared before the grid so that they outlive it; the grid
    // holds pointers to the first two, and the canvas may point into the run.
    PageSurface surface;
    NullCanvas canvas;
    GridRun run;
    grid::Scroll grid;
    benchgrid::addColumns(grid);
    // Ties grid column c to the table's field of the same number, C1 to C12.
    for (int c = 1; c <= benchgrid::kColumns; ++c)
        grid.colonne(c)->setChamp(QStringLiteral("C%1").arg(c));
    grid.setSurface(&surface);
    grid.setCanvas(&canvas);
    grid.setDataBase(&db);
    grid.setStyle(grid::gridstyle::Recordset);
    grid.FinParam();
    // Drops whatever was drawn before the binding, so that the count can be compared with the raw
    // side's.
    canvas.cells = 0;
    // Texts are kept only during the binding call, which draws the first page; the pages that
    // follow are counted only.
    canvas.kept = keepFirstPage ? &run.firstPage : nullptr;
    grid.setJeuEnregistrement(QStringLiteral("Ligne"));
    canvas.kept = nullptr;
    // Ends once the current line is the last one, so it relies on each move advancing until then.
    while (grid.CurLig() < grid.CurMaxLigne())
        grid.Deplacement(grid::move::PageBas);
    run.lines = grid.CurMaxLigne();
    run.cells = canvas.cells;
    return run;
}

GridRun runGrid(bool keepFirstPage)
{
    auto db = dao::OpenDatabase(rowsFile().path);
    return bindAndPage(*db, keepFirstPage);
}

void BM_GridBindsAndPagesToTheEnd(benchmark::State& state)
{
    // Opened once, outside the timing; each iteration builds a new grid, binds it and pages
    // through it.
    auto db = dao::OpenDatabase(rowsFile().path);
    for (auto _ : state) {
        if (bindAndPage(*db, false).lines != kRows)
            state.SkipWithError("not every row was bound");
    }
    // Counts table rows, not cells drawn: the lines that two pages share count once.
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GridBindsAndPagesToTheEnd)->Unit(benchmark::kMillisecond);

// An amount as the grid's "#,##0.00" shows it, written by hand: two
// decimals, a space every three digits, a comma for the point.
QString amountText(double v)
{
    char digits[48];
    const auto written = std::to_chars(digits, digits + sizeof digits, std::fabs(v), std::chars_format::fixed, 2);
    // The 3 characters taken off are the point and the two decimals: "1234.50" has 7, which leaves
    // 4.
    const int integer = int(written.ptr - digits) - 3;
    QChar out[64];
    int n = 0;
    if (v < 0)
        out[n++] = QLatin1Char('-');
    for (int i = 0; i < integer; ++i) {
        // A space goes in where the digits left are a multiple of three, but never at the front:
        // with 4 digits only i = 1 qualifies, giving "1 234".
        if (i > 0 && (integer - i) % 3 == 0)
            out[n++] = QLatin1Char(' ');
        out[n++] = QLatin1Char(digits[i]);
    }
    out[n++] = QLatin1Char(',');
    // digits[integer] is the point, already replaced by the comma, so the decimals start one
    // further on.
    out[n++] = QLatin1Char(digits[integer + 1]);
    out[n++] = QLatin1Char(digits[integer + 2]);
    return QString(out, n);
}

// What the grid does, by hand: the row keys in the table's order, then the
// same pages the grid draws (kShown lines, each page starting on the last
// line of the one before), their twelve columns read by one prepared
// statement and each cell turned into the text the grid shows.
struct RawPager {
    explicit RawPager(const QString& path) : db(bench::openRawSqlite(path, SQLITE_OPEN_READONLY))
    {
        sqlite3_prepare_v2(db, "SELECT rowid FROM Ligne", -1, &keys, nullptr);
        QByteArray page = "SELECT C1";
        for (int c = 2; c <= benchgrid::kColumns; ++c)
            page += ", C" + QByteArray::number(c);
        // BETWEEN includes both ends, so a page is read as one range of keys from its first line
        // to its last.
        page += " FROM Ligne WHERE rowid BETWEEN ?1 AND ?2";
        sqlite3_prepare_v2(db, page.constData(), -1, &rows, nullptr);
    }
    ~RawPager()
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has some
        // open.
        sqlite3_finalize(keys);
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }

    // Every page; `shown` receives the texts of the first one.
    int run(QStringList* shown = nullptr)
    {
        // Read again on every run, since the grid too is bound anew in each iteration.
        std::vector<qint64> rowids;
        while (sqlite3_step(keys) == SQLITE_ROW)
            rowids.push_back(sqlite3_column_int64(keys, 0));
        sqlite3_reset(keys);
        const int count = int(rowids.size());
        int cells = 0;
        // Steps by 39, so pages run 1-40, 40-79, 79-118. For 30,000 rows that makes 770 pages, the
        // last being 29,992-30,000, and 30,769 lines or 369,228 cells in all.
        for (int first = 1; first <= count; first += kShown - 1) {
            const int last = std::min(first + kShown - 1, count);
            // Lines count from 1, the vector from 0.
            sqlite3_bind_int64(rows, 1, rowids[size_t(first - 1)]);
            sqlite3_bind_int64(rows, 2, rowids[size_t(last - 1)]);
            while (sqlite3_step(rows) == SQLITE_ROW) {
                for (int c = 0; c < benchgrid::kColumns; ++c) {
                    // Here c counts from 0, so the even values are the numeric fields C1, C3 and
                    // so on.
                    const QString text = c % 2 == 0 ? amountText(sqlite3_column_double(rows, c))
                                                    : QString::fromUtf8(reinterpret_cast<const char*>(
                                                                            sqlite3_column_text(rows, c)),
                                                                        sqlite3_column_bytes(rows, c));
                    benchmark::DoNotOptimize(text.size());
                    if (shown && first == 1)
                        shown->append(text);
                    ++cells;
                }
            }
            sqlite3_reset(rows);
            if (last == count)
                break;
        }
        return cells;
    }

    sqlite3* db;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* rows = nullptr;
};

void BM_RawReadOfTheRows(benchmark::State& state)
{
    RawPager pager(rowsFile().path);
    // Like with like: the texts and the number of cells the grid draws.
    QStringList rawTexts;
    const int cells = pager.run(&rawTexts);
    // The comparison runs once, before the loop. A mismatch marks the run failed, and the timed
    // loop is then not entered.
    const GridRun grid = runGrid(true);
    if (rawTexts != grid.firstPage)
        state.SkipWithError("the raw side shows other texts than the grid");
    else if (cells != grid.cells)
        state.SkipWithError(("the raw side formats " + std::to_string(cells) + " cells, the grid draws "
                             + std::to_string(grid.cells)).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(pager.run());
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
    // The database and the surface are declared before the grid, which is given pointers to both,
    // so they outlive it.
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
        // The previous iteration left the lines sorted, so the memory is filled again, untimed, to
        // give each sort the same scattered input.
        benchgrid::fillMemory(grid, kSortLines);
        // Replaces the texts of column 2, the one sorted below, with the scattered keys.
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
    // Encoded before the loop to keep that out of the timing. The list must stay unchanged while
    // the inserts run, because SQLITE_STATIC makes SQLite use these bytes without copying them.
    QList<QByteArray> keys;
    for (int line = 1; line <= kSortLines; ++line)
        keys << sortKeyOf(line).toUtf8();
    // The index covers Type, then Champs, the same order as the SELECT below, so the rows can be
    // read from it already sorted.
    const QByteArray create = QByteArray("CREATE TABLE BENCH (NumLigne INTEGER, Champs TEXT COLLATE ") + dao::kCollationName
                              + ", Type TEXT COLLATE " + dao::kCollationName + "); CREATE INDEX Champs ON BENCH (Type, Champs)";
    for (auto _ : state) {
        sqlite3_exec(raw, create.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Type is 'A' in every row, so Champs alone decides the order.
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
        // The SELECT must be finalized before the table is dropped; SQLite refuses to drop a table
        // while a statement is still reading.
        sqlite3_finalize(st);
        // Lets the next iteration create the table again under the same name; creating and
        // dropping it are both timed.
        sqlite3_exec(raw, "DROP TABLE BENCH", nullptr, nullptr, nullptr);
        if (order.size() != kSortLines)
            state.SkipWithError("rows missing");
    }
    sqlite3_close(raw);
    state.SetItemsProcessed(state.iterations() * kSortLines);
}
BENCHMARK(BM_RawSortTable)->Unit(benchmark::kMillisecond);

// The grid may take at most twice the raw side's time, for the paging here and for the sort below.
[[maybe_unused]] const bool bound
    = bench::comparePair({"BM_GridBindsAndPagesToTheEnd", {"BM_RawReadOfTheRows"}, 2.0});
[[maybe_unused]] const bool sorted = bench::comparePair({"BM_GridSortsTenThousandLines", {"BM_RawSortTable"}, 2.0});

} // namespace
