/*
 * Declares the schedule of payments due on documents of several types in one table. A row is found
 * by document type, document number and line, and carries the share, amount and date due along
 * with the columns prefixed `Ech_`.
 */
#include "schema/Table.h"

namespace schema::company {

// Due dates of customer and supplier documents, one row per due date.
TableDecl FinancEcheancier()
{
    TableDecl t(QStringLiteral("FinancEcheancier"));
    t.text("TypeDoc", 2).isRequired();
    t.text("NumeroDoc", 8).isRequired();
    t.text("CodeTiers", 8).zeroLength();
    t.integer("NLigne").isRequired();
    t.real("PourcentageEcheance");
    t.real("MontantEcheance");
    t.text("CodeDevise", 1).zeroLength();
    t.date("DateEcheance");
    t.text("LibelleEcheance", 50).zeroLength();
    t.text("ModeDeReglement", 1).zeroLength();
    t.boolean("EcheanceManuelle");
    t.boolean("FlRG");
    t.integer("NbJour");
    t.text("TypeEffet", 1).zeroLength();
    t.byte("Le");
    t.boolean("MoisEntier");
    t.longInt("Ech_NumeroEcheance");
    t.date("Ech_DateP");
    t.real("Ech_MontantRegle");
    t.longInt("Ech_Lien");
    t.byte("Ech_Relance");
    // `TypeDoc` comes first because two types may use the same number; `NLigne` need only be
    // distinct within one document.
    t.primaryKey("TypeDoc;NumeroDoc;NLigne");
    t.index("EcheanceDocument", "TypeDoc;NumeroDoc;NLigne", true);
    return t;
}

} // namespace schema::company
