/*
 * Parses a line file in one forward pass: an optional marker line, a header line, a preamble that
 * sets the width of the quantity field, then sections and elements in file order. Sections and
 * elements share one list, so an element belongs to the last section before it. readVlmFile only
 * loads the bytes and hands them to readVlm.
 */
#include "documents/lineimport/VlmFile.h"

#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/Conversions.h"

#include <QFile>
#include <QStringList>

namespace lineimport {

namespace {

constexpr int kMarkerLength = 50;
constexpr int kWidePreamble = 15;
constexpr int kQuantityField = 8;
constexpr int kWideQuantityField = 16;

QStringList splitLines(const QByteArray& bytes)
{
    QString text = files::fromWindows1252(bytes);
    // CR LF is replaced first; otherwise the CR step would turn each pair into two line ends. The
    // empty piece after a final line end is dropped, so an empty file gives an empty list, which
    // readVlm relies on.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The date field runs over characters 1 to 30 and the author's over 30 to
// 59: the two share character 30.
VlmHeader readHeader(const QString& line)
{
    return {line.mid(0, 30).trimmed(), line.mid(29, 30).trimmed(), line.mid(59).trimmed()};
}

bool isSection(const QString& line)
{
    return line.startsWith(QLatin1Char('[')) && line.trimmed().endsWith(QLatin1Char(']'));
}

// A line shorter than the quantity field holds no quantity: its characters
// are the code's.
double quantityOf(const QString& line, int field)
{
    if (line.size() < field)
        return 0;
    return runtime::Val(line.right(field).trimmed());
}

VlmLine elementLine(const QString& line, int field)
{
    // Code and designation sit in fixed columns, 1 to 20 and 21 to 80, but the quantity is counted
    // back from the end of the line.
    VlmLine l;
    l.code = line.mid(0, 20).trimmed();
    l.designation = line.mid(20, 60).trimmed();
    l.quantite = quantityOf(line, field);
    return l;
}

} // namespace

QChar vlmKind(const QString& marker)
{
    const QString m = marker.trimmed().toUpper();
    if (m == QLatin1String("PIEUVRES"))
        return QLatin1Char('P');
    if (m == QLatin1String("PLOMBIER"))
        return QLatin1Char('I');
    if (m == QLatin1String("SURFACES"))
        return QLatin1Char('S');
    return QLatin1Char('L');
}

std::optional<VlmFile> readVlm(const QByteArray& bytes)
{
    const QStringList lines = splitLines(bytes);
    if (lines.isEmpty())
        return std::nullopt;
    VlmFile f;
    int next = 0;
    // Length alone tells a marker from a header: a first line of 50 characters or more is already
    // the header, and the kind stays L.
    if (lines.first().size() < kMarkerLength) {
        f.kind = vlmKind(lines.first());
        ++next;
    }
    if (next < lines.size())
        f.header = readHeader(lines.at(next++));
    // Lines before the first "[" give no elements. One of them with at least 15 characters once
    // trimmed widens the quantity field from 8 to 16 for the rest of the file.
    bool preamble = true;
    int field = kQuantityField;
    for (; next < lines.size(); ++next) {
        const QString& line = lines.at(next);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')))
            preamble = false;
        if (preamble) {
            if (trimmed.size() >= kWidePreamble)
                field = kWideQuantityField;
            continue;
        }
        if (isSection(line)) {
            VlmLine s;
            s.section = true;
            // Drops the two brackets: "[FILS]" has 6 characters, and the 4 from position 1 are
            // "FILS".
            s.titre = trimmed.mid(1, trimmed.size() - 2);
            f.lines.push_back(s);
        } else {
            f.lines.push_back(elementLine(line, field));
        }
    }
    return f;
}

std::optional<VlmFile> readVlmFile(const QString& path)
{
    QFile file(files::nativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readVlm(file.readAll());
}

QString vlmDescription(const VlmHeader& header)
{
    if (!header.titre.isEmpty())
        return header.titre;
    if (header.auteur.isEmpty() && header.date.isEmpty())
        return QStringLiteral("Fichier non défini");
    // Each known part is added on its own, so a file with only a date reads "Fichier du ..." with
    // no author.
    QString d = QStringLiteral("Fichier");
    if (!header.auteur.isEmpty())
        d += QStringLiteral(" de ") + header.auteur;
    if (!header.date.isEmpty())
        d += QStringLiteral(" du ") + header.date;
    return d;
}

} // namespace lineimport
