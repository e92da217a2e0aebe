/*
 * Builds either family table from a name and a caption, so a column changed here changes in both.
 */
#include "schema/company/FamilyTables.h"

namespace schema::company {

TableDecl familyTable(const QString& name, const QString& caption)
{
    TableDecl t(name);
    t.caption(caption);
    t.text("Code", 16).isRequired().caption("Code").format("A16 Car=M RCH");
    t.text("Libelle", 50).zeroLength().caption("Libellé");
    t.integer("Niveau").caption("Niveau");
    t.memo("note").zeroLength().caption("Note");
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    // Reads one level at a time in code order: "01.02." is under level 2.
    t.index("NiveauCode", "Niveau;Code");
    return t;
}

} // namespace schema::company
