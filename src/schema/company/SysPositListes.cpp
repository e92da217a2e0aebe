#include "schema/Table.h"

namespace schema::company {

// Last place of the list window per list type and calling form.
TableDecl SysPositListes()
{
    TableDecl t(QStringLiteral("SysPositListes"));
    t.text("TypeVue", 10);
    t.text("NomParent", 30);
    // Twips of today's screens pass the 16-bit range.
    t.longInt("Left");
    t.longInt("Top");
    t.longInt("Width");
    t.longInt("Height");
    t.index("ID", "TypeVue;NomParent");
    return t;
}

} // namespace schema::company
