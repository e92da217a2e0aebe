#include "schema/Table.h"

namespace schema::company {

// Saved column layouts of the grids, per kind of grid.
TableDecl SysScroll()
{
    TableDecl t(QStringLiteral("SysScroll"));
    t.text("TypeVue", 10);
    t.text("Nom", 50).isRequired().zeroLength().byDefault("\"\"");
    t.counter("ID");
    t.boolean("Défaut");
    t.boolean("Modifiable");
    // Memo: a host of thirty columns writes more than any text field holds,
    // and a layout cut short would lose its last columns.
    t.memo("ChampsScroll").isRequired().zeroLength().byDefault("\"\"");
    t.memo("ChampsCompl").isRequired().zeroLength().byDefault("\"\"");
    t.text("Environnement", 50).isRequired().zeroLength().byDefault("\"\"");
    t.primaryKey("ID", "Primaire");
    t.index("TypeVue", "TypeVue;Nom");
    t.index("Défaut", "TypeVue;Défaut");
    return t;
}

} // namespace schema::company
