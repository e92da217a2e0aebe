#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace cletariff {

// The supplier the imported articles are tied to, from the code of the
// associated agency or supplier: a supplier's code as it stands; for an
// agency, the supplier of the same name when the user takes it, else a new
// supplier copied from the agency once the user agreed. Empty when the
// import stops (the user was told why).
QString fournisseurDeAgence(dao::Database& societe, const QString& code, const QString& abrege);

} // namespace cletariff
