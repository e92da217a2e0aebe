#include "schema/fax/FaxDatabase.h"

#include "schema/Table.h"

namespace schema {

namespace {

// What every fax of the server's tables starts with: its number, when it
// was made and sent, by whom.
TableDecl faxTable(const QString& name)
{
    TableDecl t(name);
    t.counter("IdFax");
    t.text("NumFax", 30).zeroLength();
    t.date("DateHeureCreat");
    t.date("DateHeureEnv");
    t.text("Concepteur", 30).zeroLength();
    return t;
}

// Whom a fax goes to and its title, after the table's own fields; then the
// fax's key.
void addAddressee(TableDecl& t)
{
    t.text("IdTiers", 8).zeroLength();
    t.text("NomTiers", 30).zeroLength();
    t.text("TitreFax", 50).zeroLength();
    t.primaryKey("IdFax", "IdFax");
}

// A fax waiting for the fax server, to be sent first or again: the tables
// add their own fields after these.
TableDecl waitingFax(const QString& name)
{
    TableDecl t = faxTable(name);
    t.text("FichierPCX", 50).zeroLength();
    t.text("EnCours", 1).zeroLength();
    addAddressee(t);
    t.index("Date", "-DateHeureEnv");
    return t;
}

// The faxes waiting for the fax server.
TableDecl ListeFax()
{
    TableDecl t = waitingFax(QStringLiteral("ListeFax"));
    t.boolean("Mailing");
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

// Faxes sent or cancelled; the archive reloaded from a file has the same
// layout.
TableDecl sendJournal(const QString& name)
{
    TableDecl t = faxTable(name);
    t.integer("Debit");
    t.text("Resultat", 50).zeroLength();
    t.integer("Page");
    t.integer("Tentative");
    t.integer("Duree");
    addAddressee(t);
    t.index("DateHeureCreat", "DateHeureCreat");
    t.index("DateHeureEnv", "-DateHeureEnv");
    return t;
}

// Faxes whose sending failed, kept to be sent again.
TableDecl Erreur()
{
    TableDecl t = waitingFax(QStringLiteral("Erreur"));
    t.text("Resultat", 50).zeroLength();
    t.integer("Tentative");
    return t;
}

// One row per addressee of a mailing, for its summary.
TableDecl ResultatMailing()
{
    TableDecl t(QStringLiteral("ResultatMailing"));
    t.text("IdTiers", 8).zeroLength();
    t.text("Utilisateur", 20).zeroLength();
    t.text("NomTiers", 30).zeroLength();
    t.text("TitreFax", 50).zeroLength();
    t.text("Resultat", 50).zeroLength();
    t.index("Utilisateur", "Utilisateur");
    return t;
}

} // namespace

DatabaseDecl faxDatabase()
{
    DatabaseDecl db(QStringLiteral("Fax.mdb"));
    db.add(Annuaire());
    db.add(sendJournal(QStringLiteral("Archive")));
    db.add(Erreur());
    db.add(sendJournal(QStringLiteral("Journal")));
    db.add(ListeFax());
    db.add(ResultatMailing());
    return db;
}

} // namespace schema
