#include "schema/Table.h"

namespace schema::company {

// Component lines of works: an article or a sub-work and its quantity in
// one unit of the work. Type, label and prices are read from the component.
TableDecl ElementCompo()
{
    TableDecl t(QStringLiteral("ElementCompo"));
    t.text("CodeOuv", 20).isRequired();
    t.integer("NumLig").isRequired();
    t.text("CodeCompo", 20).zeroLength();
    t.real("Quantite");
    t.primaryKey("CodeOuv;NumLig");
    t.index("OuvLig", "CodeOuv;NumLig", true);
    t.index("CodeCompo", "CodeCompo");
    return t;
}

} // namespace schema::company
