/*
 * Builds Pradel.mdb from the functions listed in company/Tables.def; a table function left out of
 * that list is not added here.
 */
#include "schema/company/CompanyDatabase.h"

namespace schema::company {
#define SCHEMA_TABLE(name) TableDecl name();
#include "schema/company/Tables.def"
#undef SCHEMA_TABLE
} // namespace schema::company

namespace schema {

DatabaseDecl companyDatabase()
{
    DatabaseDecl db(QStringLiteral("Pradel.mdb"));
#define SCHEMA_TABLE(name) db.add(company::name());
#include "schema/company/Tables.def"
#undef SCHEMA_TABLE
    return db;
}

} // namespace schema
