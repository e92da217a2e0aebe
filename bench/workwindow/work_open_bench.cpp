// A work of 500 components opened in its record form (the grid filled from
// the library and the prices rolled up), next to reading the same rows with
// raw SQLite and summing them. Two such works, of different articles, take
// turns, as a user moving from work to work does.
#include "core/forms/FormTable.h"
#include "core/tables/Tables.h"
#include "library/workrecord/WorkEditor.h"
#include "library/workwindow/frmElemOuv.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kLines = 500;
const char* const kWorks[2] = {"GROS", "FIN"};

QByteArray articleCode(int i)
{
    return QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
}

struct BigWork : bench::CompanyFile {
    BigWork()
        : CompanyFile({"DefSte", "ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "SysPositFiches"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "INSERT INTO DefSte (RS, ModeCalcPVOuv) VALUES ('Bench', 'S')", nullptr, nullptr, nullptr);
        const char* types[] = {"F", "M", "A"};
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, libellestd, PA, Pr, Pv) VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &art, nullptr);
        for (int i = 0; i < 2 * kLines; ++i) {
            const QByteArray code = articleCode(i);
            sqlite3_bind_text(art, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(art, 2, types[i % 3], -1, SQLITE_STATIC);
            sqlite3_bind_text(art, 3, "Article de bibliothèque", -1, SQLITE_STATIC);
            sqlite3_bind_double(art, 4, 1 + i % 97);
            sqlite3_bind_double(art, 5, 1.2 * (1 + i % 97));
            sqlite3_bind_double(art, 6, 1.5 * (1 + i % 97));
            sqlite3_step(art);
            sqlite3_reset(art);
        }
        sqlite3_finalize(art);
        sqlite3_exec(db, "INSERT INTO ElementOuv (Code, libellestd) VALUES ('GROS', 'Gros oeuvre'), ('FIN', 'Finitions')",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) VALUES (?, ?, ?, ?)",
                           -1, &line, nullptr);
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < kLines; ++i) {
                const QByteArray code = articleCode(w * kLines + i);
                sqlite3_bind_text(line, 1, kWorks[w], -1, SQLITE_STATIC);
                sqlite3_bind_int(line, 2, i + 1);
                sqlite3_bind_text(line, 3, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(line, 4, 1 + (i + w) % 7 * 0.5);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        sqlite3_finalize(line);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

BigWork& bigWork()
{
    static BigWork w;
    return w;
}

// The form shows work `w` whole: its last line and its rolled-up prices.
bool shows(frmElemOuv& form, int w)
{
    grid::Scroll& g = form.grille();
    return g.CurMaxLigne() == kLines && form.editeur().prix().PA != 0
           && g.DonneeL(kLines, QStringLiteral("Code")).toString().toUtf8() == articleCode(w * kLines + kLines - 1);
}

// One turn of each measure in a function of its own, so a profiler can
// count it alone (callgrind --toggle-collect='*Turn*').
[[gnu::noinline]] bool openTurn(int w)
{
    frmElemOuv* form = frmElemOuv::acquire();
    form->CodeAGerer(QString::fromLatin1(kWorks[w]), 1);
    const bool shown = shows(*form, w);
    benchmark::DoNotOptimize(form->editeur().prix().Pv);
    form->close();
    frmElemOuv::release(form);
    return shown;
}

[[gnu::noinline]] bool loadTurn(frmElemOuv& form, int w)
{
    form.CodeAGerer(QString::fromLatin1(kWorks[w]), 1);
    benchmark::DoNotOptimize(form.editeur().prix().Pv);
    return shows(form, w);
}

[[gnu::noinline]] bool rawTurn(sqlite3_stmt* rows, int w)
{
    sqlite3_bind_text(rows, 1, kWorks[w], -1, SQLITE_STATIC);
    double sums[3] = {0, 0, 0};
    int n = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const double q = sqlite3_column_double(rows, 6);
        benchmark::DoNotOptimize(sqlite3_column_text(rows, 1));
        sums[0] += sqlite3_column_double(rows, 3) * q;
        sums[1] += sqlite3_column_double(rows, 4) * q;
        sums[2] += sqlite3_column_double(rows, 5) * q;
        ++n;
    }
    sqlite3_reset(rows);
    benchmark::DoNotOptimize(sums);
    return n == kLines;
}

void BM_OpenWorkForm(benchmark::State& state)
{
    auto db = OuvreBase({bigWork().path});
    setCompanyDatabase(db);
    int turn = 0;
    for (auto _ : state) {
        if (!openTurn(turn++ % 2)) {
            state.SkipWithError("the work's lines were not shown");
            break;
        }
    }
    delete frmElemOuv::acquire();
    forms::resetFormTable();
    setCompanyDatabase(nullptr);
    FermeBase(db);
}
BENCHMARK(BM_OpenWorkForm)->Unit(benchmark::kMillisecond);

// Another work loaded into a form already open, as moving through the works
// list does: the form's construction left out, each turn a different work.
void BM_LoadWorkInOpenForm(benchmark::State& state)
{
    auto db = OuvreBase({bigWork().path});
    setCompanyDatabase(db);
    auto* form = new frmElemOuv;
    form->CodeAGerer(QString::fromLatin1(kWorks[1]), 1);
    int turn = 0;
    for (auto _ : state) {
        if (!loadTurn(*form, turn++ % 2)) {
            state.SkipWithError("the work's lines were not shown");
            break;
        }
    }
    delete form;
    forms::resetFormTable();
    setCompanyDatabase(nullptr);
    FermeBase(db);
}
BENCHMARK(BM_LoadWorkInOpenForm)->Unit(benchmark::kMillisecond);

void BM_RawReadAndSum(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(bigWork().path);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT a.Type, a.libellestd, a.Unite, a.PA, a.Pr, a.Pv, c.Quantite FROM ElementCompo c "
                       "JOIN ElementArt a ON a.Code = c.CodeCompo WHERE c.CodeOuv = ? ORDER BY c.NumLig",
                       -1, &rows, nullptr);
    int turn = 0;
    for (auto _ : state) {
        if (!rawTurn(rows, turn++ % 2)) {
            state.SkipWithError("rows missing");
            break;
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
}
BENCHMARK(BM_RawReadAndSum)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool comparedOpen = bench::comparePair({"BM_LoadWorkInOpenForm", {"BM_RawReadAndSum"}, 3.0});
// A form for each use, as another window opens one work (CodeAGerer) and
// closes it: the form a closed one left serves again, its widgets already
// built; showing it still lays the window out, so it is held to five times
// the read rather than three.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_OpenWorkForm", {"BM_RawReadAndSum"}, 5.0});

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns on every raise(), which a form opened again
// asks for: a real platform raises the window without writing to the
// terminal, so the turns do not pay for that write either.
void dropRaiseWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message != QLatin1String("This plugin does not support raise()") && previousHandler)
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(dropRaiseWarning);
    return bench::runBenchmarks(argc, argv);
}
