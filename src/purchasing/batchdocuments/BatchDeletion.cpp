/*
 * Deletes a batch of documents one at a time, after the user has confirmed, and lets the user
 * carry on or stop when one is refused. The criteria must name an explicit choice, and a first
 * matching code must exist before any question is asked. Each code from the walk then goes through
 * the estimate check, where it applies, and through RetirePiece, and the outcome is reduced to an
 * Issue that drives the loop and the counts. MessageBilan turns those counts into the closing
 * text.
 */
#include "purchasing/batchdocuments/BatchDeletion.h"

#include "purchasing/batchdocuments/DocumentRemoval.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace purchasing {

namespace {

// Skipped moves on to the next document and Stop ends the batch. Deleted also serves as the
// go-ahead of checkEstimateLink, before anything has been removed.
enum class Issue { Deleted, Skipped, Stop };

// The document refused: the user continues with the next one or stops.
Issue refuse(const QString& texte, const QString& titre)
{
    // Answer 2 is the second button, "Arrêter"; any other answer moves on to the next document.
    return AfficheMessage(texte, titre, QStringLiteral("+-&Continuer;&Arrêter")) == 2 ? Issue::Stop : Issue::Skipped;
}

// Whether the estimate is deleted although its invoice stays.
Issue checkEstimateLink(dao::Database& db, const QString& code)
{
    const QVariantList devis = firstRow(db, QStringLiteral("SELECT TransFac FROM Devis") + whereCode(code));
    // An estimate that is missing or not flagged TransFac needs no question, so the invoice table
    // is searched only for flagged ones.
    if (devis.isEmpty() || !devis.at(0).toBool())
        return Issue::Deleted;
    const QVariantList facture =
        firstRow(db, QStringLiteral("SELECT Code FROM Facture WHERE DevOrig = ") + sqlText(code));
    if (facture.isEmpty())
        return Issue::Deleted;
    const int choix = AfficheMessage(QStringLiteral("!#Vous ne devriez pas supprimer le devis [") + code
                                         + QStringLiteral("].@Ce devis est lié à la facture [")
                                         + facture.at(0).toString() + QStringLiteral("]."),
                                     QStringLiteral("Attention"), QStringLiteral("&Supprimer;+Sui&vant;-&Arrêter"));
    // Answers follow the order of the buttons: 1 deletes, 2 goes to the next document, 3 stops.
    // Any other value counts as skipped, so nothing is deleted without an explicit 1.
    return choix == 1 ? Issue::Deleted : choix == 3 ? Issue::Stop : Issue::Skipped;
}

Issue deleteDocument(dao::Database& db, const GenrePiece& genre, const QString& code)
{
    // Neither an order nor an invoice means an estimate, the one kind that can be linked to an
    // invoice through DevOrig.
    if (!genre.commande && !genre.facture) {
        const Issue lien = checkEstimateLink(db, code);
        if (lien != Issue::Deleted)
            return lien;
    }
    // The effects are left at their default, Annules, so customer amounts and stock entries are
    // taken back, unlike in a purge.
    const DocumentRemoval retrait = RetirePiece(db, genre, code);
    switch (retrait.issue) {
    case DocumentRemoval::Supprime:
        return Issue::Deleted;
    case DocumentRemoval::Refuse:
        return refuse(retrait.refus, retrait.titre);
    // A failure carries no message to show, and it ends the batch instead of trying the next
    // document.
    case DocumentRemoval::Echec:
        break;
    }
    return Issue::Stop;
}

bool askFirst(const GenrePiece& genre, const BatchCriteria& criteres)
{
    // Each kind gets two questions: estimates and invoices have this warning and then the
    // confirmation, orders have the confirmation and then the stock question below.
    if (!genre.commande) {
        const QString avertissement =
            genre.facture ? QStringLiteral("!#La suppression d'une facture implique la mise à jour@des échéances et "
                                           "autres liens associés.")
                          : QStringLiteral("!#La suppression d'un devis est irréversible.");
        if (AfficheMessage(avertissement, QStringLiteral("Avertissement"), QStringLiteral("&Continuer;+-&Annuler"),
                           genre.facture ? 877 : 875)
            != 1)
            return false;
    }
    QString question = QStringLiteral("?#Confirmez-vous la suppression@");
    if (criteres.pieces.kind == documents::BatchChoice::One)
        question += (genre.commande ? QStringLiteral("de la commande ")
                     : genre.facture ? QStringLiteral("de la facture ")
                                     : QStringLiteral("du devis "))
                    + QStringLiteral("'") + criteres.pieces.code + QStringLiteral("' ?");
    else
        question += genre.commande  ? QStringLiteral("des commandes sélectionnées ?")
                    : genre.facture ? QStringLiteral("des factures sélectionnées ?")
                                    : QStringLiteral("des devis sélectionnés ?");
    if (AfficheMessage(question, QVariant(), QStringLiteral("&Confirmer;+-&Annuler")) != 1)
        return false;
    if (genre.commande
        && AfficheMessage(QStringLiteral("?#Attention : la suppression d'une commande implique@la mise à jour du "
                                         "stock correspondant.@@(Pour ne pas mettre à jour le stock, utiliser le "
                                         "module de purge)"),
                          QStringLiteral("Suppression"), QStringLiteral("&Supprimer;+-&Quitter"))
               != 1)
        return false;
    return true;
}

} // namespace

bool SupprimeDocumentsGroupes(dao::Database& db, const GenrePiece& genre, const BatchCriteria& criteres,
                              DeletionSummary& bilan)
{
    // Cleared first, so that every early return leaves both counts at zero.
    bilan = {};
    // Never the whole table by default.
    if (!choixExplicite(criteres)) {
        AfficheMessage(QStringLiteral("!#La zone '") + genre.zone + QStringLiteral("' doit être renseignée !"));
        return false;
    }
    BatchDocumentWalk parcours(db, genre, criteres);
    // The first code is fetched before the questions, so the user is never asked to confirm a
    // batch that matches nothing.
    QString code = parcours.suivant();
    if (code.isEmpty()) {
        AfficheMessage(QStringLiteral("i#") + genre.aucun + QStringLiteral(" ne correspond aux critères spécifiés."));
        return false;
    }
    if (!askFirst(genre, criteres))
        return false;
    // The code already fetched is handled first. With five invoices and the second refused,
    // continuing gives 4 / 5, while stopping there gives 1 / 2, because the refused document has
    // already been counted as met.
    for (; !code.isEmpty(); code = parcours.suivant()) {
        ++bilan.rencontres;
        const Issue issue = deleteDocument(db, genre, code);
        if (issue == Issue::Deleted)
            ++bilan.supprimes;
        else if (issue == Issue::Stop)
            break;
    }
    return true;
}

QString MessageBilan(const GenrePiece& genre, const DeletionSummary& bilan)
{
    // The plural starts at two deletions, whatever the number met: 1 out of 5 gives "i#1 / 5
    // facture supprimée.", and 0 takes the singular too.
    return QStringLiteral("i#") + QString::number(bilan.supprimes) + QStringLiteral(" / ")
           + QString::number(bilan.rencontres) + (bilan.supprimes > 1 ? genre.pluriel : genre.singulier);
}

} // namespace purchasing
