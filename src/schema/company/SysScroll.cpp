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
    // A layout of a dozen columns runs past 50 characters.
    t.text("ChampsScroll", 255).isRequired().zeroLength().byDefault("\"\"");
    t.text("ChampsCompl", 255).isRequired().zeroLength().byDefault("\"\"");
    t.text("Environnement", 50).isRequired().zeroLength().byDefault("\"\"");
    t.primaryKey("ID", "Primaire");
    t.index("TypeVue", "TypeVue;Nom");
    t.index("Défaut", "TypeVue;Défaut");
    return t;
}

} // namespace schema::company
