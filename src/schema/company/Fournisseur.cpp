/*
 * Declares the supplier table by mixing its own columns with the two groups shared between
 * parties. The code must be declared here, since the closing group sets the key on it without
 * adding the column.
 */
#include "schema/company/PartyColumns.h"

namespace schema::company {

// Suppliers and subcontractors, keyed by their code.
TableDecl Fournisseur()
{
    TableDecl t(QStringLiteral("Fournisseur"));
    t.caption(QStringLiteral("Fournisseurs/Sous-traitants"));
    t.text("Code", 8).isRequired().caption(QStringLiteral("Code"));
    t.text("Nom", 30).zeroLength().caption(QStringLiteral("Nom"));
    t.text("Civilite", 15).zeroLength().caption(QStringLiteral("Civilité"));
    t.text("Interloc", 30).zeroLength().caption(QStringLiteral("Interlocuteur"));
    // Called between the contact and the telephone so that the address columns are declared at
    // that place.
    addAddressColumns(t);
    t.text("Tel", 20).zeroLength().caption(QStringLiteral("Téléphone"));
    t.text("Fax", 20).zeroLength().caption(QStringLiteral("Télécopie"));
    t.text("Compte", 9).zeroLength().caption(QStringLiteral("Compte comptable"));
    t.text("ModeReg", 4).zeroLength().caption(QStringLiteral("Mode de règlement"));
    t.real("Solde").caption(QStringLiteral("Montant Encours"));
    // The turnover the supplier list shows.
    t.real("CA").caption(QStringLiteral("Chiffre d'affaires"));
    // Comes last: it adds the closing columns, then the primary key and index on `Code`.
    addClosingColumns(t);
    return t;
}

} // namespace schema::company
