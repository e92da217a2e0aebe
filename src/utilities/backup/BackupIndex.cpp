/*
 * Writes and reads back the index of a copied folder, as Windows-1252 text whose fields each end
 * in a semicolon and whose end is marked by "####".
 */
#include "utilities/backup/BackupIndex.h"

#include "platform/files/TextCodec.h"
#include "utilities/backup/BackupRecord.h"

#include <QFile>

namespace backup {

QByteArray texteIndex(const QString& dossier, const QDateTime& moment, const QStringList& fichiers)
{
    QString text = dossier + QLatin1Char(';') + texteMoment(moment) + QLatin1Char(';');
    // Folder X with files a and b gives "X;05/03/2024 14:30:00;a;b;####".
    for (const QString& f : fichiers)
        text += f + QLatin1Char(';');
    text += QLatin1String("####");
    return files::toWindows1252(text);
}

bool ecritIndex(const QString& chemin, const QString& dossier, const QDateTime& moment, const QStringList& fichiers)
{
    QFile f(chemin);
    const QByteArray bytes = texteIndex(dossier, moment, fichiers);
    // A short write counts as a failure, just like a file that can't be opened.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

IndexSauvegarde litIndex(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = files::fromWindows1252(f.readAll());
    const int end = text.indexOf(QLatin1String("####"));
    if (end < 0)
        return {};
    QStringList parts = text.left(end).split(QLatin1Char(';'));
    if (parts.size() < 2)
        return {};
    // The semicolon before the marker leaves an empty last part, which would otherwise be listed
    // as a file without a name.
    if (parts.last().isEmpty())
        parts.removeLast();
    IndexSauvegarde index;
    index.dossier = parts.takeFirst();
    const QString moment = parts.takeFirst();
    // Cut at the first blank: "05/03/2024 14:30:00" gives the date, then "14:30:00".
    index.date = moment.section(QLatin1Char(' '), 0, 0);
    index.heure = moment.section(QLatin1Char(' '), 1);
    index.fichiers = parts;
    return index;
}

} // namespace backup
