#include "company/settings/ParametresSociete.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "exchange/import/CatalogueImport.h"
#include "exchange/import/DefinitionImport.h"
#include "exchange/import/ImportEngine.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Database.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QCoreApplication>
#include <QFile>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <sqlite3.h>


// A separated article file of 100,000 new supplies (code, label, family,
// type, supplier, gross, discount, net) into a library of 1,000,000, next
// to prepared SQLite statements making the same look-ups and writing the
// same articles, supplier prices and stock rows with the same commits.
namespace {

// IMPORT_BENCH_ROWS sets the rows of the file (the library ten times as
// many supplies); a smoke run, which asks only whether both sides run and
// agree, takes 2,000.
int rowCount()
{
    if (qEnvironmentVariableIsSet("IMPORT_BENCH_ROWS"))
        return qEnvironmentVariableIntValue("IMPORT_BENCH_ROWS");
    return bench::smokeRun() ? 2000 : 100000;
}

// IMPORT_BENCH_TEMP_STORE=MEMORY (or FILE, DEFAULT) runs both sides with
// that temp_store, where the savepoints' journals go.
void setTempStore(sqlite3* db)
{
    if (qEnvironmentVariableIsSet("IMPORT_BENCH_TEMP_STORE"))
        bench::execRaw(db, ("PRAGMA temp_store=" + qgetenv("IMPORT_BENCH_TEMP_STORE")).constData());
}

QByteArray code(int i)
{
    return QStringLiteral("A%1").arg(i, 7, 10, QLatin1Char('0')).toLatin1();
}

// A look-up of the raw side, on the line's code (?1), supplier (?2) and
// family (?3), stepped through its rows.
struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    void look(const QByteArray (&keys)[3])
    {
        for (int k = 1; k <= sqlite3_bind_parameter_count(st); ++k)
            sqlite3_bind_text(st, k, keys[k - 1].constData(), int(keys[k - 1].size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
    }
    void finish() { sqlite3_finalize(st); }
    sqlite3_stmt* st = nullptr;
};

// The rows one table got from the import, in the order of their codes.
struct TableRows {
    void keep(sqlite3* db, const char* table, const char* where)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM ") + table + " WHERE " + where).constData(), -1, &st,
                           nullptr);
        columns = sqlite3_column_count(st);
        insert = QByteArray("INSERT INTO ") + table + " VALUES (?";
        for (int i = 1; i < columns; ++i)
            insert += ", ?";
        insert += ')';
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < columns; ++i) {
                const int type = sqlite3_column_type(st, i);
                values << (type == SQLITE_NULL      ? QVariant()
                           : type == SQLITE_TEXT    ? QVariant(QByteArray(reinterpret_cast<const char*>(
                                                           sqlite3_column_text(st, i))))
                           : type == SQLITE_INTEGER ? QVariant(sqlite3_column_int64(st, i))
                                                    : QVariant(sqlite3_column_double(st, i)));
            }
        sqlite3_finalize(st);
    }
    void bindRow(sqlite3_stmt* st, int row) const
    {
        for (int i = 0; i < columns; ++i) {
            const QVariant& v = values.at(qsizetype(row) * columns + i);
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::QByteArray)
                sqlite3_bind_text(st, i + 1, v.toByteArray().constData(), -1, SQLITE_TRANSIENT);
            else if (v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else
                sqlite3_bind_double(st, i + 1, v.toDouble());
        }
    }
    QByteArray insert;
    int columns = 0;
    QVariantList values; // row after row
};

struct KeptRows {
    TableRows tables[3]; // articles, supplier prices, stock
};

int importFile(benchmark::State* timing);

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
                     (QByteArray("BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ")
                      + QByteArray::number(10 * rowCount() - 1) + ") "
                     "INSERT INTO ElementArt (Code, Type, PA, Fg, Pr, Ben, coef, Pv, NumPA, CodeFour, Famille) "
                     "SELECT 'A' || substr('0000000' || (2 * i), -7, 7), 'F', 40, 10, 44, 20, 1.32, 52.8, 1, 'F001', "
                     "'TST.' FROM n; "
                     "INSERT INTO Fournisseur (Code, Nom) VALUES ('F001', 'Grossiste'); "
                     "INSERT INTO FamilleArticle (Code, Libelle, Niveau) VALUES ('TST.', 'Test', 1); COMMIT;")
                         .constData(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        QFile::copy(path, pristine);
        QFile f(csv);
        f.open(QIODevice::WriteOnly);
        for (int i = 0, rows = rowCount(); i < rows; ++i)
            f.write(code(2 * i + 1) + ";Article " + QByteArray::number(i) + ";TST.;F;F001;"
                    + QByteArray::number(100 + i % 97) + ";20;" + QByteArray::number(80 + i % 97) + "\r\n");
    }
    void reset()
    {
        QFile::remove(path);
        QFile::copy(pristine, path);
    }
    // One import, whose new rows the raw side writes.
    void keepRows()
    {
        reset();
        setCompanySettingsPath(dir.filePath(QStringLiteral("Ste.ini")));
        importFile(nullptr);
        setCompanySettingsPath(QString());
        sqlite3* db = bench::openRawSqlite(path);
        const char* const newOnes = "substr(%1, 8, 1) IN ('1', '3', '5', '7', '9') ORDER BY %1";
        kept.tables[0].keep(db, "ElementArt", QByteArray(newOnes).replace("%1", "Code").constData());
        kept.tables[1].keep(db, "ElementPrixAchat", QByteArray(newOnes).replace("%1", "CodeElem").constData());
        kept.tables[2].keep(db, "ElementStock", QByteArray(newOnes).replace("%1", "CodeElem").constData());
        sqlite3_close(db);
        reset();
    }
    QString csv;
    QString pristine;
    KeptRows kept;
};

