#pragma once

#include <QString>

namespace accountingtransfer {

// Where the transfer files go.
struct TransferPlace {
    bool ok = false;
    QString folder;  // "\" or "/"-ended
    QString company; // sub-folder or company number
};

// The place from the link: the open dossier of an edition, the folder and
// company of the first version, else the configured folder or the company
// folder of the data directory (told). Stops, with a message that says why
// and where, when the configured folder holds an accounting company.
TransferPlace dossierTransfert();

// The transfer's entry in the task file: "Transfert Compta" registers the
// work 82; the other names register nothing.
bool DebuteTacheTransfert(const QString& name);
// Removes this workstation's entry of the transfer's name.
void TacheTransfert(const QString& name);

} // namespace accountingtransfer
