#include "platform/files/CaseResolver.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dirent.h>

#include <memory>

namespace files {

namespace {

// The entry of `dir` whose name equals `name` without regard to case; the
// exact name wins when both spellings exist, else the first in code order.
// Read straight from the folder: a sorted listing would look at every
// entry's type and sort them all for every file that is missing.
QString entryOf(const QString& dir, const QString& name, bool missingAsSpelt = false)
{
    if (!missingAsSpelt && QFileInfo::exists(dir + name))
        return name;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(
        opendir(QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir).constData()), closedir);
    if (!folder)
        return QString();
    QString found;
    while (const dirent* e = readdir(folder.get())) {
        const QString entry = QFile::decodeName(e->d_name);
        if (entry.size() != name.size() || entry == QLatin1String(".") || entry == QLatin1String(".."))
            continue;
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (found.isEmpty() || entry < found))
            found = entry;
    }
    return found;
}

} // namespace

QString resolveCase(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // Most often the folder is spelt right and only the last name is not
    // (or the file is missing): over a network every folder looked at from
    // the root down is a round trip.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && slash + 1 < path.size()) {
        const QString dir = path.left(slash + 1);
        const QString name = path.mid(slash + 1);
        // A pattern ("Ste*.dat") names no entry: the caller lists the folder.
        const bool pattern = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
        if (name != QLatin1String(".") && name != QLatin1String("..") && QFileInfo::exists(dir)) {
            const QString found = pattern ? QString() : entryOf(dir, name, true);
            return found.isEmpty() ? path : dir + found;
        }
    }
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
