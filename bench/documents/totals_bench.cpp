#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/LineRow.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/RawTotals.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// A 10,000-line estimate in 100 sections of one work (with its components)
// and plain lines, computed by the engine next to a bare read-and-sum loop
// over the same rows.
namespace {

constexpr int sections = 100;
constexpr int linesPerSection = 100;
const QString code = QStringLiteral("BENCH");

LigneDocument feuille(QChar type, double qte, double pv, int tva, quint8 nivOuv)
{
    LigneDocument l;
    l.Type = type;
    l.Qte = qte;
    l.Prix.Deb = pv * 0.6;
    l.Prix.Pr = pv * 0.8;
    l.Prix.Pv = l.Prix.PvNet = pv;
    l.Prix.PvEuro = l.Prix.PvNetEuro = pv / 6.55957;
    l.Tva = static_cast<quint8>(tva);
    l.NivOuv = nivOuv;
    l.Libelle = QStringLiteral("Fourniture et pose, ligne de démonstration");
    return l;
}

struct Company : bench::CompanyFile {
    Company() : CompanyFile({"Client", "FinancEcheancier", "Devis", "DevisLigne", "DevisPoste"})
    {
        auto db = dao::OpenDatabase(path);
        db->BeginTrans();
        auto h = db->OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
        h->AddNew();
        h->Fields(QStringLiteral("Code")).SetValue(code);
        h->Fields(QStringLiteral("Taux1")).SetValue(20.0);
        h->Fields(QStringLiteral("Taux2")).SetValue(5.5);
        h->Update();
        auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
        int numero = 0;
        auto ajoute = [&](const LigneDocument& l) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        };
        for (int s = 0; s < sections; ++s) {
            LigneDocument t = feuille(QLatin1Char('T'), 1, 0, 0, 0);
            t.NivTr = 1;
            ajoute(t);
            ajoute(feuille(QLatin1Char('O'), 2, 100, 1, 1));
            for (int c = 0; c < 8; ++c)
                ajoute(feuille(c % 2 ? QLatin1Char('M') : QLatin1Char('F'), 1.5, 12.5, 1, 1));
            for (int i = 10; i < linesPerSection; ++i)
                ajoute(feuille(QLatin1Char('F'), 1 + i % 7, 3.25 + i, 1 + i % 2, 0));
        }
        db->CommitTrans();
    }
};

Company& company()
{
    static Company c;
    return c;
}

} // namespace

QString benchCompanyPath()
{
    return company().path;
}

namespace {

void CalculeTotauxDocument10000Lines(benchmark::State& state)
{
    auto db = dao::OpenDatabase(company().path);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculeTotauxDocument(*db, QStringLiteral("DEVCLI"), code, 1));
}
BENCHMARK(CalculeTotauxDocument10000Lines)->Unit(benchmark::kMillisecond);

// The floor: the columns the computation reads, of the same rows, stepped
// through SQLite's C interface and the net amounts summed, nothing else.
// One turn in a function of its own, so a profiler can count it alone.
[[gnu::noinline]] int bareTurn(sqlite3* db, double& total)
{
    const char* sql = "SELECT Type, NivTr, NivOuv, Qte, Deb, Pr, Pv, PvEuro, PvNet, PvNetEuro, Temps, Tva, FourSsTrait,"
                      " Variante FROM DevisLigne WHERE Code = ?1 ORDER BY NumLig";
    constexpr int qte = 3;
    constexpr int pvNet = 8;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_bind_text(st, 1, "BENCH", -1, SQLITE_STATIC);
    const int colonnes = sqlite3_column_count(st);
    int lignes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++lignes;
        for (int i = 0; i < colonnes; ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            else
                benchmark::DoNotOptimize(sqlite3_column_double(st, i));
        }
        total += sqlite3_column_double(st, qte) * sqlite3_column_double(st, pvNet);
    }
    sqlite3_finalize(st);
    return lignes;
}

void BareReadAndSum(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path, SQLITE_OPEN_READONLY);
    for (auto _ : state) {
        double total = 0;
        const int lignes = bareTurn(db, total);
        if (lignes < 0) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        state.counters["lines"] = lignes;
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}
BENCHMARK(BareReadAndSum)->Unit(benchmark::kMillisecond);

// The writes of the computation alone: the header's totals and the footer
// rows, in one transaction committed as the database layer commits.
void RawWriteTotalsAndCommit(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path);
    int turn = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        if (!bench::rawWriteEstimateTotals(db, "BENCH", 1000 + ++turn % 2)) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(RawWriteTotalsAndCommit)->Unit(benchmark::kMillisecond);

// The computation does the reading, the totalling in memory and the writing
// of the totals: its goal is 1.2 times the three measured apart.
[[maybe_unused]] const bool totalsCompared = bench::comparePair(
    {"CalculeTotauxDocument10000Lines", {"BareReadAndSum", "TotaliseDocumentInMemory", "RawWriteTotalsAndCommit"}, 1.2});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