Library& library()
{
    static Library l;
    return l;
}

const KeptRows& keptRows()
{
    static const bool kept = [] {
        modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
        library().keepRows();
        return true;
    }();
    (void)kept;
    return library().kept;
}

// False, the run marked failed, when the other side left other rows.
bool sameTables(benchmark::State& state, const char* side)
{
    const QByteArray digest = bench::tablesDigest(
        library().path, {"ElementArt", "ElementPrixAchat", "ElementStock", "Fournisseur", "FamilleArticle"});
    return bench::sameTablesAsOtherSide(state, "import", side, digest);
}

// The program's import of the file into the library as it is now; with
// `timing`, only the import itself is timed.
int importFile(benchmark::State* timing)
{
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
    int written = 0;
    setTempStore(db->connection()->handle());
    if (timing)
        timing->ResumeTiming();
    {
        ImportEngine run(*db, def, cat);
        run.arretDemande = [] { return false; };
        run.statut = nullptr;
        run.lance();
        written = run.compte().traites;
    }
    if (timing)
        timing->PauseTiming();
    setCompanyDatabase(nullptr);
    FermeBase(db);
    return written;
}

void BM_ImportCsv(benchmark::State& state)
{
    modal::ScopedResponder<messages::MessageRequest> silent([](const messages::MessageRequest&) { return 1; });
    setCompanySettingsPath(library().dir.filePath(QStringLiteral("Ste.ini")));
    for (auto _ : state) {
        state.PauseTiming();
        library().reset();
        state.counters["written"] = importFile(&state);
        if (!sameTables(state, "program"))
            break;
        state.ResumeTiming();
    }
    setCompanySettingsPath(QString());
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

// Both sides, per line of the file: look the article up, then in a
// savepoint of its own look up its supplier's price and the free price
// slots, its stock row, its supplier, its family and the works that use
// it, and write the article, its supplier price and its stock row;
// a commit every 2,000 lines. The raw side writes the rows the import wrote
// (kept from a run of it before timing: working out their prices is
// arithmetic of no weight); the tables they leave are compared.
void BM_RawInserts(benchmark::State& state)
{
    const KeptRows& kept = keptRows();
    for (auto _ : state) {
        state.PauseTiming();
        library().reset();
        state.ResumeTiming();
        sqlite3* db = bench::openRawSqlite(library().path);
        setTempStore(db);
        Statement article(db, "SELECT 1 FROM ElementArt WHERE Code = ?1");
        Statement supplierPrice(db, "SELECT NumPA FROM ElementPrixAchat WHERE CodeFour = ?2 AND CodeElem = ?1");
        Statement slot(db, "SELECT 1 FROM ElementPrixAchat WHERE CodeElem = ?1 AND NumPA = 1");
        Statement stock(db, "SELECT 1 FROM ElementStock WHERE CodeElem = ?1");
        Statement supplier(db, "SELECT 1 FROM Fournisseur WHERE Code = ?2");
        Statement family(db, "SELECT 1 FROM FamilleArticle WHERE Code = ?3");
        Statement works(db, "SELECT CodeOuv FROM ElementCompo WHERE CodeCompo = ?1");
        sqlite3_stmt* inserts[3] = {};
        for (int t = 0; t < 3; ++t)
            sqlite3_prepare_v2(db, kept.tables[t].insert.constData(), -1, &inserts[t], nullptr);
        QFile f(library().csv);
        f.open(QIODevice::ReadOnly);
        bench::execRaw(db, "BEGIN");
        int line = 0;
        while (!f.atEnd()) {
            const QList<QByteArray> v = f.readLine().trimmed().split(';');
            const QByteArray keys[3] = {v[0], v[4], v[2]};
            article.look(keys);
            bench::execRaw(db, "SAVEPOINT line");
            for (Statement* s : {&supplierPrice, &slot, &stock, &supplier, &family, &works})
                s->look(keys);
            for (int t = 0; t < 3; ++t)
                kept.tables[t].bindRow(inserts[t], line);
            for (sqlite3_stmt* st : inserts) {
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            bench::execRaw(db, "RELEASE line");
            if (++line % 2000 == 0)
                bench::execRaw(db, "COMMIT; BEGIN");
        }
        bench::execRaw(db, "COMMIT");
        for (sqlite3_stmt* st : inserts)
            sqlite3_finalize(st);
        for (Statement* s : {&article, &supplierPrice, &slot, &stock, &supplier, &family, &works})
            s->finish();
        sqlite3_close(db);
        state.PauseTiming();
        if (!sameTables(state, "raw"))
            break;
        state.ResumeTiming();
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
