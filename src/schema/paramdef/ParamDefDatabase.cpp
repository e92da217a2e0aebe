/*
 * Builds the ParamDef.Mdb declaration from its Tables.def; a table named there is both declared
 * and added, with no other change here.
 */
#include "schema/paramdef/ParamDefDatabase.h"

namespace schema::paramdef {
#define SCHEMA_TABLE(name) TableDecl name();
#include "schema/paramdef/Tables.def"
#undef SCHEMA_TABLE
} // namespace schema::paramdef

namespace schema {

DatabaseDecl paramDefDatabase()
{
    DatabaseDecl db(QStringLiteral("ParamDef.Mdb"));
#define SCHEMA_TABLE(name) db.add(paramdef::name());
#include "schema/paramdef/Tables.def"
#undef SCHEMA_TABLE
    return db;
}

} // namespace schema
