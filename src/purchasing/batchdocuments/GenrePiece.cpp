/*
 * Holds the fixed description of each kind of document that the batch code handles: tables, field
 * names, message fragments, rights and kind flags. genrePiece picks one by its type code, so the
 * shared routines can build their SQL and messages from it, with little branching on the kind.
 */
#include "purchasing/batchdocuments/GenrePiece.h"

#include "platform/runtime/RuntimeError.h"

namespace purchasing {

const GenrePiece& genrePiece(const QString& type)
{
    // Values are matched to the struct's fields by position, so a field added or moved there must
    // be moved in all three lists. Being static, the objects outlive every caller, which lets the
    // walk and the print class keep a reference.
    static const GenrePiece devis{QStringLiteral("DEVCLI"), QStringLiteral("Devis"), QStringLiteral("DevisLigne"),
                                  QStringLiteral("DevisPoste"), QStringLiteral("Client"), QStringLiteral("Date"),
                                  QStringLiteral("CodeClient"), QStringLiteral("DEVIS"), QStringLiteral("devis"),
                                  QStringLiteral("Devis"), QStringLiteral("Aucun devis"),
                                  QStringLiteral(" devis supprimé."), QStringLiteral(" devis supprimés."), 51, 50,
                                  false, false};
    static const GenrePiece factures{QStringLiteral("FACCLI"), QStringLiteral("Facture"),
                                     QStringLiteral("FactureLigne"), QStringLiteral("FacturePoste"),
                                     QStringLiteral("Client"), QStringLiteral("Date"), QStringLiteral("CodeClient"),
                                     QStringLiteral("FACTURE"), QStringLiteral("factures"), QStringLiteral("Facture"),
                                     QStringLiteral("Aucune facture"), QStringLiteral(" facture supprimée."),
                                     QStringLiteral(" factures supprimées."), 58, 57, false, true};
    // The empty fourth value means no footer table. The two numbers are the print right, 62, then
    // the deletion right, 61.
    static const GenrePiece commandes{QStringLiteral("CMDFOU"), QStringLiteral("CmdFou"),
                                      QStringLiteral("CmdFouLigne"), QString(), QStringLiteral("Fournisseur"),
                                      QStringLiteral("DateCmd"), QStringLiteral("CodeFou"), QStringLiteral("CDEFOUR"),
                                      QStringLiteral("commandes"), QStringLiteral("Commande"),
                                      QStringLiteral("Aucune commande"), QStringLiteral(" commande supprimée."),
                                      QStringLiteral(" commandes supprimées."), 62, 61, true, false};
    // The comparison is exact and case-sensitive: "devcli" is not recognised and ends in the error
    // below.
    if (type == devis.type)
        return devis;
    if (type == factures.type)
        return factures;
    if (type == commandes.type)
        return commandes;
    throw runtime::RuntimeError(5, QStringLiteral("Type de pièce inconnu : ") + type);
}

} // namespace purchasing
