#include "schema/Table.h"

namespace schema::company {

// Users of the company with their encoded password and denied rights.
TableDecl SysUtil()
{
    TableDecl t(QStringLiteral("SysUtil"));
    // Eight characters for a user, nine for the company-password row.
    t.text("Nom", 10);
    t.text("CodeUtil", 10).zeroLength();
    // Every right denied runs past 255 characters.
    t.memo("Droits").zeroLength();
    t.primaryKey("Nom", "Nom");
    return t;
}

} // namespace schema::company
