#pragma once

#include "lists/sql/ListDefinition.h"

#include <QString>

namespace lists {

// The list of export definitions for the type code "EXPORT"; any other
// code leaves the definition as it is.
void ListeExports(const QString& typeListe, DefListe& definition);

} // namespace lists
