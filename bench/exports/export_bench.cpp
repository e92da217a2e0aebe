#include "core/tables/Tables.h"
#include "exchange/export/ExportTexte.h"
#include "platform/dao/Database.h"
#include "platform/files/TextCodec.h"
#include "support/CompanyFile.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

// A delimited export of 1,000,000 articles (code, label, type, sale price)
// next to a raw SQLite loop writing the same bytes.
namespace {

struct Library : bench::CompanyFile {
    Library() : CompanyFile({"ElementArt"}), out(dir.filePath(QStringLiteral("ARTICLES.TXT")))
    {
        sqlite3* db = bench::openRawSqlite(path);
        // Fewer in a smoke run, which asks only whether both sides run.
        const QByteArray last = bench::smokeRun() ? "19999" : "999999";
        const QByteArray fill = "BEGIN; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + last
                                + ") INSERT INTO ElementArt (Code, Libelle, Type, Pv) "
                                  "SELECT 'A' || substr('0000000' || i, -7, 7), 'Article ' || i, 'F', (i % 1000) / 4.0"
                                  " FROM n; COMMIT;";
        sqlite3_exec(db, fill.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QString out;
};

Library& library()
{
    static Library l;
    return l;
}

const QList<ExportFieldColumn> kColumns = {{"Code", "Code", 10, 15, ""},
                                       {"Libelle", "Libelle", 10, 30, ""},
                                       {"Type", "Type", 10, 1, ""},
                                       {"Pv", "Pv", 7, 15, ""}};

void BM_ExportDelimited(benchmark::State& state)
{
    auto db = OuvreBase({library().path});
    const OptionsTexte options{DispositionExport::Delimitee, QStringLiteral(";"), true};
    for (auto _ : state) {
        QFile f(library().out);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const qint64 n = exportToText(*db, requeteExport(QStringLiteral("ElementArt"), kColumns, QString(), QString()),
                                      options, false, kColumns, f);
        state.counters["rows"] = double(n);
    }
    FermeBase(db);
}
BENCHMARK(BM_ExportDelimited)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same lines from a prepared statement, made as the export makes them:
// each text cut to its column's length and trimmed, ";" between the values
// and at the end, the price with a decimal comma, the line in Windows-1252.
void BM_RawDelimited(benchmark::State& state)
{
    for (auto _ : state) {
        sqlite3* db = bench::openRawSqlite(library().path, SQLITE_OPEN_READONLY);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT Code, Libelle, Type, Pv FROM ElementArt", -1, &rows, nullptr);
        QFile f(library().out);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QString line;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            line.clear();
            for (int i = 0; i < 3; ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, i));
                line += QString::fromUtf8(text, sqlite3_column_bytes(rows, i)).left(kColumns[i].longueur).trimmed();
                line += QLatin1Char(';');
            }
            line += QString::number(sqlite3_column_double(rows, 3), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
            line += QStringLiteral(";\r\n");
            f.write(files::toWindows1252(line));
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawDelimited)->Unit(benchmark::kMillisecond)->Iterations(1);

// Within twice the raw loop's time.
[[maybe_unused]] const bool compared = bench::comparePair({"BM_ExportDelimited", {"BM_RawDelimited"}, 2.0});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
