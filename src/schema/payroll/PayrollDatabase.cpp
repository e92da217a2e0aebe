#include "schema/payroll/PayrollDatabase.h"

#include "schema/Table.h"

namespace schema {

namespace {

// Hours and quantities received for an employee, rubric and month.
TableDecl Journal()
{
    TableDecl t(QStringLiteral("Journal"));
    t.text("Employe", 10).zeroLength();
    t.integer("Annee");
    t.integer("Mois");
    t.text("Rubrique", 20).zeroLength();
    t.real("Valeur");
    t.index("Employe", "Employe");
    return t;
}

TableDecl Employe()
{
    TableDecl t(QStringLiteral("Employe"));
    t.text("Code", 10).zeroLength();
    t.text("Nom", 30).zeroLength();
    t.text("Prenom", 30).zeroLength();
    t.primaryKey("Code", "Code");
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
    t.index("IndCod", "Code");
    return t;
}

} // namespace

DatabaseDecl payrollDossierDatabase(bool olderCatalogue)
{
    DatabaseDecl db(QStringLiteral("PAYE.mdb"));
    db.add(Employe());
    db.add(Journal());
    db.add(olderCatalogue ? Rubrique() : RubJournal());
    return db;
}

} // namespace schema
