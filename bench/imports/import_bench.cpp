#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "exchange/import/CatalogueImport.h"
#include "exchange/import/DefinitionImport.h"
#include "exchange/import/MoteurImport.h"
#include "platform/dao/Database.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// A separated article file of 100,000 new supplies (code, label, family,
// type, supplier, gross, discount, net) into a library of 1,000,000, next
// to prepared SQLite inserts of the same articles, supplier prices and
// stock rows in one transaction.
namespace {

constexpr int kLibrary = 1000000;
constexpr int kRows = 100000;

QByteArray code(int i)
{
    return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')).toLatin1();
}

struct Library : bench::CompanyFile {
    Library()
        : CompanyFile({"DefSte", "ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementStock",
                       "ElementPrixAchat", "FamilleArticle", "Fournisseur", "ImportDef", "ImportLig",
                       "ImportCorresp", "ImportModele", "ImportChamp"}),
          csv(dir.filePath(QStringLiteral("ARTICLES.CSV"))), pristine(dir.filePath(QStringLiteral("Pristine.mdb")))
    {
        {
            auto db = OuvreBase({path});
            const schema::DatabaseDecl company = schema::companyDatabase();
            schema::addReferenceRows(*db, *company.table(QStringLiteral("ImportModele")));
            schema::addReferenceRows(*db, *company.table(QStringLiteral("ImportChamp")));
            db->Execute(QStringLiteral("INSERT INTO DefSte (RS, FgF, Ben, DecQte, DecPU, DecPTot) "
                                       "VALUES ('Bench', 10, 20, 2, 2, 2)"));
            FermeBase(db);
        }
        sqlite3* db = bench::openRawSqlite(path);
        // Even codes are in the library; the file's odd ones are new.
        sqlite3_exec(db,
                     "BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
                     "INSERT INTO ElementArt (Code, Type, PA, Fg, Pr, Ben, coef, Pv, NumPA, CodeFour, Famille) "
                     "SELECT 'A' || substr('0000000' || (2 * i), -7, 7), 'F', 40, 10, 44, 20, 1.32, 52.8, 1, 'F001', "
                     "'TST.' FROM n; "
                     "INSERT INTO Fournisseur (Code, Nom) VALUES ('F001', 'Grossiste'); "
                     "INSERT INTO FamilleArticle (Code, Libelle, Niveau) VALUES ('TST.', 'Test', 1); COMMIT;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile::copy(path, pristine);
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < kRows; ++i)
            f.write(code(2 * i + 1) + ";Article " + QByteArray::number(i) + ";TST.;F;F001;"
                    + QByteArray::number(100 + i % 97) + ";20;" + QByteArray::number(80 + i % 97) + "\r\n");
    }
    void reset()
    {
        QFile::remove(path);
        QFile::copy(pristine, path);
    }
    QString csv;
    QString pristine;
};

Library& library()
{
    static Library l;
    return l;
}

void BM_ImportCsv(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    setCompanySettingsPath(library().dir.filePath(QStringLiteral("Ste.ini")));
    for (auto _ : state) {
        state.PauseTiming();
        library().reset();
        auto db = OuvreBase({library().path});
        setCompanyDatabase(db);
        ChargeParametresSociete();
        DefinitionImport def;
        def.libelle = QStringLiteral("Bench");
        def.modele = 1;
        def.type = TypeFichier::Separe;
        def.chemin = library().csv;
        def.longEnrg = QStringLiteral(";");
        CatalogueImport cat = chargeCatalogue(*db, 1);
        const QList<QPair<int, int>> columns = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 5}, {9, 6}, {10, 7}, {12, 8}};
        for (const auto& [line, position] : columns)
            cat.lignes[line].position = QString::number(position);
        enregistreDefinition(*db, def, cat);
        state.ResumeTiming();
        {
            MoteurImport run(*db, def, cat);
            run.arretDemande = [] { return false; };
            run.statut = nullptr;
            run.lance();
            state.counters["written"] = run.compte().traites;
        }
        state.PauseTiming();
        setCompanyDatabase(nullptr);
        FermeBase(db);
        state.ResumeTiming();
    }
    setCompanySettingsPath(QString());
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RawInserts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        library().reset();
        state.ResumeTiming();
        sqlite3* db = bench::openRawSqlite(library().path);
        sqlite3_stmt* art = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ElementArt (Code, Type, libellestd, Libelle, Famille, PA, Fg, Pr, Ben, coef,"
                           " Pv, NumPA, CodeFour, DateDernMAJ, MotifMAJ) VALUES (?, 'F', ?, ?, 'TST.', ?, 10, ?, 20,"
                           " 1.32, ?, 1, 'F001', julianday('now'), 'Import articles')",
                           -1, &art, nullptr);
        sqlite3_stmt* price = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO ElementPrixAchat (CodeElem, NumPA, CodeFour, PAPublic, RemiseFour, PaNet)"
                           " VALUES (?, 1, 'F001', ?, ?, ?)",
                           -1, &price, nullptr);
        sqlite3_stmt* stock = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO ElementStock (CodeElem, PAMP) VALUES (?, ?)", -1, &stock, nullptr);
        QFile f(library().csv);
        f.open(QIODevice::ReadOnly);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        while (!f.atEnd()) {
            const QList<QByteArray> v = f.readLine().trimmed().split(';');
            const double gross = v[5].toDouble();
            const double net = v[7].toDouble();
            sqlite3_bind_text(art, 1, v[0].constData(), int(v[0].size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(art, 2, v[1].constData(), int(v[1].size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(art, 3, v[1].constData(), int(v[1].size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(art, 4, net);
            sqlite3_bind_double(art, 5, net * 1.1);
            sqlite3_bind_double(art, 6, net * 1.32);
            sqlite3_step(art);
            sqlite3_reset(art);
            sqlite3_bind_text(price, 1, v[0].constData(), int(v[0].size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(price, 2, gross);
            sqlite3_bind_double(price, 3, (1 - net / gross) * 100);
            sqlite3_bind_double(price, 4, net);
            sqlite3_step(price);
            sqlite3_reset(price);
            sqlite3_bind_text(stock, 1, v[0].constData(), int(v[0].size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(stock, 2, net);
            sqlite3_step(stock);
            sqlite3_reset(stock);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* s : {art, price, stock})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawInserts)->Unit(benchmark::kMillisecond)->Iterations(1);

// At least half the raw rate: twice its time at most.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_ImportCsv", {"BM_RawInserts"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
