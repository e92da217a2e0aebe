// Our layer against the same work done with raw prepared SQLite statements:
// inserting 1,000,000 article rows in one transaction, and reading a
// 100-row page of a sorted, filtered 1,000,000-row table.
#include "platform/dao/Engine.h"
#include "platform/dao/storage/Storage.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/storage/Types.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"
#include "support/TableDigest.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// DAO_BENCH_ROWS makes a quick run smaller; a smoke run is one.
int rowCount()
{
    // Read once and kept, so both sides of a comparison insert the same number of rows. The
    // variable wins over the smoke run: with it set to 500, even a smoke run uses 500.
    static const int rows = qEnvironmentVariableIsSet("DAO_BENCH_ROWS") ? qEnvironmentVariableIntValue("DAO_BENCH_ROWS")
                            : bench::smokeRun()                         ? 10000
                                                                        : 1000000;
    return rows;
}
// One family holds a fiftieth of the table: 20,000 rows of 1,000,000, and still 200 in a smoke run
// of 10,000, enough to fill a 100-row page.
constexpr int kFamilies = 50;

// Seven padded digits, so 42 gives ART0000042 and the order of the texts is the order of the
// numbers. Each code is distinct, as the primary key requires.
QString codeOf(int i) { return QStringLiteral("ART%1").arg(i, 7, 10, QChar('0')); }
QString labelOf(int i) { return QStringLiteral("Élément de pose n°%1 à vérifier").arg((i * 7919) % rowCount()); }
// Row 57 gives 57 % 50 = 7, so F07, the family the page and join queries filter on. The two-digit
// padding must match the literal in those queries.
QString familyOf(int i) { return QStringLiteral("F%1").arg(i % kFamilies, 2, 10, QChar('0')); }

// Both insert benchmarks and the page file get their table from here. The order of the fields
// matters: BM_Page_RawSqlite tells Actif and Creation by their positions, 5 and 6, in a SELECT *.
void createSchema(dao::Database& db)
{
    dao::TableDef td = db.CreateTableDef(QStringLiteral("Article"));
    auto add = [&](const char* name, int type, int size = 0) {
        dao::Field f = td.CreateField(QString::fromLatin1(name), type, size);
        f.SetAllowZeroLength(true);
        td.Fields().Append(f);
    };
    add("Code", dao::dbText, 20);
    add("Libelle", dao::dbText, 60);
    add("Famille", dao::dbText, 10);
    add("Prix", dao::dbCurrency);
    add("Qte", dao::dbLong);
    add("Actif", dao::dbBoolean);
    add("Creation", dao::dbDate);
    // The fields are appended in the order listed, and that order is the order of the index's
    // columns.
    auto index = [&](const char* name, std::initializer_list<const char*> fields, bool primary) {
        dao::Index ix = td.CreateIndex(QString::fromLatin1(name));
        ix.SetPrimary(primary);
        for (const char* f : fields)
            ix.Fields().Append(ix.CreateField(QString::fromLatin1(f)));
        td.Indexes().Append(ix);
    };
    index("PrimaryKey", {"Code"}, true);
    // Famille first, then Libelle, fits kPageSql: equality on the first column leaves the rows
    // already ordered by the second, so a page can be read without sorting the whole family.
    index("FamLib", {"Famille", "Libelle"}, false);
    db.TableDefs().Append(td);
}

// One fixed moment for all rows, since the current time would make the tables of the two insert
// benchmarks differ.
const QDateTime kWhen(QDate(2024, 3, 1), QTime(8, 0));

// Must write the same values as insertRaw, column for column, because the digests of the two
// tables are compared after the runs.
void insertThroughDao(dao::Database& db, int rows)
{
    auto rs = db.OpenRecordset(QStringLiteral("Article"), dao::dbOpenTable);
    // One transaction spans the whole loop, matching the BEGIN IMMEDIATE and COMMIT of insertRaw;
    // a transaction per row would measure commits instead of inserts.
    dao::Transaction tx(db);
    // The fields are looked up by name once and reused. SetValue acts on the row that AddNew has
    // begun, and Update writes it.
    dao::Field code = rs->Fields("Code"), libelle = rs->Fields("Libelle"), famille = rs->Fields("Famille"),
               prix = rs->Fields("Prix"), qte = rs->Fields("Qte"), actif = rs->Fields("Actif"),
               creation = rs->Fields("Creation");
    for (int i = 0; i < rows; ++i) {
        rs->AddNew();
        code.SetValue(codeOf(i));
        libelle.SetValue(labelOf(i));
        famille.SetValue(familyOf(i));
        prix.SetValue(i * 0.01);
        qte.SetValue(i % 1000);
        actif.SetValue(i % 2 == 0);
        creation.SetValue(kWhen);
        rs->Update();
    }
    tx.Commit();
}

