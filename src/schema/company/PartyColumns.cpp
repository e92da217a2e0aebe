/*
 * Appends shared columns to a table the caller has begun, leaving the name, the code and the
 * columns in between to that caller.
 */
#include "schema/company/PartyColumns.h"

namespace schema::company {

void addAddressColumns(TableDecl& t)
{
    t.text("Adr", 50).zeroLength().caption(QStringLiteral("Adresse"));
    t.text("SuiteAdr", 50).zeroLength().caption(QStringLiteral("Adresse (suite)"));
    t.text("CP", 15).zeroLength().caption(QStringLiteral("Code postal"));
    t.text("Ville", 25).zeroLength().caption(QStringLiteral("Ville"));
}

void addClosingColumns(TableDecl& t)
{
    t.text("Info", 30).zeroLength().caption(QStringLiteral("Information"));
    t.text("SuiteInfo", 30).zeroLength().caption(QStringLiteral("Information (suite)"));
    t.memo("note").zeroLength().caption(QStringLiteral("Note"));
    // The key names `Code`, which is not added here: the caller must declare it.
    t.primaryKey("Code");
    t.index("Code", "Code", true);
}

} // namespace schema::company
