#pragma once

#include <QDateTime>
#include <QString>

// What the fax server program does on each tick of its timer: the waiting
// faxes of the machine's allowed computers whose send time has come go out
// through the modem, each ending in the send journal or among the failed
// faxes; a mailing fax also leaves its result and lowers the count of the
// mailing's faxes still waiting.
namespace platformfax {

struct FaxServerFiles {
    QString sharedIni;     // "Mailing" section: "NbFax"
    QString dataDirectory; // Fax.mdb and the page files
    QString machineIni;    // "ZUVFAX" section: port, attempts, header, allowed computers
};

// The number of faxes handled; a machine without fax port sends nothing.
int sendDueFaxes(const FaxServerFiles& files, const QDateTime& now);

} // namespace platformfax
