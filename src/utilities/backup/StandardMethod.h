#pragma once

#include <QChar>
#include <QString>

// "Méthode standard": one archive at the root of a drive (a folder
// standing for it), or, with no drive letter, in the backup folder of the
// data directory, which every installation has.
namespace backup {

// "Sauvegardes" of the data directory, "/"-ended.
QString dossierSauvegardes();
QString nomDossierSauvegardes();

bool SauveDisk(QChar lecteur);
bool RestaureDisk(QChar lecteur);

// Whether the drive can be written on; tells why not.
bool TestDisk(QChar lecteur, const QString& titre);

} // namespace backup
