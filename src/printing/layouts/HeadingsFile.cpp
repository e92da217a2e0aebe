/*
 * Reads the headings file: an outline, a directory of types and the type records, each found by
 * its position. lookupEditionType searches the directory for a code and gives the record's
 * position, from which readEditionType decodes the type and its headings. archivedTypeLabel joins
 * outline and directory to name a type with its groups. Nothing is cached: each call opens the
 * file again, and an unreadable file gives empty results.
 */
#include "printing/layouts/HeadingsFile.h"

#include "platform/files/Paths.h"
#include "company/files/DataDirectory.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/BinaryBlock.h"

#include <QFile>

namespace printing {

namespace {

QByteArray readAt(const QString& path, qint64 position, qint64 bytes)
{
    QFile file(files::nativePath(path));
    // Positions count from 1, seek from 0.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(position - 1))
        return {};
    // A negative count reads to the end of the file, for records whose length is not known
    // beforehand.
    return bytes < 0 ? file.readAll() : file.read(bytes);
}

// The order and widths must stay those of typeRecord in HeadingsSource.cpp, since nothing in the
// record marks where a field starts.
Heading readHeading(BinaryReader& in)
{
    Heading h;
    h.name = in.text();
    h.kind = in.i2();
    h.number = in.i2();
    // Four bytes that typeRecord fills with zeros; skipped to reach the type letter.
    in.raw(4);
    h.type = files::fromWindows1252(in.raw(1)).at(0);
    h.format = in.text();
    h.defaultFormats = in.text();
    h.remark = in.text();
    h.table = in.text();
    return h;
}

} // namespace

QString headingsFilePath() { return company::RepertoireDonnees() + QStringLiteral("ParamRub.Dat"); }

QList<OutlineEntry> readOutline(const QString& path)
{
    QList<OutlineEntry> entries;
    const QString outline = files::fromWindows1252(readAt(path, 1, kOutlineBytes));
    for (const QString& part : outline.split(QLatin1Char('\t'))) {
        const QString text = part.trimmed();
        // Drops the blank padding of the area, and guarantees that the loop below meets a
        // character other than a space before the end of part.
        if (text.isEmpty())
            continue;
        int depth = 0;
        while (part.at(depth) == QLatin1Char(' '))
            ++depth;
        entries << OutlineEntry{depth, text};
    }
    return entries;
}

DirectoryEntry lookupEditionType(const QString& path, const QString& type)
{
    const QByteArray directory = readAt(path, kOutlineBytes + 1, kDirectoryBytes);
    const QString wanted = type.trimmed().toUpper();
    // Only whole entries are read: code 10, label 30 and position 4 bytes make 44.
    for (qsizetype at = 0; at + kDirectoryEntryBytes <= directory.size(); at += kDirectoryEntryBytes) {
        BinaryReader in(directory, at);
        const QString code = in.padded(kTypeCodeBytes).toUpper();
        const QString label = in.padded(kTypeLabelBytes);
        const qint32 position = in.i4();
        // Unused entries are blank and give an empty code, so an empty type never matches one.
        if (!code.isEmpty() && code == wanted)
            return {position, label};
    }
    return {};
}

std::optional<EditionType> readEditionType(const QString& path, const QString& type)
{
    const DirectoryEntry entry = lookupEditionType(path, type);
    if (entry.position <= 0)
        return std::nullopt;
    const QByteArray record = readAt(path, entry.position, -1);
    try {
        BinaryReader in(record);
        EditionType t;
        t.screen = in.i2() != 0;
        t.limit = in.i2();
        // A stored 0 means no limit of its own and becomes the default 99.
        if (t.limit == 0)
            t.limit = 99;
        t.labels = in.i2() != 0;
        t.landscape = in.i2() != 0;
        t.execution = in.i2() != 0;
        in.raw(kReservedTypeBytes);
        t.defaultScript = in.text();
        t.previewText = in.text();
        t.table = in.padded(kTypeTableBytes);
        // The index of the last heading, not their count: -1 means none, and the loop does not
        // run.
        const int last = in.i2();
        for (int n = 0; n <= last; ++n)
            t.headings << readHeading(in);
        return t;
    } catch (const runtime::RuntimeError&) {
        // A record cut short reads as a missing type; the engine says so.
        return std::nullopt;
    }
}

QString archivedTypeLabel(const QString& path, const QString& type)
{
    const QString unlisted = QStringLiteral("< Non répertorié >");
    const QString wanted = QLatin1Char(':') + type.trimmed().toUpper();
    QStringList groups; // the enclosing group at each depth
    QList<int> depths;
    for (const OutlineEntry& e : readOutline(path)) {
        // Closes the groups at the same depth or deeper, which cannot enclose this entry; depths
        // and groups shrink together.
        while (!depths.isEmpty() && depths.last() >= e.depth) {
            depths.removeLast();
            groups.removeLast();
        }
        if (e.text.toUpper() == wanted) {
            const DirectoryEntry entry = lookupEditionType(path, type);
            if (entry.position <= 0)
                return unlisted;
            // With "Ventes" at depth 0, "+Factures" at depth 1 and the type at depth 2, the result
            // is "Ventes@Factures@" and the type's label.
            return (groups + QStringList{entry.label}).join(QLatin1Char('@'));
        }
        // Types are not pushed, so they never count as an enclosing group.
        if (!e.text.startsWith(QLatin1Char(':'))) {
            depths << e.depth;
            groups << (e.text.startsWith(QLatin1Char('+')) ? e.text.mid(1) : e.text);
        }
    }
    return unlisted;
}

} // namespace printing
