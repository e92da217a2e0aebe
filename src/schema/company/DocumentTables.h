#pragma once

#include "schema/Table.h"

// The layouts shared by estimates and invoices: one line layout, one footer
// layout, and the header columns both kinds carry.
namespace schema::company {

void addDocumentLineFields(TableDecl& t);
void addDocumentHeaderFields(TableDecl& t);
void addDocumentFooterFields(TableDecl& t);

} // namespace schema::company
