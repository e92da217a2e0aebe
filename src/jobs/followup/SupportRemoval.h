#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QStringList>

// Taking one support document out of a follow-up, inside the caller's
// transaction. Codes travel as parameters, never inside the SQL text.
namespace followup {

// Deletes the planned consumption of every tranche of `support`, and the
// tranches themselves. Without `force` a tranche that carries actual
// consumption or labour is kept, its planned figures cleared so that the
// next generation does not count them twice. With `force` every tranche
// goes, and its actuals move to tranche 0 (the site as a whole), quantities
// merged into a row already there.
void removeSupport(dao::Database& db, const QString& suivi, const QString& support, bool force);

// Deletes the follow-up's unreferenced supplies among `codes` that no
// planned or actual row of the follow-up uses any more.
void purgeUnusedLabels(dao::Database& db, const QString& suivi, const QStringList& codes);
// The same for every unreferenced supply of the follow-up.
void purgeUnusedLabels(dao::Database& db, const QString& suivi);

} // namespace followup
