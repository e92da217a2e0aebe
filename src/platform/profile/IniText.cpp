/*
 * Loads an ini file into a list of lines, finds sections and keys by scanning them, and writes the
 * list back. Nothing is indexed, so callers may edit lines freely, but an index from findSection
 * or findKey holds only until lines are inserted or removed.
 */
#include "platform/profile/IniText.h"

#include "platform/files/TextCodec.h"
#include "platform/files/WholeFile.h"

#include <QFile>

namespace profile {

IniText IniText::load(const QString& nativePath, bool* readable)
{
    IniText ini;
    if (readable)
        *readable = true;
    QByteArray bytes;
    const files::ReadResult read = files::readWholeFile(nativePath, &bytes);
    if (read != files::ReadResult::Read) {
        // A missing file counts as readable, since a rewrite may create it; another failure does
        // not.
        if (readable)
            *readable = read == files::ReadResult::Missing;
        return ini;
    }
    const QString text = files::decodeOwnText(bytes);
    if (text.isEmpty())
        return ini;
    // One CRLF anywhere makes save end each line with CRLF, even in a file of mixed breaks.
    if (text.contains(QLatin1String("\r\n")))
        ini.newline = QStringLiteral("\r\n");
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    ini.lines = normal.split(QLatin1Char('\n'));
    if (ini.lines.last().isEmpty())
        ini.lines.removeLast(); // the final line break
    return ini;
}

files::WriteError IniText::save(const QString& nativePath) const
{
    QString text;
    for (const QString& line : lines)
        text += line + newline;
    return files::replaceWholeFile(nativePath, text.toUtf8());
}

bool IniText::sectionName(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    // An unclosed header still counts: "[Main" gives "Main".
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

bool IniText::keyLine(const QString& line, QString* key, QString* value)
{
    // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    QString v = line.mid(eq + 1).trimmed();
    // Two characters at least, so a lone quote is not taken as both opening and closing.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

// With duplicate sections the first one wins, and findKey does the same for keys.
qsizetype IniText::findSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (sectionName(lines.at(i), &name) && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype IniText::sectionEnd(qsizetype header) const
{
    QString name;
    for (qsizetype i = header + 1; i < lines.size(); ++i)
        if (sectionName(lines.at(i), &name))
            return i;
    return lines.size();
}

qsizetype IniText::findKey(qsizetype header, const QString& key) const
{
    const QString wanted = key.trimmed();
    const qsizetype end = sectionEnd(header);
    QString k, v;
    for (qsizetype i = header + 1; i < end; ++i)
        if (keyLine(lines.at(i), &k, &v) && k.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace profile
