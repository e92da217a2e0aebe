/*
 * Checks an export's target name, completes its extension, words the closing message and handles
 * the target folder. The check and message functions return text whose prefix gives the kind of
 * message, and an empty string from checkTargetName means the name is accepted. Apart from
 * CreeRepertoire, nothing here changes the disk.
 */
#include "exchange/export/ControlesExport.h"

#include "platform/files/Paths.h"

#include <QDir>
#include <QFileInfo>

QString checkTargetName(const QString& nom, bool acces)
{
    const QString quoi = acces ? QStringLiteral("de la table") : QStringLiteral("du fichier");
    if (nom.trimmed().isEmpty())
        return QStringLiteral("!#Vous devez renseigner le nom ") + quoi + QStringLiteral(" à exporter .");
    if (acces) {
        for (const QChar c : {QLatin1Char('.'), QLatin1Char(':'), QLatin1Char('\\')})
            if (nom.contains(c))
                return QStringLiteral("!#Le nom ") + quoi + QStringLiteral(" ne peut pas contenir le caractère '") + c
                       + QStringLiteral("' ");
        return QString();
    }
    // Backslashes become slashes so that QFileInfo drops the folders on any platform.
    // "C:\a.b\c.txt" leaves "c.txt", so neither the drive's colon nor the folder's point counts.
    const QString fichier = QFileInfo(QString(nom).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    if (fichier.count(QLatin1Char('.')) > 1)
        return QStringLiteral("!#Un nom de fichier ne peut pas contenir plusieurs points .");
    if (fichier.isEmpty() || fichier.contains(QLatin1Char(':')) || fichier.contains(QLatin1Char('*'))
        || fichier.contains(QLatin1Char('?')))
        return QStringLiteral("!#Le nom ") + quoi + QLatin1Char(' ') + nom + QStringLiteral(" n'est pas valide.");
    return QString();
}

QString withExtension(const QString& nom, const QString& extension)
{
    const QString fichier = QFileInfo(QString(nom).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // Only a point in the last part counts: "a.b\liste" still gets the extension, while
    // "liste.txt" keeps its own.
    return fichier.contains(QLatin1Char('.')) ? nom : nom + extension;
}

QString exportEndMessage(qint64 n)
{
    if (n == 0)
        return QStringLiteral("!#Aucune donnée trouvée pour ces critères !");
    if (n == 1)
        return QStringLiteral("i#1 enregistrement généré.");
    return QStringLiteral("i#") + QString::number(n) + QStringLiteral(" enregistrements générés.");
}

QString databaseExportEndMessage(qint64 ecrits, qint64 refuses)
{
    if (refuses == 0)
        return exportEndMessage(ecrits);
    // Zero takes the singular, as in French: 0 written and 2 refused give "!#0 enregistrement
    // généré.@2 enregistrements refusés par la base réceptrice."
    const auto compte = [](qint64 n, const char* un, const char* plusieurs) {
        return QString::number(n) + QString::fromUtf8(n > 1 ? plusieurs : un);
    };
    return QStringLiteral("!#") + compte(ecrits, " enregistrement généré.", " enregistrements générés.")
           + QLatin1Char('@')
           + compte(refuses, " enregistrement refusé par la base réceptrice.",
                    " enregistrements refusés par la base réceptrice.");
}

QString missingFolder(const QString& fichier)
{
    const QString natif = files::nativePath(fichier);
    const QString dossier = QFileInfo(natif).path();
    return QFileInfo(dossier).isDir() ? QString() : dossier;
}

bool CreeRepertoire(const QString& chemin)
{
    // mkpath also succeeds when the folder already exists, so no test is needed first.
    return QDir().mkpath(files::nativePath(chemin));
}
