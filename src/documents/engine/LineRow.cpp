/*
 * Moves one document line between the recordset's current row and a LigneDocument, using a
 * LineColumns built from that recordset on each call.
 */
#include "documents/engine/LineRow.h"

#include "documents/engine/LineColumns.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

void ChargeLigneDocument(dao::Recordset& rs, LigneDocument& ligne)
{
    const std::shared_ptr<const LineColumns> columns = LineColumns::reading(rs);
    QVector<QVariant> row;
    try {
        // All values are fetched before `ligne` is touched, so a failed read cannot leave it half
        // filled.
        row = rs.Values();
    } catch (const runtime::RuntimeError&) {
        // No row to read: the line stays as it is.
        return;
    }
    columns->read(row, ligne);
}

void EcritLigneDocument(dao::Recordset& rs, const LigneDocument& ligne)
{
    LineColumns(rs).write(ligne);
}
