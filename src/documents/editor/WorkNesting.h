#pragma once

#include "platform/dao/Forward.h"

#include <QChar>
#include <QString>

namespace body {

// Whether the library work `code` may be placed at a line of work level
// `niveau` and type `type`: nothing inside a sub-work, and inside a work
// only a work whose own components hold no work. Refusals are told.
bool PeutIntegrerOuvrage(dao::Database& db, int niveau, QChar type, const QString& code);

} // namespace body
