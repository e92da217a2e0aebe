/*
 * Writes the rows of a list as text lines, as a new database table or as workbook cells. The text
 * kinds meet in appendLine, which asks a function made by valuesOf for a field's value, so one
 * loop serves both the stored values of a record set and the row of a forward read. Text and cells
 * show values through exportText, while the table takes them raw. A record set is moved to its
 * first record before it is walked.
 */
#include "lists/exporting/ExportWriters.h"

#include "core/format/Numbers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/excel/Workbook.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"

#include <QIODevice>
#include <optional>

namespace lists {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
// Text files are written in pieces of about this size.
constexpr int kFileChunk = 30000;
constexpr int kRowsPerCommit = 51;

bool moveToFirst(dao::Recordset& rs)
{
    // Both ends at once mean that there are no records, and DAO raises an error when an empty set
    // is moved.
    if (rs.Bof() && rs.Eof())
        return false;
    rs.MoveFirst();
    return !rs.Eof();
}

void appendFixed(QString& line, const QString& text, int width)
{
    // Cutting and padding keep the columns that follow at their places: at width 5, "abcdefg"
    // gives "abcde" and "ab" gets three blanks.
    if (text.size() >= width) {
        line += QStringView(text).left(width);
        return;
    }
    line += text;
    line += QString(width - text.size(), QLatin1Char(' '));
}

void appendQuoted(QString& line, const QString& text)
{
    line += QLatin1Char('"');
    // A quote inside the value is doubled, or a reader would take it for the closing one: 5" tube
    // is written "5"" tube".
    if (text.contains(QLatin1Char('"')))
        line += QString(text).replace(QLatin1String("\""), QLatin1String("\"\""));
    else
        line += text;
    line += QLatin1Char('"');
}

void writeChunk(QIODevice& out, const QString& text)
{
    const QByteArray bytes = files::toWindows1252(text);
    // The count is in bytes, after the conversion. A short write is an error too, since the rest
    // of the piece would be lost.
    if (out.write(bytes) != bytes.size())
        throw runtime::RuntimeError(57, QStringLiteral("Erreur d'entrée/sortie de périphérique"));
}

// Appended in place: a line made apart and then copied into the text
// would be allocated twice. `valueOf` gives a field's value by position.
template <typename ValueOf>
void appendLine(QString& line, int kind, const ValueOf& valueOf, const QList<ExportColumn>& columns)
{
    for (int i = 0; i < columns.size(); ++i) {
        // i places the separators and c.field finds the value; the two part as soon as a hidden
        // column is left out.
        const ExportColumn& c = columns.at(i);
        const QString text = exportText(valueOf(c.field), c);
        switch (kind) {
        case ExportFixedWidth:
            appendFixed(line, text, c.width);
            break;
        case ExportDelimited:
            if (i > 0)
                line += QLatin1Char(';');
            appendQuoted(line, text);
            break;
        default:
            if (i > 0)
                line += QLatin1Char('\t');
            line += text;
            break;
        }
    }
    line += kLineEnd;
}

auto valuesOf(const QVector<QVariant>& values)
{
    // The function holds a reference, so the values must outlive it. A position past the end gives
    // an invalid QVariant.
    return [&values](int field) { return values.value(field); };
}

auto valuesOf(const dao::RowReader& row)
{
    return [&row](int field) { return field < row.Count() ? row.Value(field) : QVariant(); };
}

} // namespace

QString exportLine(int kind, const QVector<QVariant>& values, const QList<ExportColumn>& columns)
{
    QString line;
    appendLine(line, kind, valuesOf(values), columns);
    return line;
}

bool clipboardText(dao::Recordset& rs, const QList<ExportColumn>& columns, QString& text)
{
    text.clear();
    for (bool more = moveToFirst(rs); more; rs.MoveNext(), more = !rs.Eof()) {
        const QVector<QVariant> values = rs.Values();
        appendLine(text, ExportClipboard, valuesOf(values), columns);
        // Tested after the line is added: at exactly 60000 characters the walk goes on, and on
        // false the text still ends with a whole line.
        if (text.size() > kClipboardLimit)
            return false;
    }
    return true;
}

void writeTextFile(const ExportQuery& rows, const QList<ExportColumn>& columns, int kind, QIODevice& out)
{
    QString text;
    // A piece goes out once it is past kFileChunk, so it can exceed that by its last line; the
    // extra room takes most such lines without a new allocation.
    text.reserve(kFileChunk + 1024);
    dao::ReadRows(rows.db, rows.sql, [&](const dao::RowReader& row) {
        appendLine(text, kind, valuesOf(row), columns);
        if (text.size() > kFileChunk) {
            writeChunk(out, text);
            text.resize(0); // keeps its room for the next piece
        }
    });
    writeChunk(out, text);
}

void writeTable(dao::Recordset& rs, const QList<ExportColumn>& columns, dao::Database& target, const QString& table)
{
    dao::TableDef definition = target.CreateTableDef(table);
    const dao::Fields source = rs.Fields();
    for (const ExportColumn& c : columns) {
        const dao::Field from = source[c.field];
        // A size is passed for text alone. Text and memo fields also accept "", which DAO refuses
        // by default and a raw copy may bring.
        dao::Field field = definition.CreateField(from.Name(), from.Type(), from.Type() == dao::dbText ? from.Size() : 0);
        if (from.Type() == dao::dbText || from.Type() == dao::dbMemo)
            field.SetAllowZeroLength(true);
        definition.Fields().Append(field);
    }
    target.TableDefs().Append(definition);
    target.TableDefs().Refresh();

    std::unique_ptr<dao::Recordset> out = target.OpenRecordset(table, dao::dbOpenTable);
    out->SetLockEdits(false);
    // The fields were appended in column order, so fields[i] receives the value of column i.
    const dao::Fields fields = out->Fields();
    std::optional<dao::Transaction> transaction(std::in_place, target);
    int written = 0;
    for (bool more = moveToFirst(rs); more; rs.MoveNext(), more = !rs.Eof()) {
        const QVector<QVariant> values = rs.Values();
        out->AddNew();
        for (int i = 0; i < columns.size(); ++i)
            fields[i].SetValue(values.value(columns.at(i).field));
        out->Update();
        // With 120 rows, commits come after rows 51 and 102, and the one after the loop keeps the
        // last 18.
        if (++written % kRowsPerCommit == 0) {
            transaction->Commit();
            transaction.emplace(target);
        }
    }
    transaction->Commit();
}

void writeSheet(const ExportQuery& rows, const QList<ExportColumn>& columns, excel::Workbook& book)
{
    for (int i = 0; i < columns.size(); ++i)
        book.setCell(1, i + 1, columns.at(i).title);
    // Cells count from 1 while columns count from 0, hence i + 1 below; row 2 stays blank under
    // the titles.
    int line = 3;
    dao::ReadRows(rows.db, rows.sql, [&](const dao::RowReader& row) {
        for (int i = 0; i < columns.size(); ++i) {
            const ExportColumn& c = columns.at(i);
            // A numeric cell is converted back from this text, not from the raw value, so the
            // column's format and the default for Null count there too.
            const QString text = exportText(c.field < row.Count() ? row.Value(c.field) : QVariant(), c);
            if (numericType(c.type))
                book.setCell(line, i + 1, ConvertitNombre(text));
            else
                book.setCell(line, i + 1, text);
        }
        ++line;
    });
}

} // namespace lists
