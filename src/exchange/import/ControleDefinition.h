#pragma once

#include "exchange/import/DefinitionImport.h"

#include <QStringList>

// The checks of a definition before a sample or a run
// (`ControleDefinition`): the first failure's message ("!#..." for the
// title "Import"), empty when the definition can run. `champs` are the
// source's field names (dBASE, Access).
QString ControleDefinition(const DefinitionImport& def, const CatalogueImport& catalogue, const QStringList& champs);
