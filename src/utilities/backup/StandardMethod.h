#pragma once

#include <QChar>
#include <QString>

// "Méthode standard": one archive at the root of a drive (a folder
// standing for it).
namespace backup {

bool SauveDisk(QChar lecteur);
bool RestaureDisk(QChar lecteur);

// Whether the drive can be written on; tells why not.
bool TestDisk(QChar lecteur, const QString& titre);

} // namespace backup
