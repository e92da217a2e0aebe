#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/lifecycle/CreationDossier.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "platform/dao/Database.h"
#include "schema/writer/TemplateWriter.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"
#include "taxes/euroconversion/EuroConversion.h"
#include "taxes/euroconversion/TableConversion.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

// A franc company of 100,000 articles converted to euros, every row read
// and saved one by one, next to SQL UPDATE statements that work out the
// same price columns of the two article tables: the purchase prices by
// supplier, then the articles' purchase, cost and selling prices, profit
// rate and coefficient. Half of the articles take their purchase price from
// their default supplier row. The article files alone do the same work as
// the SQL; the whole company's conversion (every other table, the
// settings, the copy of the company folder) is set beside it with no goal, its
// names saying what differs.
namespace {

// Fewer in a smoke run, which asks only whether both sides run and agree.
int articleCount()
{
    return bench::smokeRun() ? 5000 : 100000;
}
constexpr double kRate = 6.55957;

void fill(const QString& path)
{
    sqlite3* db = bench::openRawSqlite(path);
    sqlite3_exec(db, "BEGIN; UPDATE DefSte SET DossierEuro = 0, DecPU = 2;", nullptr, nullptr, nullptr);
    sqlite3_stmt* art = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ElementArt (Code, Type, PA, Fg, Pr, Ben, coef, Pv, NumPA)"
                       " VALUES (?, 'F', ?, 10, ?, 50, 2, ?, ?)",
                       -1, &art, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour, PAPublic, RemiseFour, PaNet)"
                       " VALUES (?, 1, 'FOUR', ?, 10, ?)",
                       -1, &row, nullptr);
    for (int i = 0; i < articleCount(); ++i) {
        const QByteArray code = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const double pa = 10 + i % 97;
        const bool supplied = i % 2 == 0;
        sqlite3_bind_text(art, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(art, 2, pa);
        sqlite3_bind_double(art, 3, pa * 1.1);
        sqlite3_bind_double(art, 4, pa * 2);
        sqlite3_bind_int(art, 5, supplied ? 1 : 0);
        sqlite3_step(art);
        sqlite3_reset(art);
        if (supplied) {
            sqlite3_bind_text(row, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(row, 2, pa / 0.9);
            sqlite3_bind_double(row, 3, pa);
            sqlite3_step(row);
            sqlite3_reset(row);
        }
    }
    sqlite3_finalize(art);
    sqlite3_finalize(row);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A data directory with one franc company, open, and two copies of its
// database for the other sides.
struct Company {
    Company()
    {
        data = dir.path() + QLatin1Char('/');
        schema::writeTemplates(data);
        company::writeReferenceIdentity(data + QStringLiteral("Pradel.Dat"), QStringLiteral("Dossier à définir"));
        QFile ini(data + QStringLiteral("Pradel.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.close();
        company::useDataDirectory(data);
        setSharedSettingsPath(data + QStringLiteral("Pradel.ini"));
        taskContext().directory = data;
        resetCompanyServices();
        resetCompanyParameters();
        folder = createCompanyFolder();
        FermeSociete();
        const QString file = company::companyFolderPath(folder) + QStringLiteral("Pradel.mdb");
        fill(file);
        QFile::copy(file, data + QStringLiteral("files.mdb"));
        QFile::copy(file, data + QStringLiteral("sql.mdb"));
        setCurrentFolderName(folder);
        OuvreSociete();
    }

    QTemporaryDir dir;
    QString data;
    QString folder;
};

Company& company()
{
    static Company c;
    return c;
}

// The price columns the SQL side works out, compared between the sides'
// files once converted as many times: each run converts its file again.
void samePrices(benchmark::State& state, const char* side, const QString& file, int conversions)
{
    bench::sameTablesAsOtherSide(state, "euro prices after " + std::to_string(conversions), side,
                                 bench::tablesDigest(file, {"SELECT Code, PA, Pr, Pv, Ben, coef FROM ElementArt",
                                                            "SELECT CodeElem, NumPA, PAPublic, PaNet"
                                                            " FROM ElementPrixAchat"}));
}

class NoView : public euroconversion::ConversionView, public euroconversion::RowSteps {
public:
    void showFile(int, const euroconversion::ConvertedFile&) override {}
    void showProgress(int) override {}
    bool stopRequested() override { return false; }
    bool goOn() override { return true; }
    void rowsDone(qint64, qint64) override {}
};

void BM_ConvertWholeCompany(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    company();
    NoView view;
    static int conversions = 0;
    for (auto _ : state) {
        euroconversion::Request request;
        request.rate = kRate;
        euroconversion::Conversion conversion(request, view);
        ++conversions;
        if (conversion.run() != euroconversion::Outcome::Converted)
            state.SkipWithError("conversion abandoned");
    }
    samePrices(state, "company", company::companyFolderPath(company().folder) + QStringLiteral("Pradel.mdb"),
               conversions);
}
BENCHMARK(BM_ConvertWholeCompany)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ConvertArticleFiles(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    auto db = OuvreBase({company().data + QStringLiteral("files.mdb")});
    NoView steps;
    euroconversion::Settings settings;
    settings.rate = kRate;
    static int conversions = 0;
    for (auto _ : state) {
        ++conversions;
        if (!euroconversion::convertSupplierPrices(*db, settings, steps)
            || !euroconversion::convertArticles(*db, settings, steps))
            state.SkipWithError("conversion failed");
    }
    FermeBase(db);
    samePrices(state, "article files", company().data + QStringLiteral("files.mdb"), conversions);
}
BENCHMARK(BM_ConvertArticleFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SamePricesInSqlTwoTables(benchmark::State& state)
{
    sqlite3* db = bench::openRawSqlite(company().data + QStringLiteral("sql.mdb"));
    const char* sql =
        "BEGIN;"
        "UPDATE ElementPrixAchat SET PAPublic = ROUND(PAPublic / 6.55957, 2),"
        " PaNet = ROUND(ROUND(PAPublic / 6.55957, 2) * (1 - RemiseFour / 100), 2);"
        "UPDATE ElementArt SET PA = CASE WHEN NumPA = 0 THEN ROUND(PA / 6.55957, 2) ELSE"
        " COALESCE((SELECT PaNet FROM ElementPrixAchat r WHERE r.CodeElem = ElementArt.Code"
        " AND r.NumPA = ElementArt.NumPA), 0) END, Pv = ROUND(Pv / 6.55957, 2);"
        "UPDATE ElementArt SET Pr = ROUND(PA * (1 + Fg / 100), 2);"
        "UPDATE ElementArt SET Ben = CASE WHEN Pr = 0 THEN 0 ELSE ROUND(100 * (Pv / Pr - 1), 4) END,"
        " coef = CASE WHEN PA = 0 THEN 0 ELSE ROUND(Pv / PA, 6) END;"
        "COMMIT;";
    static int conversions = 0;
    for (auto _ : state) {
        char* error = nullptr;
        ++conversions;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            state.SkipWithError(error ? error : "update failed");
            sqlite3_free(error);
            break;
        }
    }
    sqlite3_close(db);
    samePrices(state, "sql", company().data + QStringLiteral("sql.mdb"), conversions);
}
BENCHMARK(BM_SamePricesInSqlTwoTables)->Unit(benchmark::kMillisecond)->Iterations(1);

[[maybe_unused]] const bool whole = bench::comparePair({"BM_ConvertWholeCompany", {"BM_SamePricesInSqlTwoTables"}});
[[maybe_unused]] const bool files = bench::comparePair({"BM_ConvertArticleFiles", {"BM_SamePricesInSqlTwoTables"}, 5});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
