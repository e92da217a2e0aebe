#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <memory>

namespace utilities {

// Checks the folder whose data are to be copied into the open company
// (`dossierCourant`, its currency `euroCourant`): another company folder of
// the data directory, the same currency. The typed name is taken as the
// folder it resolves to ("Soc01/", "./Soc01", "../…" and symbolic links
// followed): the open company itself, or a folder outside the data
// directory, is never a source. Empty when it may be copied, and then
// `source` holds its database open and `dossier`, when given, the folder's
// own name in the data directory; else the message to show.
QString VerifieDossierSource(const QString& nom, const QString& dossierCourant, bool euroCourant,
                             std::unique_ptr<dao::Database>& source, QString* dossier = nullptr);

} // namespace utilities
