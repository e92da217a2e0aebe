#include "core/tables/Tables.h"
#include "core/tables/WorkstationTables.h"
#include "jobs/analyses/ProfitabilityAnalysis.h"
#include "platform/dao/Database.h"
#include "platform/dao/OnePassCache.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/ProcessMemory.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

// The profitability analysis of 200 sites of 50 tranches each, with
// 100,000 consumption rows and 100,000 labour rows, next to the grouped
// queries that give the same sums straight from the engine and the same
// rows written; the peak resident memory of each side is given with the
// ratio. PROFITABILITY_BENCH_SITES sets another number of sites.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int siteCount()
{
    static const int count = qEnvironmentVariableIsSet("PROFITABILITY_BENCH_SITES") ? qEnvironmentVariableIntValue("PROFITABILITY_BENCH_SITES")
                             : bench::smokeRun()               ? 10
                                                               : 200;
    return count;
}
constexpr int kSections = 10;     // level 1, each with...
constexpr int kSubSections = 4;   // ...level 2 tranches: 50 a site
constexpr int kConsumption = 500; // rows a site
constexpr int kLabourDays = 250;  // a site, two categories each

struct Company : bench::CompanyFile {
    Company()
        : CompanyFile({"Suivi", "SuiviTranche", "SuiviConsoHisto", "SuiviMo", "SuiviMOHisto", "ElementArt",
                       "Facture", "FactureLigne", "SysAnaRenta"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        const auto prepare = [&](const char* sql) {
            sqlite3_finalize(st);
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        };
        prepare("INSERT INTO ElementArt (Code, Type) VALUES (?, ?)");
        for (int e = 0; e < 100; ++e) {
            const QByteArray code = "EL" + QByteArray::number(e);
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, e % 4 == 0 ? "A" : "F", -1, SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        int code = 0;
        int histo = 0;
        for (int s = 0; s < siteCount(); ++s) {
            const QByteArray site = "S" + QByteArray::number(1000 + s);
            prepare("INSERT INTO Suivi (Code, Libelle, TypeSupport) VALUES (?, 'Chantier', 'D')");
            sqlite3_bind_text(st, 1, site.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            prepare("INSERT INTO SuiviTranche (Code, CodeSuivi, CodeSupport, IdNumBuf, Nom, Niveau, TranchePere, Ordre,"
                    " SsTraitee, PrevDebFour, PrevPrFour, PrevPvFour, PrevDebMO, PrevPrMO, PrevPvMO, PrevTpsMO,"
                    " PrevDebMatSsTrait, PrevPrMatSsTrait) VALUES (?, ?, 'D', ?, 'Tranche', ?, ?, ?, ?, 100, 120, 150,"
                    " 200, 240, 300, 10, 30, 33)");
            std::vector<int> tranches;
            int ordre = 0;
            for (int t = 0; t < kSections; ++t) {
                const int parent = ++code;
                const auto insert = [&](int c, int niveau, int pere) {
                    sqlite3_bind_int(st, 1, c);
                    sqlite3_bind_text(st, 2, site.constData(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_int(st, 3, c);
                    sqlite3_bind_int(st, 4, niveau);
                    sqlite3_bind_int(st, 5, pere);
                    sqlite3_bind_int(st, 6, ++ordre);
                    sqlite3_bind_int(st, 7, c % 7 == 0);
                    sqlite3_step(st);
                    sqlite3_reset(st);
                    tranches.push_back(c);
                };
                insert(parent, 1, 0);
                for (int u = 0; u < kSubSections; ++u)
                    insert(++code, 2, parent);
            }
            prepare("INSERT INTO SuiviConsoHisto (CodeSuivi, Tranche, CodeElem, Date, Quantite, Prix, Fg)"
                    " VALUES (?, ?, ?, 46000, ?, 12.5, 15)");
            for (int n = 0; n < kConsumption; ++n) {
                const QByteArray elem = "EL" + QByteArray::number(n % 100);
                sqlite3_bind_text(st, 1, site.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 2, n % 11 == 0 ? 0 : tranches[size_t(n) % tranches.size()]);
                sqlite3_bind_text(st, 3, elem.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 4, 1 + n % 5);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            for (int n = 0; n < kLabourDays; ++n) {
                prepare("INSERT INTO SuiviMo (CodeHisto, CodeSuivi, CodeSalarie, Date, Tranche) VALUES (?, ?, 1, 46000, ?)");
                sqlite3_bind_int(st, 1, ++histo);
                sqlite3_bind_text(st, 2, site.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 3, n % 9 == 0 ? 0 : tranches[size_t(n) % tranches.size()]);
                sqlite3_step(st);
                prepare("INSERT INTO SuiviMOHisto (CodeHisto, CodeRub, Quantite, Valeur) VALUES (?, ?, ?, 22)");
                for (const char* rub : {"[HN]", "PANIER"}) {
                    sqlite3_bind_int(st, 1, histo);
                    sqlite3_bind_text(st, 2, rub, -1, SQLITE_STATIC);
                    sqlite3_bind_double(st, 3, 1 + n % 8);
                    sqlite3_step(st);
                    sqlite3_reset(st);
                }
            }
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // The rows one analysis writes, for the raw side to write alike: kept
    // only while the raw side runs, so that the program side, run in turns
    // with it, shows its own memory.
    void keepRows()
    {
        if (columns > 0)
            return;
        {
            std::shared_ptr<dao::Database> base = OuvreBase({path});
            CreeTableTemporaire(*base, QStringLiteral("SysAnaRenta"), table);
            analyses::ProfitabilityCriteria c;
            c.type = u'S';
            analyses::analyseRentabilite(*base, table, c);
            FermeBase(base);
        }
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM [" + table.toUtf8() + "] ORDER BY rowid").constData(), -1, &st, nullptr);
        columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < columns; ++i) {
                Kept v;
                v.kind = sqlite3_column_type(st, i);
                if (v.kind == SQLITE_TEXT) {
                    v.textAt = texts.size();
                    v.textSize = sqlite3_column_bytes(st, i);
                    texts.append(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), v.textSize);
                } else if (v.kind == SQLITE_INTEGER) {
                    v.integer = sqlite3_column_int64(st, i);
                } else {
                    v.real = sqlite3_column_double(st, i);
                }
                values.push_back(v);
            }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // Gone when the raw side is done: in two blocks, so that their memory
    // goes back to the system whole instead of leaving a heap in pieces
    // for the program side's next run.
    void dropRows()
    {
        columns = 0;
        std::vector<Kept>().swap(values);
        texts = QByteArray();
    }

    // A value kept: its SQLite kind and what it holds, a text in `texts`.
    struct Kept {
        int kind = SQLITE_NULL;
        int textSize = 0;
        qsizetype textAt = 0;
        qint64 integer = 0;
        double real = 0;
    };

    QString table;
    int columns = 0;
    std::vector<Kept> values; // row after row
    QByteArray texts;
};

Company& company()
{
    static Company c;
    return c;
}

// False, the run marked failed, when the other side left other rows.
bool sameTables(benchmark::State& state, const char* side, const QString& table)
{
    return bench::sameTablesAsOtherSide(state, "profitability", side, bench::tablesDigest(company().path, {table}));
}

void bindValue(sqlite3_stmt* st, int at, const Company::Kept& v, const QByteArray& texts)
{
    switch (v.kind) {
    case SQLITE_NULL: sqlite3_bind_null(st, at); break;
    case SQLITE_TEXT: sqlite3_bind_text(st, at, texts.constData() + v.textAt, v.textSize, SQLITE_STATIC); break;
    case SQLITE_INTEGER: sqlite3_bind_int64(st, at, v.integer); break;
    default: sqlite3_bind_double(st, at, v.real); break;
    }
}

void BM_AnaRentabilite(benchmark::State& state)
{
    std::shared_ptr<dao::Database> db = OuvreBase({company().path});
    bench::PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        memory.start();
        state.ResumeTiming();
        QString table;
        CreeTableTemporaire(*db, QStringLiteral("SysAnaRenta"), table);
        analyses::ProfitabilityCriteria c;
        c.type = u'S'; // every tranche gets its row
        state.counters["rows"] = analyses::analyseRentabilite(*db, table, c);
        state.PauseTiming();
        memory.stop();
        if (!sameTables(state, "program", table))
            break;
        state.ResumeTiming();
    }
    memory.report(state);
    FermeBase(db);
}
BENCHMARK(BM_AnaRentabilite)->Unit(benchmark::kMillisecond)->Iterations(1);

// Both sides: empty the workstation's work table, read the tranches, the
// consumption and the labour of every site, and write one row of 71 fields
// per tranche and site in one transaction. The raw side reads them as sums
// grouped by the engine and writes the rows the analysis wrote (kept from a
// run of it before timing: working them out from the sums is arithmetic of
// no weight); the tables they leave are compared.
void BM_GroupedSums(benchmark::State& state)
{
    company().keepRows();
    sqlite3* db = bench::openRawSqlite(company().path);
    // The analysis reads through a small cache: so does this side.
    bench::execRaw(db, ("PRAGMA cache_size=" + std::to_string(dao::OnePassCache::kPages)).c_str());
    const Company& co = company();
    QByteArray insert = "INSERT INTO [" + co.table.toUtf8() + "] VALUES (?";
    for (int i = 1; i < co.columns; ++i)
        insert += ", ?";
    insert += ')';
    const QByteArray empty = "DELETE FROM [" + co.table.toUtf8() + ']';
    const char* const queries[] = {
        "SELECT CodeSuivi, Code, PrevDebFour, PrevPrFour, PrevPvFour, PrevDebMO, PrevPrMO, PrevPvMO, PrevTpsMO,"
        " PrevDebMatSsTrait, PrevPrMatSsTrait FROM SuiviTranche WHERE Niveau <= 2 ORDER BY CodeSuivi, Ordre",
        "SELECT CodeSuivi, Sum(PrevDebFour), Sum(PrevPrFour), Sum(PrevDebMO), Sum(PrevPrMO), Sum(PrevTpsMO)"
        " FROM SuiviTranche WHERE Niveau <= 1 GROUP BY CodeSuivi",
        "SELECT H.CodeSuivi, H.Tranche, E.Type, Sum(Round(H.Prix * H.Quantite, 2)),"
        " Sum(Round(Round(H.Prix * (1 + H.Fg / 100), 2) * H.Quantite, 2)), Sum(H.Quantite)"
        " FROM SuiviConsoHisto AS H LEFT JOIN ElementArt AS E ON E.Code = H.CodeElem"
        " GROUP BY H.CodeSuivi, H.Tranche, E.Type",
        "SELECT M.CodeSuivi, M.Tranche, Sum(H.Quantite * H.Valeur),"
        " Sum(CASE WHEN H.CodeRub IN ('[HN]', '[HI]') THEN H.Quantite ELSE 0 END)"
        " FROM SuiviMo AS M JOIN SuiviMOHisto AS H ON H.CodeHisto = M.CodeHisto GROUP BY M.CodeSuivi, M.Tranche",
    };
    bench::PeakMemory memory;
    for (auto _ : state) {
        state.PauseTiming();
        memory.start();
        state.ResumeTiming();
        sqlite3_exec(db, empty.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        double sum = 0;
        for (const char* sql : queries) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                sum += sqlite3_column_double(st, 3);
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(sum);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, insert.constData(), -1, &st, nullptr);
        for (std::size_t at = 0; at < co.values.size(); at += std::size_t(co.columns)) {
            for (int i = 0; i < co.columns; ++i)
                bindValue(st, i + 1, co.values[at + std::size_t(i)], co.texts);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        memory.stop();
        if (!sameTables(state, "raw", co.table))
            break;
        state.ResumeTiming();
    }
    memory.report(state);
    sqlite3_close(db);
    company().dropRows();
}
BENCHMARK(BM_GroupedSums)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_AnaRentabilite", {"BM_GroupedSums"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
