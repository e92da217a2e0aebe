#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "estimate_tools/consumption/ForecastFill.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "platform/dao/Database.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// 200 estimates of 500 lines each exploded into the work table one after
// the other, as an edition of all estimates does, next to reading the same
// lines' columns with raw SQLite.
namespace {

constexpr int kEstimates = 200;
constexpr int kLines = 500;
constexpr int kArticles = 300;

QString estimateCode(int i) { return QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')); }
QByteArray articleCode(int i) { return QStringLiteral("A%1").arg(i % kArticles, 3, 10, QLatin1Char('0')).toUtf8(); }

// Each estimate: ten sections of 50 lines, each a work of eight components
// (a sub-work among them) then supplies, labour and equipment; one article
// in two buys from a main supplier.
struct Estimates : bench::CompanyFile {
    Estimates() : CompanyFile({"DefSte", "Devis", "DevisLigne", "ElementArt", "ElementPrixAchat", "Fournisseur"})
    {
        sqlite3* db = bench::openRawSqlite(path);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementArt (Code, Type, PA, NumPA) VALUES (?, 'F', 3, 1)", -1, &art, nullptr);
        sqlite3_stmt* pa = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour) VALUES (?, 1, 'FOUR')", -1,
                           &pa, nullptr);
        for (int i = 0; i < kArticles; ++i) {
            const QByteArray code = articleCode(i);
            for (sqlite3_stmt* st : {art, pa}) {
                if (st == pa && i % 2)
                    continue;
                sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
        sqlite3_finalize(art);
        sqlite3_finalize(pa);
        sqlite3_stmt* devis = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Devis (Code, Nom, DossierEuro, CalculEuro) VALUES (?, 'Client', 0, 0)", -1,
                           &devis, nullptr);
        sqlite3_stmt* ligne = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO DevisLigne (Code, NumLig, Type, NivTr, NivOuv, IdTranche, CodeElem, Libelle,"
                           " Qte, Temps, Deb, Unite, FourSsTrait, Variante)"
                           " VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 1.5, 4.25, 'u', ?, 0)",
                           -1, &ligne, nullptr);
        for (int d = 0; d < kEstimates; ++d) {
            const QByteArray code = estimateCode(d).toUtf8();
            sqlite3_bind_text(devis, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(devis);
            sqlite3_reset(devis);
            for (int n = 0; n < kLines; ++n) {
                const int at = n % 50;
                const char* type = "F";
                int nivOuv = 0;
                if (at == 0) {
                    type = "T";
                } else if (at == 1) {
                    type = "O";
                    nivOuv = 1;
                } else if (at <= 9) {
                    type = at == 5 ? "o" : at % 3 ? "F" : "M";
                    nivOuv = at >= 5 ? 2 : 1;
                } else {
                    type = at % 7 == 0 ? "M" : at % 11 == 0 ? "A" : "F";
                }
                const QByteArray id = QByteArray::number(n / 50 + 10);
                const QByteArray elem = articleCode(d * 13 + n);
                const QByteArray libelle = "Fourniture et pose, ligne " + QByteArray::number(n);
                sqlite3_bind_text(ligne, 1, code.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(ligne, 2, n + 1);
                sqlite3_bind_text(ligne, 3, type, -1, SQLITE_STATIC);
                sqlite3_bind_int(ligne, 4, nivOuv);
                sqlite3_bind_text(ligne, 5, id.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ligne, 6, elem.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ligne, 7, libelle.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(ligne, 8, 1 + n % 4);
                sqlite3_bind_text(ligne, 9, n % 17 == 0 ? "SOUSTR" : "", -1, SQLITE_STATIC);
                sqlite3_step(ligne);
                sqlite3_reset(ligne);
            }
        }
        sqlite3_finalize(devis);
        sqlite3_finalize(ligne);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Estimates& estimates()
{
    static Estimates e;
    return e;
}

void BM_FillForecastTable(benchmark::State& state)
{
    documentSettings().DossierEuro = false;
    std::shared_ptr<dao::Database> db = OuvreBase({estimates().path});
    const QString table = consumption::forecastTableName(QStringLiteral("01"));
    consumption::ForecastLabels labels;
    consumption::fillForecastTable(*db, table, estimateCode(0), labels); // the table made once
    for (auto _ : state) {
        consumption::MainSuppliers suppliers; // one edition's
        for (int d = 0; d < kEstimates; ++d)
            benchmark::DoNotOptimize(consumption::fillForecastTable(*db, table, estimateCode(d), labels, &suppliers));
    }
    consumption::dropForecastTable(*db, table);
    FermeBase(db);
}
BENCHMARK(BM_FillForecastTable)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same lines, the columns the explosion reads, each value fetched.
void BM_RawSqliteReadLines(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(estimates().path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT Type, NivTr, NivOuv, IdTranche, CodeElem, Libelle, Qte, Temps, Deb, Unite, FourSsTrait,"
                       " Variante FROM DevisLigne WHERE Code = ? AND NumLig > 0 ORDER BY NumLig",
                       -1, &st, nullptr);
    for (auto _ : state)
        for (int d = 0; d < kEstimates; ++d) {
            const QByteArray code = estimateCode(d).toUtf8();
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            double sum = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c : {0, 3, 4, 5, 9, 10})
                    sum += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) != nullptr);
                for (int c : {1, 2, 11})
                    sum += sqlite3_column_int(st, c);
                for (int c : {6, 7, 8})
                    sum += sqlite3_column_double(st, c);
            }
            sqlite3_reset(st);
            benchmark::DoNotOptimize(sum);
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteReadLines)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool compared =
    bench::comparePair({"BM_FillForecastTable", {"BM_RawSqliteReadLines"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
