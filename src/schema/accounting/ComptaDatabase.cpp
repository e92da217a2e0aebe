/*
 * Builds the declaration of one numbered accounting database in memory. Each local function
 * returns a finished table by value, and comptaDatabase() adds the five to a DatabaseDecl named
 * after the number. PlanCp and Tiers are both keyed by a nine-character Compte, but no relation is
 * declared between them.
 */
#include "schema/accounting/ComptaDatabase.h"

#include "schema/Table.h"

namespace schema {

namespace {

TableDecl Journaux()
{
    TableDecl t(QStringLiteral("Journaux"));
    t.text("Code", 2).zeroLength();
    t.text("Nom", 30).zeroLength();
    t.text("Type", 1).zeroLength();
    t.integer("DernMoisClot");
    t.primaryKey("Code");
    return t;
}

TableDecl PlanCp()
{
    TableDecl t(QStringLiteral("PlanCp"));
    t.text("Compte", 9).zeroLength();
    t.text("Nom", 30).zeroLength();
    t.real("txtva");
    // Six one-character columns that differ only in name, so a change here reaches them all.
    for (const char* flag : {"FlAna", "FlEch", "FlEnc", "FlLet", "FlCum", "FlCen"})
        t.text(QString::fromLatin1(flag), 1).zeroLength();
    t.date("DateCreat");
    t.primaryKey("Compte");
    return t;
}

TableDecl Tiers()
{
    TableDecl t(QStringLiteral("Tiers"));
    t.text("Compte", 9).zeroLength();
    t.text("Civilite", 10).zeroLength();
    t.text("Adresse", 30).zeroLength();
    t.text("Suite", 30).zeroLength();
    t.text("CodePostal", 10).zeroLength();
    t.text("Ville", 30).zeroLength();
    t.text("Pays", 30).zeroLength();
    t.text("Telephone", 20).zeroLength();
    t.text("Fax", 20).zeroLength();
    t.text("InterLocuteur", 30).zeroLength();
    t.primaryKey("Compte");
    return t;
}

TableDecl Posteana()
{
    TableDecl t(QStringLiteral("Posteana"));
    t.text("Code", 2).zeroLength();
    t.text("Nom", 30).zeroLength();
    t.primaryKey("Code");
    return t;
}

TableDecl Defste()
{
    TableDecl t(QStringLiteral("Defste"));
    t.text("Nom", 30).zeroLength();
    t.integer("NbreDec");
    // Nom is not required, so this row can leave it out and still pass checkRows().
    t.row({{QStringLiteral("NbreDec"), 2}});
    return t;
}

} // namespace

DatabaseDecl comptaDatabase(const QString& numero)
{
    // "01" gives COMPTA01.Mdb; numero goes in as passed, with no padding.
    DatabaseDecl db(QStringLiteral("COMPTA") + numero + QStringLiteral(".Mdb"));
    db.add(Journaux());
    db.add(PlanCp());
    db.add(Tiers());
    db.add(Posteana());
    db.add(Defste());
    return db;
}

} // namespace schema
