#include "schema/Table.h"

namespace schema::company {

// Employees, keyed by a number, with the hourly costs of their work.
TableDecl Salarie()
{
    TableDecl t(QStringLiteral("Salarie"));
    t.caption(QStringLiteral("Salariés"));
    t.longInt("Code").isRequired().caption(QStringLiteral("Code"));
    t.text("Nom", 30).zeroLength().caption(QStringLiteral("Nom"));
    t.text("Adr", 50).zeroLength().caption(QStringLiteral("Adresse"));
    t.text("SuiteAdr", 50).zeroLength().caption(QStringLiteral("Adresse (suite)"));
    t.text("CP", 15).zeroLength().caption(QStringLiteral("Code postal"));
    t.text("Ville", 25).zeroLength().caption(QStringLiteral("Ville"));
    t.text("Pays", 20).zeroLength().caption(QStringLiteral("Pays"));
    t.text("Tel", 20).zeroLength().caption(QStringLiteral("Téléphone"));
    t.real("CoutTrav").caption(QStringLiteral("Coût horaire travail"));
    t.real("CoutAbsence").caption(QStringLiteral("Coût horaire absence"));
    t.real("CoutIntemp").caption(QStringLiteral("Coût horaire intempérie"));
    t.text("Info", 30).zeroLength().caption(QStringLiteral("Information"));
    t.text("SuiteInfo", 30).zeroLength().caption(QStringLiteral("Information (suite)"));
    t.memo("note").zeroLength().caption(QStringLiteral("Note"));
    t.primaryKey("Code");
    t.index("Code", "Code", true);
    return t;
}

} // namespace schema::company
