#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <memory>

namespace utilities {

// Checks the folder whose data are to be copied into the open company
// (`dossierCourant`, its currency `euroCourant`): not itself, a complete
// company folder, the same currency. Empty when it may be copied, and then
// `source` holds its database open; else the message to show.
QString VerifieDossierSource(const QString& nom, const QString& dossierCourant, bool euroCourant,
                             std::unique_ptr<dao::Database>& source);

} // namespace utilities
