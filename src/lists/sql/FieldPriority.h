#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QString>

namespace lists {

// Bits of a field's `Priorite`: offered for sorting, for criteria, and by
// the field picker's third choice (the quick search column).
inline constexpr int kSortPriority = 0;
inline constexpr int kCriterionPriority = 1;
inline constexpr int kSearchPriority = 2;

// The bit of the field's `Priorite`; false for a field without it or any
// error.
bool LitProprieteChamp(dao::Database* db, const QString& table, const QString& champ, int bit);

// Sets the field's `Priorite`: all three bits without values; otherwise the
// bit of each position j whose value is one of 0, 1, 2 expected in turn.
// A failure other than an existing property is reported.
void DefinitProprieteChamp(dao::Database* db, const QString& table, const QString& champ,
                           const QList<int>& valeurs = {});

} // namespace lists
