#pragma once

#include <QDateTime>
#include <QString>

// `svg.dat` of the company folder: the moment of the last successful
// backup, in the first 128-byte record as a counted string.
namespace backup {

// "dd/MM/yyyy hh:mm:ss", the system's short date, a blank, the time.
QString texteMoment(const QDateTime& moment);

void ecritInfoSauvegarde(const QString& dossierSociete, const QDateTime& moment = QDateTime::currentDateTime());
// The text of the record; empty when there is none.
QString litInfoSauvegarde(const QString& dossierSociete);
// Whether the last backup was made on `jour`.
bool sauvegardeDuJour(const QString& dossierSociete, const QDate& jour = QDate::currentDate());

} // namespace backup
