/*
 * Expands Tables.def twice, once to declare a function per table and once to add each function's
 * table to the PrmEdt.mdb declaration.
 */
#include "schema/layouts/LayoutDatabase.h"

namespace schema::layouts {
#define SCHEMA_TABLE(name) TableDecl name();
#include "schema/layouts/Tables.def"
#undef SCHEMA_TABLE
} // namespace schema::layouts

namespace schema {

DatabaseDecl layoutDatabase()
{
    DatabaseDecl db(QStringLiteral("PrmEdt.mdb"));
#define SCHEMA_TABLE(name) db.add(layouts::name());
#include "schema/layouts/Tables.def"
#undef SCHEMA_TABLE
    return db;
}

} // namespace schema
