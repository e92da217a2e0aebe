#pragma once

#include "platform/dao/Forward.h"

// Rebuilds that belong with the rights: the rights catalogue table, the
// relations of the company database and the predefined query parameters.
namespace security {

// In `base`; without one, in the main company database of the data
// directory and then in the open company.
void InitialiseDroits(dao::Database* base = nullptr);
void rebuildRightsTable(dao::Database& base);

// The relations of the main company database, then of the open company.
void VerifieIntegrite();
void rebuildRelations(dao::Database& base);

// `ParamDef` of `ParamDef.Mdb` in the data directory, made when missing.
void CreeParamDefaut();

} // namespace security
