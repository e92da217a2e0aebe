#pragma once

#include "schema/Table.h"

// Families of articles and of works share one layout: dotted codes
// ("01.", "01.02."), the level being the number of dots.
namespace schema::company {

TableDecl familyTable(const QString& name, const QString& caption);

} // namespace schema::company
