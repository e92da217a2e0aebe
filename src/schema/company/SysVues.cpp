#include "schema/Table.h"

namespace schema::company {

// Saved views of the list window, one row per view, grouped by list type.
TableDecl SysVues()
{
    TableDecl t(QStringLiteral("SysVues"));
    t.text("TypeVue", 10);
    t.text("Table", 30);
    t.text("Nom", 50).zeroLength();
    t.counter("ID");
    t.boolean("Modifiable");
    t.memo("Largeurs").zeroLength();
    t.memo("Titres").zeroLength();
    t.memo("Formats").zeroLength();
    t.memo("Couleurs").zeroLength();
    t.boolean("Défaut");
    t.memo("Sql");
    t.byte("ColFixe");
    t.text("ParamType", 10);
    t.byte("ParamNum");
    t.memo("TotalisableCol").zeroLength();
    t.byte("nLigParEnreg");
    t.primaryKey("ID", "Primaire");
    t.index("TypeVue", "TypeVue;Nom");
    t.index("Défaut", "TypeVue;Défaut");
    t.index("ParamTypeNum", "ParamType;ParamNum");
    return t;
}

} // namespace schema::company
