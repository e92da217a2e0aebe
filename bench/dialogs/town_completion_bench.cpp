/*
 * Measures how long the address form takes to complete a town name while it is typed. Postcodes
 * builds a temporary database, gives its folder to the program as data directory and prepares the
 * keystroke texts. Both benchmarks obtain it through postcodes() before their timed loops, so they
 * share the same rows and texts and the setup is not counted. One passes each text to Adresse
 * through in-memory fields, the other runs a prepared query on the file.
 */
#include "core/startup/StartState.h"
#include "dialogs/address/Adresse.h"
#include "schema/postcodes/PostcodeDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// One town completion per keystroke on a 40,000-row postcode table, next to
// the same indexed ">=" lookup stepped with SQLite itself.
namespace {

constexpr int kTowns = 40000;

// 7919 shares no factor with 40000, so i * 7919 % kTowns gives a different, scattered number for
// each i from 0 to 39999: i = 1 gives "Sainte-Bourg07919". The largest product, about 317 million,
// still fits a 32-bit int.
QString townName(int i)
{
    static const char* const kStarts[] = {"Saint-", "Sainte-", "La ", "Le ", "Les ", "Mont", "Ville", "Beau", "Château", "Font"};
    return QString::fromUtf8(kStarts[i % 10]) + QStringLiteral("Bourg%1").arg(i * 7919 % kTowns, 5, 10, QLatin1Char('0'));
}

struct Postcodes {
    QTemporaryDir dir;
    QString path;
    QStringList typed; // what the keystrokes leave in the town field

    Postcodes()
    {
        path = dir.filePath(QStringLiteral("Cedex.MDB"));
        schema::DatabaseDecl decl = schema::postcodeDatabase();
        decl.tables[0].rows.clear();
        schema::writeDatabase(decl, path);
        // The rows go straight to the file: the setting-up is not what is measured.
        sqlite3* db = bench::openRawSqlite(path);
        // One transaction covers the 40,000 inserts; without it SQLite would commit each row
        // separately.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Cedex (CP, Ville) VALUES (?, ?)", -1, &st, nullptr);
        for (int i = 0; i < kTowns; ++i) {
            const QByteArray cp = QByteArray::number(1000 + i * 2).rightJustified(5, '0');
            const QByteArray ville = townName(i).toUtf8();
            sqlite3_bind_text(st, 1, cp.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, ville.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            // A stepped statement has to be reset before new values can be bound for the next row.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        startup::setDataDirectory(dir.path() + QLatin1Char('/'));
        // Typing a town letter by letter, from the third on.
        for (int i = 0; i < 200; ++i) {
            // The first town, "saint-bourg00000", has 16 characters and yields 14 texts, from
            // "sai" to the whole name.
            const QString town = townName(i * 37 % kTowns).toLower();
            for (int n = 3; n <= town.size(); ++n)
                typed << town.left(n);
        }
    }
};

Postcodes& postcodes()
{
    static Postcodes p;
    return p;
}

struct Field : address::EntryField {
    QString value;
    QString text() const override { return value; }
    void setText(const QString& text) override { value = text; }
    QString valueOnFocus() const override { return QString(); }
    void select(int, int) override {}
    void selectAllLater() override {}
};

void BM_CompletionPerKeystroke(benchmark::State& state)
{
    Postcodes& p = postcodes();
    Adresse adresse;
    Field cp, ville;
    qsizetype i = 0;
    for (auto _ : state) {
        // Overwriting the field drops whatever the previous turn left in it, and the modulo starts
        // the texts again once they run out.
        ville.value = p.typed[i++ % p.typed.size()];
        adresse.VilleChange(cp, ville);
        benchmark::DoNotOptimize(ville.value);
    }
    FermeDonnees();
}
BENCHMARK(BM_CompletionPerKeystroke);

void BM_RawIndexedLookup(benchmark::State& state)
{
    Postcodes& p = postcodes();
    sqlite3* db = bench::openRawSqlite(p.path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT CP, Ville FROM Cedex WHERE Ville >= ? ORDER BY Ville LIMIT 1", -1, &st, nullptr);
    qsizetype i = 0;
    for (auto _ : state) {
        const QString typed = p.typed[i++ % p.typed.size()];
        const QByteArray key = typed.toUtf8();
        sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_TRANSIENT);
        QString town;
        if (sqlite3_step(st) == SQLITE_ROW) {
            town = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            // The ">=" search returns the next town in order even if it does not begin with the
            // typed text, so the prefix is compared without regard to case and a mismatch counts
            // as no completion.
            if (town.left(typed.size()).toUpper() != typed.toUpper())
                town.clear();
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(town);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_RawIndexedLookup);

[[maybe_unused]] const bool compared = bench::comparePair({"BM_CompletionPerKeystroke", {"BM_RawIndexedLookup"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
