#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <functional>
#include <memory>

// The fax service of the program: the fax database of the data directory,
// the machine's fax settings read at opening, the fax server program, and
// the state the fax windows share.
struct FaxState {
    bool available = false; // connected to the fax server
    QString port;           // "" = no modem on this machine
    QString header;         // "O": each page carries the header line
    int attempts = 0;
    QString prefix;
    long currentId = 0;     // `ListeFax` row being sent by hand
    bool cancel = false;    // set by the manager during a sending
    bool mailingRunning = false;
};

FaxState& faxState();

// At each company opening: settings, `Fax.mdb` (created or completed), the
// fax server and the fax output of the print engine. Never raises.
void InitialiseFax();
// Around a compaction of the company files: the server asleep, and the fax
// database let go whether a server serves or not.
void OuvreBaseFax();
void FermeBaseFax();
// At exit: false when the user keeps a running mailing, else the service
// stops.
bool DemandeMailing();
// "" : the allowed computers are entered by hand.
QString ListeUtilisateursFax();

namespace fax {

// The open fax database, or null (fax unavailable or put to sleep).
dao::Database* faxDatabase();

// Where the fax server program is found (the program folder's "zuvfax"
// unless a test says otherwise).
void setServerProgram(const QString& path);
QString serverProgram();

// Ends the service without a question (tests, program end).
void stopFaxService();

// Told each time the fax comes or goes, a server that answers after the
// opening included, so that what offers the fax shows it then. Empty: none.
void setAvailabilityListener(std::function<void()> listener);

} // namespace fax
