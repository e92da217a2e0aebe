#include "core/format/FieldValues.h"
#include "lists/exporting/ExportWriters.h"
#include "platform/excel/Workbook.h"
#include "support/ListDatabase.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

// A 100,000-line list of 8 columns exported to delimited text and to a
// workbook, against the same rows stepped with SQLite itself and written
// straight to the file or through libxlsxwriter.
namespace {

constexpr int kRows = 100000;
const QString kSql = QStringLiteral("SELECT Ligne.Code, Ligne.Libelle, Ligne.Unite, Ligne.Famille, Ligne.Quantite, "
                                    "Ligne.PU, Ligne.Montant, Ligne.Rang FROM Ligne ORDER BY Ligne.Code");
const char* kRawSql = "SELECT Code, Libelle, Unite, Famille, Quantite, PU, Montant, Rang FROM Ligne ORDER BY Code";
constexpr int kColumns = 8;
constexpr int kNumericFrom = 4;

void fillLines(const QString& path)
{
    sqlite3* raw = bench::openRawSqlite(path);
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO Ligne VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray code = QByteArray("L") + QByteArray::number(i).rightJustified(7, '0');
        const QByteArray label = QByteArray("Fourniture et pose, ouvrage ") + QByteArray::number(i);
        sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, label.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, i % 2 ? "m2" : "U", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, i % 3 ? "MACONNERIE" : "PLOMBERIE", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 5, (i % 40) * 0.25);
        sqlite3_bind_double(st, 6, 12.5 + i % 100);
        sqlite3_bind_double(st, 7, (i % 40) * 0.25 * (12.5 + i % 100));
        sqlite3_bind_int(st, 8, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

struct Fixture : ListDatabase {
    Fixture()
        : ListDatabase(QStringLiteral("Ligne"),
                       {{QStringLiteral("Code"), dao::dbText, 8},
                        {QStringLiteral("Libelle"), dao::dbText, 60},
                        {QStringLiteral("Unite"), dao::dbText, 5},
                        {QStringLiteral("Famille"), dao::dbText, 20},
                        {QStringLiteral("Quantite"), dao::dbDouble},
                        {QStringLiteral("PU"), dao::dbCurrency},
                        {QStringLiteral("Montant"), dao::dbCurrency},
                        {QStringLiteral("Rang"), dao::dbLong}},
                       fillLines)
    {
        const int types[] = {dao::dbText, dao::dbText, dao::dbText, dao::dbText, dao::dbDouble, dao::dbCurrency,
                             dao::dbCurrency, dao::dbLong};
        // The columns as a list shows them, with the default format of each type.
        for (int i = 0; i < kColumns; ++i) {
            lists::ListColumn c;
            c.name = QStringLiteral("C%1").arg(i);
            c.title = c.name;
            c.type = types[i];
            c.size = 20;
            c.width = 50;
            c.format = FormatParDefautChamp(c.type);
            view << c;
        }
        columns = lists::exportedColumns(view);
    }
    QList<lists::ListColumn> view;
    QList<lists::ExportColumn> columns;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ExportDelimited(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString out = f.dir.filePath(QStringLiteral("export.txt"));
    for (auto _ : state) {
        auto rs = f.db->OpenRecordset(kSql, dao::dbOpenSnapshot);
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        lists::writeTextFile(*rs, f.columns, lists::ExportDelimited, file);
    }
    state.SetLabel("export: recordset, formats, delimited file");
}

// The same text, each value quoted, from the raw statement.
void BM_RawDelimited(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString out = f.dir.filePath(QStringLiteral("raw.txt"));
    sqlite3* raw = bench::openRawSqlite(f.path);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, kRawSql, -1, &st, nullptr);
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray text;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < kColumns; ++i) {
                text += i ? "\";\"" : "\"";
                text += reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            }
            text += "\"\r\n";
            if (text.size() > 30000) {
                file.write(text);
                text.clear();
            }
        }
        file.write(text);
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    state.SetLabel("raw SQLite: quoted values to a file");
}

void BM_ExportWorkbook(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString out = f.dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        auto rs = f.db->OpenRecordset(kSql, dao::dbOpenSnapshot);
        excel::Workbook book;
        lists::writeSheet(*rs, f.columns, book);
        book.SaveAs(out);
    }
    state.SetLabel("export: recordset, formats, workbook");
}

void BM_RawWorkbook(benchmark::State& state)
{
    Fixture& f = fixture();
    const QByteArray out = QFile::encodeName(f.dir.filePath(QStringLiteral("raw.xlsx")));
    sqlite3* raw = bench::openRawSqlite(f.path);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, kRawSql, -1, &st, nullptr);
        lxw_workbook* book = workbook_new(out.constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int i = 0; i < kColumns; ++i)
            worksheet_write_string(sheet, 0, lxw_col_t(i), QStringLiteral("C%1").arg(i).toUtf8().constData(), nullptr);
        for (lxw_row_t row = 2; sqlite3_step(st) == SQLITE_ROW; ++row)
            for (int i = 0; i < kColumns; ++i) {
                if (i >= kNumericFrom)
                    worksheet_write_number(sheet, row, lxw_col_t(i), sqlite3_column_double(st, i), nullptr);
                else
                    worksheet_write_string(sheet, row, lxw_col_t(i),
                                           reinterpret_cast<const char*>(sqlite3_column_text(st, i)), nullptr);
            }
        workbook_close(book);
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    state.SetLabel("raw SQLite and libxlsxwriter");
}

BENCHMARK(BM_ExportDelimited)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_RawDelimited)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_RawWorkbook)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

[[maybe_unused]] const bool delimitedCompared = bench::comparePair({"BM_ExportDelimited", {"BM_RawDelimited"}, 2.0});
[[maybe_unused]] const bool workbookCompared = bench::comparePair({"BM_ExportWorkbook", {"BM_RawWorkbook"}, 1.5});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
