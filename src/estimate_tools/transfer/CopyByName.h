#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariantMap>

namespace transfer {

// Adds to `to` a record holding the current record of `from`, field by field
// name (a field missing on either side is skipped), with `valeurs` put in
// place of the copied ones.
void copieParNom(dao::Recordset& from, dao::Recordset& to, const QVariantMap& valeurs = {});

// Every row `sql` selects in `from`, appended to `table` of `to` the same
// way; a row whose key exists there already is left as it is there.
// Gives the number of rows added.
int copieLignesParNom(dao::Database& from, const QString& sql, dao::Database& to, const QString& table,
                      const QVariantMap& valeurs = {});

// True when `table` of `base` holds the key (on its primary index).
bool existe(dao::Database& base, const QString& table, const QVariantList& cle);

} // namespace transfer
