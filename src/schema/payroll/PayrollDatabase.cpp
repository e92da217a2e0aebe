/*
 * Declares PAYE.mdb from file-local functions, one per table. payrollDossierDatabase() adds the
 * employees and the journal, then one of two rubric catalogues chosen by its flag, so a
 * declaration never holds both.
 */
#include "schema/payroll/PayrollDatabase.h"

#include "schema/Table.h"

namespace schema {

namespace {

// The journal of variable elements: quantities received for an employee,
// a payroll rubric and a span of days, read by the payroll program.
TableDecl Journal()
{
    TableDecl t(QStringLiteral("Journal"));
    // Numbered by the engine, so entries stay distinct even when employee, rubric and dates
    // repeat.
    t.counter("Compteur");
    t.integer("Etat");
    t.longInt("CodeSal");
    t.text("CodeJal", 20).zeroLength();
    t.text("Extension", 10).zeroLength();
    t.date("DateDebut");
    t.date("DateFin");
    t.real("valeur");
    t.text("Libelle", 40).zeroLength();
    t.text("Affectation", 20).zeroLength();
    t.text("Repartition", 1).zeroLength();
    t.text("Remarque", 50).zeroLength();
    t.primaryKey("Compteur", "Compteur");
    t.index("CodeSal", "CodeSal");
    return t;
}

TableDecl Employe()
{
    TableDecl t(QStringLiteral("Employe"));
    t.longInt("Code");
    t.text("Nom", 30).zeroLength();
    t.text("Prenom", 30).zeroLength();
    t.text("AdrBul1", 50).zeroLength();
    t.text("AdrBul2", 50).zeroLength();
    t.text("CpBul", 15).zeroLength();
    t.text("VilleBul", 25).zeroLength();
    t.primaryKey("Code", "IndCod");
    return t;
}

TableDecl RubJournal()
{
    TableDecl t(QStringLiteral("RubJournal"));
    t.text("Code", 20).zeroLength();
    t.text("Libelle", 40).zeroLength();
    t.text("Affectation", 20).zeroLength();
    t.text("Repartition", 20).zeroLength();
    t.index("Code", "Code");
    return t;
}

TableDecl Rubrique()
{
    TableDecl t(QStringLiteral("Rubrique"));
    t.text("Code", 20).zeroLength();
    t.text("Nom", 40).zeroLength();
    t.text("Type", 2).zeroLength();
    t.text("Caisse", 10).zeroLength();
    // index() takes the name first and the fields second, the reverse of primaryKey(): this is
    // index IndCod over field Code.
    t.index("IndCod", "Code");
    return t;
}

} // namespace

DatabaseDecl payrollDossierDatabase(bool olderCatalogue)
{
    DatabaseDecl db(QStringLiteral("PAYE.mdb"));
    db.add(Employe());
    db.add(Journal());
    // The catalogues differ in more than their table name: the label is `Libelle` in RubJournal
    // and `Nom` in Rubrique, so code using it must know which one it has.
    db.add(olderCatalogue ? Rubrique() : RubJournal());
    return db;
}

} // namespace schema
