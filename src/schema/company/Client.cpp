/*
 * Declares the customer table column by column, with two helpers called at fixed points among the
 * column calls. A typed call such as text() returns a reference to the new field, which the
 * chained isRequired(), zeroLength() and caption() then set.
 */
#include "schema/company/PartyColumns.h"

namespace schema::company {

// Customers, keyed by their code.
TableDecl Client()
{
    TableDecl t(QStringLiteral("Client"));
    t.caption(QStringLiteral("Clients"));
    // Same width as CodeClient in addDocumentHeaderFields(); widening this one alone would allow
    // codes that a document header cannot hold.
    t.text("Code", 8).isRequired().caption(QStringLiteral("Code"));
    t.text("Civilite", 15).zeroLength().caption(QStringLiteral("Civilité"));
    t.text("Nom", 30).zeroLength().caption(QStringLiteral("Nom"));
    t.text("Interloc", 30).zeroLength().caption(QStringLiteral("Interlocuteur"));
    addAddressColumns(t);
    t.text("Pays", 20).zeroLength().caption(QStringLiteral("Pays"));
    t.text("Tel", 20).zeroLength().caption(QStringLiteral("Téléphone"));
    t.text("Fax", 20).zeroLength().caption(QStringLiteral("Télécopie"));
    t.text("Compte", 9).zeroLength().caption(QStringLiteral("Compte comptable"));
    t.text("ModeReg", 4).zeroLength().caption(QStringLiteral("Mode de règlement"));
    t.boolean("CalculEuro").caption(QStringLiteral("Calculs en Euro"));
    // The credit ceiling the document header warns about.
    t.real("PlafondEnCours").caption(QStringLiteral("Plafond encours"));
    t.text("Domiciliation", 30).zeroLength().caption(QStringLiteral("Domiciliation"));
    // The four parts of a French bank account number are text, so leading zeros are kept: 5 + 5 +
    // 11 + 2 = 23 characters.
    t.text("CodeBanque", 5).zeroLength().caption(QStringLiteral("Code banque"));
    t.text("GuiChet", 5).zeroLength().caption(QStringLiteral("Code guichet"));
    t.text("CompteBanque", 11).zeroLength().caption(QStringLiteral("Compte bancaire"));
    t.text("CleRib", 2).zeroLength().caption(QStringLiteral("Clé RIB"));
    t.real("CA").caption(QStringLiteral("C.A. réalisé"));
    t.real("Solde").caption(QStringLiteral("Reste dû T.T.C."));
    addClosingColumns(t);
    return t;
}

} // namespace schema::company
