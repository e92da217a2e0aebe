#pragma once

#include <QString>

namespace platformfax {
class FaxModem;
}

// The result text of a send control error code ("Erreur inconnue" for a
// code the table does not hold).
QString TexteErreurFax(int code);

// Sends one fax (`fichier` relative to the data directory) through the send
// control and returns its result text; never raises. The manager's cancel
// flag ends a wait with "Emission annulée". Every path deletes its
// temporary file and closes the port.
QString EmetFax(platformfax::FaxModem& fax, const QString& numero, const QString& fichier);
