#pragma once

#include "printing/fax/FaxOutput.h"

#include <QString>

#include <functional>

// What the print engine asks of the fax services: the fax being sent, its
// files and its queue, the fax printer, and the fax output itself.

// The fax being prepared.
printing::FaxData& currentFax();

// Records the fax being sent: the number reduced to its digits, the send
// date (when it is one) followed by " " and the time.
void FormateNumeroFax(const QString& number, const QString& date, const QString& time, const QString& name,
                      const QString& title, const QString& code = QString());

// A new empty file with the prefix "fax" in `folder` (the data directory
// when empty), which is created when missing.
bool NomFichierFax(QString& file, const QString& folder = QString());

// While on, editions sent to the fax take their addressee from their own
// record (a fax mailing).
void ActiveSortieFax();
void DesactiveSortieFax();
bool sortieFaxActive();

// "Fax" becomes the engine's printer, the previous one set aside until
// SupprimeImprimanteFax.
bool InstalleImprimanteFax();
void SupprimeImprimanteFax();

// The addressee window (AffRechercheFax): false when the user gives up.
// Without one, a single fax has no addressee and does not start.
void setFaxAddresseeWindow(std::function<bool(printing::FaxData& fax)> window);

// Adds the row of one fax image to `ListeFax` of the data directory's
// `Fax.mdb`, made from its declaration when missing.
bool queueFax(const printing::FaxQueueEntry& entry);

// Plugs the fax output into the print engine: "&Télécopie" is then offered.
void installFaxOutput();

// Takes the fax output back from the print engine: "&Télécopie" is then
// no longer offered.
void removeFaxOutput();
