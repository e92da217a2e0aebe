#include "company/format/ValueFormat.h"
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

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
// The double and currency columns, which a list shows by "#,##0.00".
constexpr int kAmountsTo = 7;

// A number as "#,##0.00" shows it, by the cheapest correct means: written
// to 15 significant digits, rounded half away from zero to two decimals,
// then grouped by `thousands` with `decimal` as the point (no grouping when
// `thousands` is 0). Returns the characters written.
int writeAmount(double value, char* out, char thousands, char decimal)
{
    char e[32];
    const auto end = std::to_chars(e, e + sizeof e, std::fabs(value), std::chars_format::scientific, 14).ptr;
    const char* x = std::find(e, end, 'e');
    const int exponent = std::atoi(x + 1);
    char mantissa[16];
    int m = 0;
    for (const char* p = e; p < x; ++p)
        if (*p != '.')
            mantissa[m++] = *p;
    // The integer digits (at least one) and two decimals: digit i is the
    // mantissa's digit i - lead, zeros around it.
    const int integerDigits = std::max(exponent + 1, 1);
    const int lead = integerDigits - (exponent + 1);
    char digits[400];
    int n = 0;
    auto digitAt = [&](int i) { const int j = i - lead; return j >= 0 && j < m ? mantissa[j] : '0'; };
    for (int i = 0; i < integerDigits + 2; ++i)
        digits[n++] = digitAt(i);
    if (digitAt(integerDigits + 2) >= '5') {
        int k = n - 1;
        while (k >= 0 && digits[k] == '9')
            digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            std::memmove(digits + 1, digits, size_t(n));
            digits[0] = '1';
            ++n;
        }
    }
    const int whole = n - 2;
    bool zero = true;
    for (int i = 0; i < n; ++i)
        zero = zero && digits[i] == '0';
    char* o = out;
    if (value < 0 && !zero)
        *o++ = '-';
    int first = 0;
    while (first < whole - 1 && digits[first] == '0')
        ++first;
    for (int i = first; i < whole; ++i) {
        *o++ = digits[i];
        const int left = whole - 1 - i;
        if (thousands && left > 0 && left % 3 == 0)
            *o++ = thousands;
    }
    *o++ = decimal;
    *o++ = digits[whole];
    *o++ = digits[whole + 1];
    return int(o - out);
}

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
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        lists::writeTextFile({*f.db, kSql}, f.columns, lists::ExportDelimited, file);
    }
    state.SetLabel("export: the list's query, formats, delimited file");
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
        char amount[420];
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < kColumns; ++i) {
                text += i ? "\";\"" : "\"";
                if (i >= kNumericFrom && i < kAmountsTo)
                    text.append(amount, writeAmount(sqlite3_column_double(st, i), amount, ' ', ','));
                else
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
    // Both sides must write the same file for their times to compare.
    QFile exported(f.dir.filePath(QStringLiteral("export.txt")));
    QFile written(out);
    if (exported.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly) && exported.readAll() != written.readAll())
        state.SkipWithError("the raw text is not the export's text");
    state.SetLabel("raw SQLite: formatted, quoted values to a file");
}

void BM_ExportWorkbook(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString out = f.dir.filePath(QStringLiteral("export.xlsx"));
    for (auto _ : state) {
        excel::Workbook book;
        lists::writeSheet({*f.db, kSql}, f.columns, book);
        book.SaveAs(out);
    }
    state.SetLabel("export: the list's query, formats, workbook");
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
        char amount[420];
        for (lxw_row_t row = 2; sqlite3_step(st) == SQLITE_ROW; ++row)
            for (int i = 0; i < kColumns; ++i) {
                if (i >= kNumericFrom && i < kAmountsTo) {
                    // The amount as shown, two decimals, stored as a number.
                    double shown = 0;
                    std::from_chars(amount, amount + writeAmount(sqlite3_column_double(st, i), amount, 0, '.'), shown);
                    worksheet_write_number(sheet, row, lxw_col_t(i), shown, nullptr);
                } else if (i >= kNumericFrom)
                    worksheet_write_number(sheet, row, lxw_col_t(i), sqlite3_column_double(st, i), nullptr);
                else
                    worksheet_write_string(sheet, row, lxw_col_t(i),
                                           reinterpret_cast<const char*>(sqlite3_column_text(st, i)), nullptr);
            }
        workbook_close(book);
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    state.SetLabel("raw SQLite, amounts rounded as shown, libxlsxwriter");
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
