#include "schema/postcodes/PostcodeDatabase.h"

namespace schema::postcodes {
#define SCHEMA_TABLE(name) TableDecl name();
#include "schema/postcodes/Tables.def"
#undef SCHEMA_TABLE
} // namespace schema::postcodes

namespace schema {

DatabaseDecl postcodeDatabase()
{
    DatabaseDecl db(QStringLiteral("Cedex.MDB"));
#define SCHEMA_TABLE(name) db.add(postcodes::name());
#include "schema/postcodes/Tables.def"
#undef SCHEMA_TABLE
    return db;
}

} // namespace schema
