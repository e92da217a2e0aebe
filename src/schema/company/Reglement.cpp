/*
 * Declares the table of payments column by column on one local TableDecl and returns it by value.
 * `Numero` is both the required column and the primary key, and as a plain longInt it takes the
 * number a row is given.
 */
#include "schema/Table.h"

namespace schema::company {

// Payments the company kept before the finance program: type "F" against an
// invoice, "A" a credit note.
TableDecl Reglement()
{
    TableDecl t(QStringLiteral("Reglement"));
    t.longInt("Numero").isRequired();
    t.text("TypeRgl", 1).zeroLength();
    t.text("TypeTiers", 1).zeroLength();
    t.text("Piece", 8).zeroLength();
    t.text("Code", 8).zeroLength();
    t.text("Journal", 5).zeroLength();
    t.text("ModeR", 1).zeroLength();
    t.text("Libelle", 50).zeroLength();
    t.date("DateR");
    t.date("DateE");
    t.boolean("CalculEuro");
    t.real("Montant");
    t.real("MontantPointe");
    t.real("MontantEuro");
    t.real("MontantPointeEuro");
    t.real("Ecart");
    t.text("TypeEcart", 1).zeroLength();
    t.longInt("NumRemise");
    t.boolean("Acompte");
    t.boolean("Transfert");
    t.boolean("Impaye");
    t.boolean("Lien");
    t.boolean("Rembourse");
    // The four parts of a French RIB: 5 + 5 + 11 + 2 = 23 characters. They are text because
    // leading zeros count: bank "00123" as a number would come back as 123.
    t.text("CodeBanque", 5).zeroLength();
    t.text("Guichet", 5).zeroLength();
    t.text("RefBancaire", 11).zeroLength();
    t.text("CleRib", 2).zeroLength();
    t.boolean("HSPlace");
    t.boolean("Acp");
    t.text("Domiciliation", 30).zeroLength();
    t.memo("Note").zeroLength();
    t.primaryKey("Numero");
    return t;
}

} // namespace schema::company
