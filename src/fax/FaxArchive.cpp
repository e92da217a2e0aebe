/*
 * Moves old journal rows into text files and reads such a file back into the Archive table.
 * kColumns drives both directions: its order is the field order of a line, and its kind picks how
 * a value is written or read, so moving an entry would make existing files load into the wrong
 * fields. Escaping in written and unescaping in splitArchiveLine must stay a matching pair, or
 * values holding a semicolon or backslash no longer load back.
 */
#include "fax/FaxArchive.h"

#include "core/format/Dates.h"
#include "core/format/Numbers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace fax {

namespace {

enum class Kind { Number, Text, Date };

struct Column {
    const char* name;
    Kind kind;
};

// The fields of `Journal` in the table's order.
constexpr Column kColumns[] = {
    {"IdFax", Kind::Number},   {"NumFax", Kind::Text},     {"DateHeureCreat", Kind::Date}, {"DateHeureEnv", Kind::Date},
    {"Concepteur", Kind::Text}, {"Debit", Kind::Number},   {"Resultat", Kind::Text},       {"Page", Kind::Number},
    {"Tentative", Kind::Number}, {"Duree", Kind::Number},  {"IdTiers", Kind::Text},        {"NomTiers", Kind::Text},
    {"TitreFax", Kind::Text},
};

const QString kDateTimeText = QStringLiteral("dd/MM/yyyy hh:mm:ss");

QString written(const QVariant& v, Kind kind)
{
    // A null number becomes 0 and a null date an empty field, so the later fields keep their
    // positions.
    if (kind == Kind::Number)
        return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong());
    if (kind == Kind::Date)
        return v.isNull() ? QString() : v.toDateTime().toString(kDateTimeText);
    QString t = v.toString();
    // Backslashes are doubled first; the other way round, the one just put before a semicolon
    // would be doubled too. The text "a;b\c" is written "a\;b\\c".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    return t;
}

// A date and its time, when the text holds one.
QVariant readDate(const QString& text)
{
    const QString t = text.trimmed();
    const QVariant date = ValideDate(t.section(QLatin1Char(' '), 0, 0));
    if (date.isNull())
        return QVariant();
    // "05/03/2024 14:30" fails the first format, matches the second and gives 14:30:00; a missing
    // or unreadable clock gives midnight.
    const QString clock = t.section(QLatin1Char(' '), 1).trimmed();
    QTime time = QTime::fromString(clock, QStringLiteral("hh:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(clock, QStringLiteral("hh:mm"));
    return QDateTime(date.toDate(), time.isValid() ? time : QTime(0, 0));
}

// Jet SQL reads a date between # signs month first, whatever the regional settings: 5 March 2024
// becomes #03/05/2024#.
QString dateLiteral(const QDate& d) { return d.toString(QStringLiteral("'#'MM/dd/yyyy'#'")); }

} // namespace

QString archiveLine(const QVariantMap& row)
{
    QStringList parts;
    for (const Column& c : kColumns)
        parts << written(row.value(QString::fromLatin1(c.name)), c.kind);
    return parts.join(QLatin1Char(';'));
}

QStringList splitArchiveLine(const QString& line)
{
    QStringList fields;
    QString current;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        const QChar next = i + 1 < line.size() ? line.at(i + 1) : QChar();
        // A backslash before any other character stays as text, so "C:\Fax" in a file written
        // without escapes is kept. The line "a\;b;c" gives "a;b" and "c".
        if (c == QLatin1Char('\\') && (next == QLatin1Char(';') || next == QLatin1Char('\\'))) {
            current += next;
            ++i;
        } else if (c == QLatin1Char(';')) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    fields << current;
    return fields;
}

QString nextArchiveFile(const QString& dataDirectory)
{
    const QDir folder(QDir(dataDirectory).filePath(QStringLiteral("Archive")));
    // The first gap is taken, so numbers need not follow age: with Arch0 and Arch2 present, the
    // result is Arch1.
    for (int n = 0;; ++n) {
        const QString path = folder.filePath(QStringLiteral("Arch%1.Arc").arg(n));
        if (!QFile::exists(path))
            return path;
    }
}

QString archiveJournal(dao::Database& db, int days, const QDate& today, const QString& dataDirectory)
{
    // With 30 days and today 31/03/2024 the limit is 01/03/2024 at midnight, so a fax sent that
    // day stays. A null DateHeureEnv does not satisfy the comparison either, in the select or in
    // the delete, so such rows stay in the journal.
    const QString limit = dateLiteral(today.addDays(-days));
    auto rs = db.OpenRecordset(QStringLiteral("Select * from Journal where DateHeureEnv < ") + limit
                               + QStringLiteral(" order by IdFax"));
    QByteArray text;
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantMap row;
        for (const Column& c : kColumns)
            row.insert(QString::fromLatin1(c.name), rs->Fields(QString::fromLatin1(c.name)).Value());
        text += archiveLine(row).toUtf8() + "\r\n";
    }
    rs->Close();
    if (text.isEmpty())
        return QString();
    const QString path = nextArchiveFile(dataDirectory);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The lines leave the journal only once their file is whole on disk.
    if (!file.open(QIODevice::NewOnly) || file.write(text) != text.size() || !file.flush()) {
        file.remove();
        throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin ou au fichier"));
    }
    file.close();
    db.Execute(QStringLiteral("delete * from Journal where DateHeureEnv < ") + limit);
    return path;
}

int loadArchive(dao::Database& db, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QStringList lines = files::decodeOwnText(file.readAll()).split(QLatin1Char('\n'));
    // An unreadable file has returned before this point and leaves Archive as it was; from here
    // the emptying and the refilling are committed together.
    dao::Transaction transaction(db);
    db.Execute(QStringLiteral("delete * from Archive"));
    auto archive = db.OpenRecordset(QStringLiteral("Archive"), dao::dbOpenTable);
    QSet<qlonglong> ids;
    int loaded = 0;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList values = splitArchiveLine(line);
        archive->AddNew();
        // Values beyond the last column are ignored, and a line with fewer values leaves the
        // remaining fields unset.
        for (int i = 0; i < values.size() && i < int(std::size(kColumns)); ++i) {
            // The rest of the line blank: the remaining fields stay empty.
            if (values.mid(i).join(QString()).trimmed().isEmpty())
                break;
            const Column& c = kColumns[i];
            const QString name = QString::fromLatin1(c.name);
            if (c.kind == Kind::Text) {
                archive->Fields(name).SetValue(values.at(i));
            } else if (c.kind == Kind::Date) {
                archive->Fields(name).SetValue(readDate(values.at(i)));
            } else if (i == 0) {
                const qlonglong id = qlonglong(ConvertitNombre(values.at(i)));
                // Leaving the field unset lets the table number the row itself: with 7 on two
                // lines, the first keeps 7 and the second is numbered anew. Zero and negative
                // values are treated the same way.
                if (id > 0 && !ids.contains(id)) {
                    archive->Fields(name).SetValue(id);
                    ids.insert(id);
                }
            } else {
                archive->Fields(name).SetValue(int(ConvertitNombre(values.at(i))));
            }
        }
        archive->Update();
        ++loaded;
    }
    transaction.Commit();
    return loaded;
}

} // namespace fax
