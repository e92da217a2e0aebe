#pragma once

#include "schema/Table.h"

// Columns that customers, suppliers and employees declare alike, in the
// place each table gives them.
namespace schema::company {

// The two address lines, the postcode and the town.
void addAddressColumns(TableDecl& t);
// The two information lines and the note that end the record, and the key
// on its code.
void addClosingColumns(TableDecl& t);

} // namespace schema::company
