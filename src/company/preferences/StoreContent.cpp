/*
 * Holds the store's text as a list of lines, and finds, removes and appends entries by comparing a
 * bracketed key with the start of each line. Keys are meant to be built by key(), since the
 * closing bracket is what ends the match.
 */
#include "company/preferences/StoreContent.h"

namespace preferences {

namespace {

// An entry's key runs from its "[" to the first "]".
bool hasKey(const QString& line, const QString& key)
{
    // With its bracket included, "[A]" matches neither "[AB]x" nor "[A;P1]x"; case counts.
    return line.startsWith(key);
}

} // namespace

StoreContent::StoreContent(const QString& text)
{
    if (text.isEmpty())
        return;
    QString t = text;
    if (!t.startsWith(QLatin1Char('[')))
        t.prepend(QLatin1Char('['));
    for (QString line : t.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines are dropped, so text() does not give them back.
        if (!line.isEmpty())
            lines_ << line;
    }
}

std::optional<QString> StoreContent::value(const QString& key) const
{
    for (const QString& line : lines_)
        if (hasKey(line, key))
            return line.mid(key.size());
    return std::nullopt;
}

bool StoreContent::remove(const QString& key)
{
    return lines_.removeIf([&](const QString& line) { return hasKey(line, key); }) > 0;
}

// Does not look for an existing entry: the caller removes it first, or value() goes on returning
// the older one.
void StoreContent::append(const QString& key, const QString& value)
{
    lines_ << key + value;
}

QString StoreContent::text() const
{
    QString t;
    for (const QString& line : lines_)
        t += line + QStringLiteral("\r\n");
    return t;
}

QString StoreContent::key(const QString& id)
{
    return QLatin1Char('[') + id + QLatin1Char(']');
}

QString StoreContent::key(const QString& id, const QString& station)
{
    return QLatin1Char('[') + id + QLatin1Char(';') + station + QLatin1Char(']');
}

} // namespace preferences
