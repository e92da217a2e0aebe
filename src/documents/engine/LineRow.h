#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

// Copies the current row of a line recordset into `ligne`. A column missing
// from an older company database leaves its field as it was.
void ChargeLigneDocument(dao::Recordset& rs, LigneDocument& ligne);

// Writes `ligne` into the current row, which the caller has put in Edit or
// AddNew mode and will save; a missing column is skipped.
void EcritLigneDocument(dao::Recordset& rs, const LigneDocument& ligne);
