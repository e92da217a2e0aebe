#include "schema/fax/FaxDatabase.h"

#include "schema/Table.h"

namespace schema {

namespace {

// The faxes waiting for the fax server.
TableDecl ListeFax()
{
    TableDecl t(QStringLiteral("ListeFax"));
    t.counter("IdFax");
    t.text("NumFax", 30).zeroLength();
    t.date("DateHeureCreat");
    t.date("DateHeureEnv");
    t.text("Concepteur", 30).zeroLength();
    t.text("FichierPCX", 50).zeroLength();
    t.text("EnCours", 1).zeroLength();
    t.text("IdTiers", 8).zeroLength();
    t.text("NomTiers", 30).zeroLength();
    t.text("TitreFax", 50).zeroLength();
    t.boolean("Mailing");
    t.primaryKey("IdFax", "IdFax");
    t.index("Date", "-DateHeureEnv");
    return t;
}

// The fax address book.
TableDecl Annuaire()
{
    TableDecl t(QStringLiteral("Annuaire"));
    t.text("Code", 8).zeroLength();
    t.text("Nom", 30).zeroLength();
    t.text("NumFax", 30).zeroLength();
    t.primaryKey("Code", "Code");
    return t;
}

} // namespace

DatabaseDecl faxDatabase()
{
    DatabaseDecl db(QStringLiteral("Fax.mdb"));
    db.add(Annuaire());
    db.add(ListeFax());
    return db;
}

} // namespace schema
