#include "core/tables/Tables.h"
#include "core/tables/TableTemporaire.h"
#include "jobs/analyses/ProfitabilityAnalysis.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// The profitability analysis of 200 sites of 50 tranches each, with
// 100,000 consumption rows and 100,000 labour rows, next to the grouped
// queries that give the same sums straight from the engine.
namespace {

constexpr int kSites = 200;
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
        for (int s = 0; s < kSites; ++s) {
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
};

Company& company()
{
    static Company c;
    return c;
}

void BM_AnaRentabilite(benchmark::State& state)
{
    std::shared_ptr<dao::Database> db = OuvreBase({company().path});
    for (auto _ : state) {
        QString table;
        CreeTableTemporaire(*db, QStringLiteral("SysAnaRenta"), table);
        analyses::ProfitabilityCriteria c;
        c.type = u'S'; // every tranche gets its row
        state.counters["rows"] = analyses::analyseRentabilite(*db, table, c);
    }
    FermeBase(db);
}
BENCHMARK(BM_AnaRentabilite)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same sums by site and tranche, grouped by the engine, each result
// row stepped through.
void BM_GroupedSums(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().path);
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
    for (auto _ : state) {
        double sum = 0;
        for (const char* sql : queries) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                sum += sqlite3_column_double(st, 3);
            sqlite3_finalize(st);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_GroupedSums)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_AnaRentabilite", {"BM_GroupedSums"}, 3.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
