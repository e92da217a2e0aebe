/*
 * Finds free folder names for a conversion and copies a company's folder tree. The caller first
 * takes the databases with holdDatabases and passes that map to copyCompanyFolder, which copies
 * the held ones through the engine and the rest as plain files. Keys are absolute file paths, so
 * both calls must be given the same folder. Nothing here removes a copy that stopped halfway.
 */
#include "taxes/euroconversion/ConversionFolders.h"

#include "platform/dao/Engine.h"
#include "platform/profile/Profile.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace euroconversion {

namespace {

// Files, hidden and system entries count as well: a plain file called "Euro" also takes the name.
QStringList entryNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Folded, for comparisons without regard to case.
QSet<QString> folded(const QStringList& entries)
{
    QSet<QString> names;
    for (const QString& name : entries)
        names.insert(name.toCaseFolded());
    return names;
}

bool skipped(const QFileInfo& entry)
{
    // A record carried into the copy would make the copy look converted to whoever reads it there.
    return entry.suffix().compare(QLatin1String("ldb"), Qt::CaseInsensitive) == 0
        || dao::IsJournalFile(entry.fileName())
        || entry.fileName().compare(QLatin1String(kRecordFile), Qt::CaseInsensitive) == 0;
}

QFileInfoList entriesOf(const QDir& folder)
{
    return folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void holdIn(const QDir& folder, HeldDatabases& held)
{
    for (const QFileInfo& entry : entriesOf(folder)) {
        // A .mdb file that the engine does not recognise is not held, and copyInto later takes it
        // as an ordinary file.
        if (entry.isDir())
            holdIn(QDir(entry.filePath()), held);
        else if (entry.suffix().compare(QLatin1String("mdb"), Qt::CaseInsensitive) == 0
                 && dao::IsDatabaseFile(entry.filePath()))
            held[entry.absoluteFilePath()] = dao::OpenDatabase(entry.filePath(), true);
    }
}

// Stops at the first failure and leaves in place what was already copied. Files that only the
// target holds are not touched.
bool copyInto(const QDir& from, const QDir& to, const HeldDatabases& held, QString* failed)
{
    if (!to.exists() && !QDir().mkpath(to.path())) {
        if (failed)
            *failed = to.path();
        return false;
    }
    for (const QFileInfo& entry : entriesOf(from)) {
        const QString target = to.filePath(entry.fileName());
        // Folders are entered before skipped() is asked, so its rules apply to files alone.
        if (entry.isDir()) {
            if (!copyInto(QDir(entry.filePath()), QDir(target), held, failed))
                return false;
            continue;
        }
        if (skipped(entry))
            continue;
        // QFile::copy refuses to write over an existing file, so a leftover of the same name has
        // to go first.
        QFile::remove(target);
        bool copied = false;
        const auto database = held.find(entry.absoluteFilePath());
        if (database == held.end()) {
            copied = QFile::copy(entry.filePath(), target);
        } else {
            // The engine's error becomes a plain failure here, so the caller learns of it from the
            // result and `failed`, as for other files.
            try {
                dao::SnapshotDatabase(*database->second, target);
                copied = true;
            } catch (const runtime::RuntimeError&) {
                copied = false;
            }
        }
        if (!copied) {
            if (failed)
                *failed = entry.filePath();
            return false;
        }
    }
    return true;
}

} // namespace

QString newFolderName(const QString& dataDirectory)
{
    return newFolderName(entryNames(dataDirectory));
}

QString newFolderName(const QStringList& entries)
{
    const QSet<QString> taken = folded(entries);
    const QString stem = QStringLiteral("Euro");
    if (!taken.contains(stem.toCaseFolded()))
        return stem;
    // With "Euro" and "EURO1" present the result is "Euro2".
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
    // The stem shrinks as the number grows, to stay within 8 characters: "SOCIETES" gives
    // "SOCIET_F", "SOCIE2_F" and "SOCI10_F". A short name is left whole: "AB" gives "AB2_F".
    for (int n = 2; n <= 99; ++n)
        names << francFolder.left(n < 10 ? 5 : 4) + QString::number(n) + QStringLiteral("_F");
    return names;
}

QString firstFreeName(const QString& dataDirectory, const QStringList& candidates)
{
    const QSet<QString> taken = folded(entryNames(dataDirectory));
    for (const QString& name : candidates)
        if (!taken.contains(name.toCaseFolded()))
            return name;
    return QString();
}

HeldDatabases holdDatabases(const QString& folder)
{
    // If an opening throws, this local map is destroyed on the way out and closes the databases
    // already opened.
    HeldDatabases held;
    holdIn(QDir(folder), held);
    return held;
}

bool copyCompanyFolder(const QString& from, const QString& to, const HeldDatabases& held, QString* failed)
{
    // A missing source would list as empty, and the copy would make an empty folder and report
    // success.
    if (!QFileInfo(from).isDir()) {
        if (failed)
            *failed = from;
        return false;
    }
    return copyInto(QDir(from), QDir(to), held, failed);
}

bool writeConversionRecord(const QString& folder, const QString& euroFolderName)
{
    return profile::writeString(QDir(folder).filePath(QLatin1String(kRecordFile)), QStringLiteral("Dossier Euro"),
                                QStringLiteral("Nom"), euroFolderName);
}

QString informationDocument(const QString& dataDirectory)
{
    QString folder = QDir::fromNativeSeparators(dataDirectory);
    // With a trailing slash the last separator would be the end of the path, and the result would
    // stay inside the data directory. "D:/Compta/Data/" must lead to "D:/Compta/".
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("EuroHtml/Velmarot.htm");
}

} // namespace euroconversion
