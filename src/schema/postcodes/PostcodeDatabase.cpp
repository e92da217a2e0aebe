/*
 * Declares Cedex.MDB, either with its built-in towns or with rows read from a list that replace
 * them.
 */
#include "schema/postcodes/PostcodeDatabase.h"

#include "schema/postcodes/PostcodeList.h"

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

DatabaseDecl postcodeDatabase(const QString& list, int townSize)
{
    DatabaseDecl db = postcodeDatabase();
    // Relies on Cedex being the first table named in Tables.def.
    TableDecl& cedex = db.tables.first();
    // Ville holds 30 characters: a `townSize` of 25 cuts at 25, one of 40 at 30.
    cedex.rows = postcodes::readPostcodeList(list, qMin(townSize, cedex.field(QStringLiteral("Ville"))->size));
    return db;
}

} // namespace schema
