#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What the fax manager shows and changes in the fax database and the fax
// settings, without its window.
namespace fax {

using FaxRow = QVariantMap; // field name → value

// Waiting faxes, latest planned first: those made by a computer allowed on
// this machine's modem, or on a machine without modem only its own.
QList<FaxRow> waitingFaxes(dao::Database& db, const QString& allowed, bool hasPort, const QString& poste);
// The send journal (or the archive loaded back), latest sent first.
QList<FaxRow> journalLines(dao::Database& db, bool archive);
QList<FaxRow> failedFaxes(dao::Database& db);
QList<FaxRow> addressBook(dao::Database& db);

QString titleText(const FaxRow& row); // "Pas de Titre" when empty
QString nameText(const FaxRow& row);  // "Pas de nom" when empty

// The workstation names of keys "00" to "60" of section "Réseau".
QStringList networkComputers();
// "UTIL", read as this workstation alone when empty.
QString allowedComputers();
bool isAllowed(const QString& allowed, const QString& computer);
QString allowedOf(const QStringList& computers); // "/A//B/"

// Writes the settings and keeps them for this run.
void saveFaxSettings(const QString& allowed, const QString& port, const QString& header, const QString& attempts);

// A mailing fax deleted by hand ends the mailing request.
void deleteWaiting(dao::Database& db, long id);
void deleteFailed(dao::Database& db, long id);
void deleteAddressBookEntry(dao::Database& db, const QString& code);
void renumberFailed(dao::Database& db, long id, const QString& number);

} // namespace fax