// The raw side opens the file our layer made (same tables, indexes, collation).
sqlite3* openRaw(const QString& path)
{
    return bench::openRawSqlite(path);
}

void bindText(sqlite3_stmt* st, int i, const QString& s)
{
    // The size passed to SQLite is in bytes, not characters: the É of a label takes two in UTF-8.
    // The array dies when this function returns, so SQLITE_TRANSIENT is needed to make SQLite take
    // its own copy.
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void insertRaw(sqlite3* db, int rows)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Article(Code, Libelle, Famille, Prix, Qte, Actif, Creation) VALUES(?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    // IMMEDIATE takes the write lock at once instead of at the first insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Converted once, as each row carries the same date; the raw side has to bind the serial
    // number itself.
    const double when = dao::storage::dateToSerial(kWhen);
    for (int i = 0; i < rows; ++i) {
        bindText(st, 1, codeOf(i));
        bindText(st, 2, labelOf(i));
        bindText(st, 3, familyOf(i));
        // The rounding for a currency is called by hand here, as SQLite would keep the double just
        // as it is bound. Without it the digest could differ from the other side's.
        sqlite3_bind_double(st, 4, dao::storage::roundCurrency(i * 0.01));
        sqlite3_bind_int64(st, 5, i % 1000);
        // True is stored as -1, not 1, so even rows get -1 and odd rows 0.
        sqlite3_bind_int64(st, 6, i % 2 == 0 ? -1 : 0);
        sqlite3_bind_double(st, 7, when);
        sqlite3_step(st);
        // A statement must be reset before it is bound and stepped again. Reset keeps the old
        // bindings, which is harmless here because all seven are set on each turn.
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
}

void BM_Insert_Dao(benchmark::State& state)
{
    for (auto _ : state) {
        // Creating the folder, file and schema is kept out of the time, as are closing and
        // comparing below; the commit inside insertThroughDao is counted.
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        auto db = dao::CreateDatabase(path);
        createSchema(*db);
        state.ResumeTiming();
        insertThroughDao(*db, rowCount());
        state.PauseTiming();
        // Closed before the digest reads the file by its path.
        db->Close();
        if (!bench::sameTablesAsOtherSide(state, "insert", "dao", bench::tablesDigest(path, {"Article"})))
            break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}
// A single iteration, since each one fills a new file with rowCount() rows.
BENCHMARK(BM_Insert_Dao)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Insert_RawSqlite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        dao::CreateDatabase(path).reset(); // same schema, written by our layer
        {
            // The block destroys the layer's database object before the raw connection opens the
            // same file.
            auto db = dao::OpenDatabase(path);
            createSchema(*db);
        }
        sqlite3* raw = openRaw(path);
        state.ResumeTiming();
        insertRaw(raw, rowCount());
        state.PauseTiming();
        // The raw connection is closed, untimed, before the digest reads the file, as on the other
        // side.
        sqlite3_close(raw);
        if (!bench::sameTablesAsOtherSide(state, "insert", "raw", bench::tablesDigest(path, {"Article"})))
            break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount());
}
BENCHMARK(BM_Insert_RawSqlite)->Iterations(1)->Unit(benchmark::kMillisecond);

// One 1,000,000-row file shared by the page benchmarks.
const QString& pageFile()
{
    // Static, so the folder lasts until the program ends and later benchmarks reuse the file. An
    // empty path means that it is not built yet.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        auto db = dao::CreateDatabase(path);
        createSchema(*db);
        sqlite3* raw = openRaw(path);
        insertRaw(raw, rowCount());
        sqlite3_close(raw);
    }
    return path;
}

// Both page benchmarks run this same text. It matches a fiftieth of the rows, of which each page
// reads the first 100.
const char* const kPageSql = "SELECT * FROM Article WHERE Famille = 'F07' ORDER BY Libelle";

