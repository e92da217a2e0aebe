#include "schema/Table.h"

namespace schema::company {

// The site statistics work table, copied per workstation.
TableDecl SysStatCht()
{
    TableDecl t(QStringLiteral("SysStatCht"));
    t.text("CodeSuivi", 8).zeroLength().caption("Suivi");
    for (const char* name : {"DebPrev", "PrPrev", "TotalHT", "DebRea", "PrFRea", "PrMoRea", "PrMatRea", "FgFRea",
                             "FgMatRea", "PrRea", "MargePrev", "MargeRea"})
        t.real(QLatin1String(name)).format("{T}");
    t.primaryKey("CodeSuivi");
    return t;
}

// The customer statistics work table, copied per workstation.
TableDecl SysStatCli()
{
    TableDecl t(QStringLiteral("SysStatCli"));
    t.text("CodeClient", 8).zeroLength().caption("Client");
    t.longInt("NbFac").caption("Nombre de factures");
    for (const char* name : {"PrPrev", "PrRea", "TotalHT", "MargePrev", "MargeRea"})
        t.real(QLatin1String(name)).format("{T}");
    t.primaryKey("CodeClient");
    return t;
}

} // namespace schema::company
