#include "schema/Table.h"

namespace schema::company {

// The printer remembered per saved criteria set and workstation; the key
// is the edition type, "@" and the set's name.
TableDecl SysEditImp()
{
    TableDecl t(QStringLiteral("SysEditImp"));
    t.text("TypeEdition", 100).zeroLength();
    t.text("NomPoste", 50).zeroLength();
    t.text("Imprimante", 50).zeroLength();
    t.text("Driver", 50).zeroLength();
    t.text("Port", 50).zeroLength();
    t.index("TypeEditionNomPoste", "TypeEdition;NomPoste", true);
    return t;
}

} // namespace schema::company
