#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The index of a copy backup (company folder name + ".svg"): the folder
// name, the moment, the names of the files copied, then "####".
namespace backup {

struct IndexSauvegarde {
    QString dossier;
    QString date;     // "dd/MM/yyyy"
    QString heure;    // "hh:mm:ss"
    QStringList fichiers;
};

QByteArray texteIndex(const QString& dossier, const QDateTime& moment, const QStringList& fichiers);
bool ecritIndex(const QString& chemin, const QString& dossier, const QDateTime& moment, const QStringList& fichiers);
// Nothing (empty `dossier`) when the file is missing or not an index.
IndexSauvegarde litIndex(const QString& chemin);

} // namespace backup
