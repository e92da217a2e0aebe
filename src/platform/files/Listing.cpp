/*
 * Lists a folder through Qt and filters the names with its own wildcard matcher. The pattern first
 * goes through nativePath, which maps the drive and settles the folder's case, then is split at
 * the last slash into folder and mask. Each entry is tested by matchesPattern, and the names that
 * pass are sorted.
 */
#include "platform/files/Listing.h"

#include "platform/files/Attributes.h"
#include "platform/files/Paths.h"

#include <QDir>

namespace files {

namespace {

// Matches the rest of the name from n against the rest of the pattern from p; both must run out
// together.
bool matchFrom(const QString& name, qsizetype n, const QString& pattern, qsizetype p)
{
    while (p < pattern.size()) {
        const QChar c = pattern.at(p);
        if (c == QLatin1Char('*')) {
            // k starts at n so that a star may match nothing: "Soc" fits "Soc*" with k = 3, the
            // name's size.
            for (qsizetype k = n; k <= name.size(); ++k)
                if (matchFrom(name, k, pattern, p + 1))
                    return true;
            return false;
        }
        if (n >= name.size())
            return false;
        if (c != QLatin1Char('?') && name.at(n).toCaseFolded() != c.toCaseFolded())
            return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

} // namespace

bool matchesPattern(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return true;
    // As on the platform, a trailing ".*" also takes names without extension.
    if (pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.'))
        && matchFrom(name, 0, pattern.chopped(2), 0))
        return true;
    return matchFrom(name, 0, pattern, 0);
}

QStringList listDirectory(const QString& pattern, int attributes)
{
    const QString native = nativePath(pattern);
    const qsizetype slash = native.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : native.left(slash + 1);
    QString mask = slash < 0 ? native : native.mid(slash + 1);
    // A path ending in a separator lists the whole folder.
    if (mask.isEmpty())
        mask = QStringLiteral("*");
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (attributes & Directory)
        filters |= QDir::Dirs;
    if (attributes & Hidden)
        filters |= QDir::Hidden;
    QStringList names;
    for (const QString& e : QDir(folder).entryList(filters))
        if (matchesPattern(e, mask))
            names << e;
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace files