void BM_Page_Dao(benchmark::State& state)
{
    // The database is opened, and on first use the file filled, before the loop; only the
    // recordset is opened anew for each page.
    auto db = dao::OpenDatabase(pageFile());
    qint64 sum = 0;
    for (auto _ : state) {
        auto rs = db->OpenRecordset(QString::fromLatin1(kPageSql), dao::dbOpenDynaset);
        // Taken once per recordset: the same object gives the values of whichever row MoveNext has
        // reached.
        dao::Fields fields = rs->Fields();
        const int count = fields.Count();
        for (int row = 0; row < 100 && !rs->Eof(); ++row) {
            for (int c = 0; c < count; ++c)
                sum += fields[c].Value().toString().size();
            rs->MoveNext();
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Page_Dao)->Unit(benchmark::kMicrosecond);

// A join walked whole, as a list of one family over two tables reads it: its
// rows carry no key, so each is told by its values should the read resume.
void BM_JoinWalk_Dao(benchmark::State& state)
{
    auto db = dao::OpenDatabase(pageFile());
    qint64 sum = 0;
    for (auto _ : state) {
        // Code is the primary key, so each row of a meets exactly one row of b: 20,000 joined rows
        // for F07 in a full run.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT a.Code, a.Libelle, b.Famille, a.Prix FROM Article AS a"
                                                   " INNER JOIN Article AS b ON a.Code = b.Code WHERE a.Famille = 'F07'"),
                                    dao::dbOpenSnapshot);
        dao::Fields fields = rs->Fields();
        for (; !rs->Eof(); rs->MoveNext())
            sum += fields[0].Value().toString().size();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_JoinWalk_Dao)->Unit(benchmark::kMillisecond);

void BM_Page_RawSqlite(benchmark::State& state)
{
    sqlite3* raw = openRaw(pageFile());
    qint64 sum = 0;
    for (auto _ : state) {
        // Prepared for each page, as the other side opens a recordset for each.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, kPageSql, -1, &st, nullptr);
        for (int row = 0; row < 100 && sqlite3_step(st) == SQLITE_ROW; ++row) {
            const int count = sqlite3_column_count(st);
            for (int c = 0; c < count; ++c) {
                // The same values, of the same types, as texts.
                QVariant v;
                // SQLite gives back only its storage classes, so the column number settles what
                // the layer would have returned: an integer is a boolean in column 5 (Actif) and a
                // count elsewhere, a double is a date in column 6 (Creation). A NULL leaves the
                // variant empty and adds nothing to the sum.
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    if (c == 5)
                        v = sqlite3_column_int64(st, c) != 0;
                    else
                        v = int(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    if (c == 6)
                        v = dao::storage::serialToDate(sqlite3_column_double(st, c));
                    else
                        v = sqlite3_column_double(st, c);
                    break;
                case SQLITE_TEXT:
                    v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
                    break;
                default: break;
                }
                sum += v.toString().size();
            }
        }
        // Ends the read even though rows of the family remain unread after the hundredth.
        sqlite3_finalize(st);
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_close(raw);
}
BENCHMARK(BM_Page_RawSqlite)->Unit(benchmark::kMicrosecond);

// A loop walking a dynaset and changing each row, the dynaset still being
// read: the time per row must not grow with the rows.
void BM_WalkAndEdit_Dao(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
    {
        auto db = dao::CreateDatabase(path);
        createSchema(*db);
        insertThroughDao(*db, rows);
    }
    auto db = dao::OpenDatabase(path);
    // Each pass writes its own number, so from the second one on every row really changes: pass 2
    // puts 2 over 1.
    int pass = 0;
    for (auto _ : state) {
        ++pass;
        // The walk is ordered by Code while the edits touch Qte, which is in neither index, so a
        // change cannot move a row ahead of or behind the cursor.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Article ORDER BY Code"), dao::dbOpenDynaset);
        dao::Field qte = rs->Fields("Qte");
        for (; !rs->Eof(); rs->MoveNext()) {
            rs->Edit();
            qte.SetValue(pass);
            rs->Update();
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
// Two sizes ten times apart: with a steady cost per row, the items per second stay level between
// them while the total time grows about tenfold.
BENCHMARK(BM_WalkAndEdit_Dao)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The variable exists only so that the call runs during static initialisation, before main starts
// the benchmarks.
[[maybe_unused]] const bool insertCompared = bench::comparePair({"BM_Insert_Dao", {"BM_Insert_RawSqlite"}});
[[maybe_unused]] const bool pageCompared = bench::comparePair({"BM_Page_Dao", {"BM_Page_RawSqlite"}});

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
