#include "core/tables/Tables.h"
#include "library/works/RecalculOuvrages.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

// 20,000 works of 5 components each, a tenth of them holding a sub-work,
// priced by the full recomputation next to one SQL statement forming the
// same sums with joins (without writing them).
namespace {

constexpr int kWorks = 20000;
constexpr int kArticles = 2000;

struct Library {
    QTemporaryDir dir;
    QString path;

    Library()
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        auto db = dao::CreateDatabase(path);
        const schema::DatabaseDecl company = schema::companyDatabase();
        for (const char* name : {"ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul"})
            schema::createTable(*db, *company.table(QString::fromLatin1(name)));
        db->BeginTrans();
        const char* types[] = {"F", "M", "A"};
        for (int i = 0; i < kArticles; ++i)
            db->Execute(QStringLiteral("INSERT INTO ElementArt (Code, Type, PA, Pr, Pv) VALUES ('A%1', '%2', %3, %4, %5)")
                            .arg(i, 5, 10, QLatin1Char('0'))
                            .arg(QLatin1String(types[i % 3]))
                            .arg(1 + i % 97)
                            .arg(1.2 * (1 + i % 97))
                            .arg(1.5 * (1 + i % 97)));
        for (int w = 0; w < kWorks; ++w) {
            const QString code = QStringLiteral("W%1").arg(w, 6, 10, QLatin1Char('0'));
            db->Execute(QStringLiteral("INSERT INTO ElementOuv (Code) VALUES ('%1')").arg(code));
            for (int l = 1; l <= 5; ++l) {
                // One work in ten holds as its last line a work that holds no work.
                const bool subWork = l == 5 && w % 10 == 0 && w + 1 < kWorks;
                const QString component = subWork ? QStringLiteral("W%1").arg(w + 1, 6, 10, QLatin1Char('0'))
                                                  : QStringLiteral("A%1").arg((w * 7 + l * 13) % kArticles, 5, 10,
                                                                              QLatin1Char('0'));
                db->Execute(QStringLiteral("INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) "
                                           "VALUES ('%1', %2, '%3', %4)")
                                .arg(code)
                                .arg(l)
                                .arg(component)
                                .arg(1 + l * 0.5));
            }
        }
        db->CommitTrans();
    }
};

Library& library()
{
    static Library l;
    return l;
}

void BM_RecalculeTousOuvrages(benchmark::State& state)
{
    auto db = OuvreBase({library().path});
    setCompanyDatabase(db);
    for (auto _ : state)
        RecalculeTousOuvrages(true);
    setCompanyDatabase(nullptr);
    FermeBase(db);
}
BENCHMARK(BM_RecalculeTousOuvrages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SumsInOneStatement(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(library().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char* sql =
        "SELECT CodeOuv, Type, SUM(d), SUM(r), SUM(v) FROM ("
        " SELECT c.CodeOuv, a.Type, ROUND(a.PA * c.Quantite, 2) d, ROUND(a.Pr * c.Quantite, 2) r,"
        "  ROUND(a.Pv * c.Quantite, 2) v"
        " FROM ElementCompo c JOIN ElementArt a ON a.Code = c.CodeCompo"
        " UNION ALL"
        " SELECT c.CodeOuv, a.Type, ROUND(a.PA * s.Quantite * c.Quantite, 2), ROUND(a.Pr * s.Quantite * c.Quantite, 2),"
        "  ROUND(a.Pv * s.Quantite * c.Quantite, 2)"
        " FROM ElementCompo c JOIN ElementOuv o ON o.Code = c.CodeCompo"
        "  JOIN ElementCompo s ON s.CodeOuv = c.CodeCompo JOIN ElementArt a ON a.Code = s.CodeCompo"
        ") GROUP BY CodeOuv, Type";
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        long long rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++rows;
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_SumsInOneStatement)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
