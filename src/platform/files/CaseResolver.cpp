#include "platform/files/CaseResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace files {

namespace {

// The entry of `dir` whose name equals `name` without regard to case; the
// exact name wins when both spellings exist.
QString entryOf(const QString& dir, const QString& name)
{
    if (QFileInfo::exists(dir + name))
        return name;
    const QStringList entries = QDir(dir.isEmpty() ? QStringLiteral(".") : dir)
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

} // namespace

QString resolveCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'));
    QString done = absolute ? QStringLiteral("/") : QString();
    qsizetype i = absolute ? 1 : 0;
    for (; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            if (!part.isEmpty())
                done += part + QLatin1Char('/');
            continue;
        }
        const QString found = entryOf(done, part);
        if (found.isEmpty())
            break;
        done += found;
        if (i + 1 < parts.size())
            done += QLatin1Char('/');
    }
    for (; i < parts.size(); ++i) {
        done += parts.at(i);
        if (i + 1 < parts.size())
            done += QLatin1Char('/');
    }
    return done;
}

} // namespace files
