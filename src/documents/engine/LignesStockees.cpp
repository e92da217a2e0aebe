/*
 * Moves one line from or to a recordset's row, binding the columns at each call.
 */
#include "documents/engine/LignesStockees.h"

#include "documents/engine/LineColumns.h"

void ChargeLigneDocument(dao::Recordset& rs, LigneDocument& ligne)
{
    LineColumns(rs).read(ligne);
}

void EcritLigneDocument(dao::Recordset& rs, const LigneDocument& ligne)
{
    LineColumns(rs).write(ligne);
}
