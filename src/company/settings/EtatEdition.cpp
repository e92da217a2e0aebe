/*
 * Holds the print flags and link table names as single shared objects that callers change through
 * the returned references.
 */
#include "company/settings/EtatEdition.h"

PrintFlags& printFlags()
{
    static PrintFlags e;
    return e;
}

LinkTables& linkTables()
{
    static LinkTables t;
    return t;
}

void setFinancialLinkTables()
{
    // The accounting name is left as it was.
    LinkTables& t = linkTables();
    t.financial = QStringLiteral("DefSteFinancier");
    t.schedule = QStringLiteral("FinancEcheancier");
    t.modeReg = QStringLiteral("FinancModeReg");
    t.paymentModeLines = QStringLiteral("FinancModeRegLig");
}
