#include "taxes/euroconversion/ConversionFolders.h"

#include "platform/profile/Profile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace euroconversion {

namespace {

// The entries of the folder, folded, for comparisons without regard to case.
QSet<QString> entriesOf(const QString& folder)
{
    QSet<QString> names;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                      | QDir::NoDotAndDotDot))
        names.insert(name.toCaseFolded());
    return names;
}

bool skipped(const QFileInfo& entry)
{
    return entry.suffix().compare(QLatin1String("ldb"), Qt::CaseInsensitive) == 0
        || entry.fileName().compare(QLatin1String(kRecordFile), Qt::CaseInsensitive) == 0;
}

bool copyInto(const QDir& from, const QDir& to, QString* failed)
{
    if (!to.exists() && !QDir().mkpath(to.path())) {
        if (failed)
            *failed = to.path();
        return false;
    }
    const auto entries = from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = to.filePath(entry.fileName());
        if (entry.isDir()) {
            if (!copyInto(QDir(entry.filePath()), QDir(target), failed))
                return false;
        } else if (!skipped(entry)) {
            QFile::remove(target);
            if (!QFile::copy(entry.filePath(), target)) {
                if (failed)
                    *failed = entry.filePath();
                return false;
            }
        }
    }
    return true;
}

} // namespace

QString newFolderName(const QString& dataDirectory)
{
    const QSet<QString> taken = entriesOf(dataDirectory);
    const QString stem = QStringLiteral("Euro");
    if (!taken.contains(stem.toCaseFolded()))
        return stem;
    for (int n = 1; n <= 9999; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken.contains(name.toCaseFolded()))
            return name;
    }
    return QString();
}

QStringList francFolderCandidates(const QString& francFolder)
{
    QStringList names{francFolder.left(6) + QStringLiteral("_F")};
    for (int n = 2; n <= 99; ++n)
        names << francFolder.left(n < 10 ? 5 : 4) + QString::number(n) + QStringLiteral("_F");
    return names;
}

QString firstFreeName(const QString& dataDirectory, const QStringList& candidates)
{
    const QSet<QString> taken = entriesOf(dataDirectory);
    for (const QString& name : candidates)
        if (!taken.contains(name.toCaseFolded()))
            return name;
    return QString();
}

bool copyCompanyFolder(const QString& from, const QString& to, QString* failed)
{
    if (!QFileInfo(from).isDir()) {
        if (failed)
            *failed = from;
        return false;
    }
    return copyInto(QDir(from), QDir(to), failed);
}

bool writeConversionRecord(const QString& folder, const QString& euroFolderName)
{
    return profile::writeString(QDir(folder).filePath(QLatin1String(kRecordFile)), QStringLiteral("Dossier Euro"),
                                QStringLiteral("Nom"), euroFolderName);
}

QString informationDocument(const QString& dataDirectory)
{
    QString folder = QDir::fromNativeSeparators(dataDirectory);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("EuroHtml/Velmarot.htm");
}

} // namespace euroconversion
