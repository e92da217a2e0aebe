/*
 * Deletes a batch of estimates, invoices or orders chosen by criteria, talking to the user along
 * the way. SupprimeDocumentsGroupes refuses an unspecified choice, makes sure at least one
 * document matches, asks for confirmation, then passes the codes from ParcoursPieces one by one to
 * deleteDocument. Each document has its own reservation and transaction, so those already deleted
 * stay deleted when a later one is refused or stops the batch. The Issue returned for each drives
 * both the loop and the counts that MessageBilan turns into text.
 */
#include "purchasing/batchdocuments/SuppressionGroupee.h"

#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/HeaderKinds.h"
#include "documents/engine/MajCumulsTiers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "purchasing/orders/AnnuleEntreesCommande.h"
#include "security/rights/Works.h"

#include <optional>

namespace purchasing {

namespace {

constexpr int kOrderOption = 60;

// Deleted also serves as the go-ahead of checkEstimateLink, before anything is removed. Stop ends
// the whole batch, whether the user asked for it or a removal failed.
enum class Issue { Deleted, Skipped, Stop };

// The document refused: the user continues with the next one or stops.
Issue refuse(const QString& texte, const QString& titre)
{
    // The answer is the button's rank counted from 1, so 2 is Arrêter; other answers pass on to
    // the next document.
    return AfficheMessage(texte, titre, QStringLiteral("+-&Continuer;&Arrêter")) == 2 ? Issue::Stop : Issue::Skipped;
}

QVariantList row(dao::Database& db, const QString& sql)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    QVariantList values;
    // No row leaves the list empty, which the callers test before reading values by position.
    if (!rs->Eof())
        for (int i = 0; i < rs->Fields().Count(); ++i)
            values << rs->Fields(i).Value();
    return values;
}

QString where(const QString& code)
{
    return QStringLiteral(" WHERE Code = ") + sqlText(code);
}

void deleteRows(dao::Database& db, const QString& table, const QString& code)
{
    // A kind without lines or footer table carries an empty name here and has nothing to delete.
    if (!table.isEmpty())
        db.Execute(QStringLiteral("DELETE FROM ") + table + where(code));
}

// Holds the document in the task file while it is checked and deleted.
class Reservation {
public:
    Reservation(int droit, const QString& code, const QList<int>& conflits) : droit_(droit), code_(code)
    {
        // Empty text means the document is now held; otherwise the text is shown to the user as
        // the reason.
        holder_ = security::ReserveDocument(droit, code, conflits);
    }
    ~Reservation()
    {
        // Released only if it was obtained, so a refusal does not remove the entry that caused it.
        if (held())
            security::SupprimeTravail(droit_, code_);
    }
    bool held() const { return holder_.isEmpty(); }
    const QString& holder() const { return holder_; }

private:
    int droit_;
    QString code_;
    QString holder_;
};

// Whether the estimate is deleted although its invoice stays.
Issue checkEstimateLink(dao::Database& db, const QString& code)
{
    const QVariantList devis = row(db, QStringLiteral("SELECT TransFac FROM Devis") + where(code));
    // The question is needed only when the estimate is marked as transferred and an invoice naming
    // it in DevOrig is still there. A missing or unmarked estimate goes ahead without a dialog.
    if (devis.isEmpty() || !devis.at(0).toBool())
        return Issue::Deleted;
    const QVariantList facture =
        row(db, QStringLiteral("SELECT Code FROM Facture WHERE DevOrig = ") + sqlText(code));
    if (facture.isEmpty())
        return Issue::Deleted;
    const int choix = AfficheMessage(QStringLiteral("!#Vous ne devriez pas supprimer le devis [") + code
                                         + QStringLiteral("].@Ce devis est lié à la facture [")
                                         + facture.at(0).toString() + QStringLiteral("]."),
                                     QStringLiteral("Attention"), QStringLiteral("&Supprimer;+Sui&vant;-&Arrêter"));
    // Answers 1, 2 and 3 follow the button order: delete, next, stop. An answer outside 1 and 3
    // skips the document, so the estimate is kept unless deletion was chosen.
    return choix == 1 ? Issue::Deleted : choix == 3 ? Issue::Stop : Issue::Skipped;
}

// The refusal of an invoice that may not go, or empty.
QString invoiceRefusal(dao::Database& db, const QString& code)
{
    const QVariantList f = row(db, QStringLiteral("SELECT TransCompta, facsuiv FROM Facture") + where(code));
    if (f.isEmpty())
        return {};
    // Tested before the link, so an invoice that is both transferred and followed by another gets
    // the accounting message.
    if (f.at(0).toBool())
        return QStringLiteral("i#Impossible de supprimer la facture [") + code
               + QStringLiteral("].@@Cette facture a été transférée en comptabilité.");
    const QString suivante = f.at(1).toString();
    // The following invoice must really exist to block the deletion; a code left in facsuiv with
    // no matching row does not count.
    if (!suivante.isEmpty() && !row(db, QStringLiteral("SELECT Code FROM Facture") + where(suivante)).isEmpty())
        return QStringLiteral("i#Impossible de supprimer la facture '") + code
               + QStringLiteral("'.@Cette facture est liée à la facture '") + suivante + QStringLiteral("'.");
    return {};
}

QString paidRefusal(const QString& code)
{
    return QStringLiteral("i#Impossible de supprimer la facture '") + code
           + QStringLiteral("'.@Une ou plusieurs échéances de cette facture@ont déjà fait l'objet d'un règlement.");
}

// The customer's amounts lose the invoice, credit notes included (the
// sign is the engine's), and the progress chain closes over the gap.
void unlinkInvoice(dao::Database& db, const QString& code)
{
    // Read while the invoice row is still there, since removeDocument deletes the header last. The
    // indexes below follow this column order: 4 is FacPrec, 5 facsuiv, 6 NumOrdre.
    const QVariantList f = row(db, QStringLiteral("SELECT CodeClient, TotalTTC, CalculEuro, Avoir, FacPrec, "
                                                  "facsuiv, NumOrdre FROM Facture")
                                       + where(code));
    if (f.isEmpty())
        return;
    // Runs inside the transaction of removeDocument, so the customer's amounts and the invoice
    // itself change together.
    MajCumulsTiers(db, QStringLiteral("C"), f.at(0).toString(), f.at(1).toDouble(), 0, f.at(2).toBool(),
                   f.at(3).toBool());
    const QString precedente = f.at(4).toString();
    const QString suivante = f.at(5).toString();
    // Cleared only if the previous invoice still names this one as its next, so a link since moved
    // elsewhere is preserved.
    if (!precedente.isEmpty())
        db.Execute(QStringLiteral("UPDATE Facture SET facsuiv = \"\"") + where(precedente)
                   + QStringLiteral(" AND facsuiv = ") + sqlText(code));
    // The next invoice becomes the first of what remains after it and inherits this rank: with
    // ranks 1, 2 and 3, removing 2 gives the third invoice rank 2.
    if (!suivante.isEmpty())
        db.Execute(QStringLiteral("UPDATE Facture SET FacPrec = \"\", NumOrdre = ")
                   + QString::number(f.at(6).toInt()) + where(suivante) + QStringLiteral(" AND FacPrec = ")
                   + sqlText(code));
}

QString reservationRefusal(const GenrePiece& genre, const QString& code, const QString& holder)
{
    // Orders are tested first, then invoices; a kind with neither flag is an estimate, as in
    // deleteDocument.
    const QString piece = genre.commande  ? QStringLiteral("la commande '")
                          : genre.facture ? QStringLiteral("la facture '")
                                          : QStringLiteral("le devis '");
    return QStringLiteral("i#Impossible de supprimer ") + piece + code + QStringLiteral("'.@") + holder;
}

// Paid leads to a question to the user, Failed stops the batch at once.
enum class Removal { Written, Paid, Failed };

// The whole document in one transaction: its schedule, lines, footer,
// destinations and stock entries, then its header.
Removal removeDocument(dao::Database& db, const GenrePiece& genre, const QString& code)
{
    tables::LockedTransaction transaction(db);
    // Without a transaction nothing is written, and the batch stops.
    if (!transaction.started())
        return Removal::Failed;
    if (genre.facture) {
        // The settlement check decides whether the rest may happen, so it precedes the other
        // writes. A paid invoice leaves without a commit.
        if (!SupprimeReglementsFacture(db, QStringLiteral("C"), code))
            return Removal::Paid;
        unlinkInvoice(db, code);
    }
    deleteRows(db, genre.lignes, code);
    deleteRows(db, genre.postes, code);
    if (genre.commande) {
        deleteRows(db, QStringLiteral("CmdFouSuiv"), code);
        AnnuleEntreesCommande(db, code);
    }
    // The header goes after everything attached to it; unlinkInvoice in particular needs the
    // invoice row to read its customer, total and links.
    deleteRows(db, genre.table, code);
    // A commit result of 0 is success; another value is reported as a failure.
    return transaction.commit() == 0 ? Removal::Written : Removal::Failed;
}

Issue deleteDocument(dao::Database& db, const GenrePiece& genre, const QString& code)
{
    // The estimate's question comes before the reservation, so the document is not held while the
    // user thinks about it.
    if (!genre.commande && !genre.facture) {
        const Issue lien = checkEstimateLink(db, code);
        if (lien != Issue::Deleted)
            return lien;
    }
    // Reserved before any check or write, so a document open elsewhere
    // keeps everything, its schedule included.
    const QList<int> conflits = genre.commande ? QList<int>{kOrderOption} : headerKind(genre.type).conflicts;
    // Optional so that it can be released before a message is shown; on the other paths it ends
    // with the function.
    std::optional<Reservation> reservation(std::in_place, genre.droitSuppression, code, conflits);
    if (!reservation->held())
        return refuse(reservationRefusal(genre, code, reservation->holder()), QStringLiteral("Réseau"));
    if (genre.facture) {
        const QString refus = invoiceRefusal(db, code);
        if (!refus.isEmpty()) {
            // The refusal dialog waits for an answer. Releasing first keeps the invoice from being
            // blocked for other users meanwhile.
            reservation.reset();
            return refuse(refus, QStringLiteral("Information"));
        }
    }
    switch (removeDocument(db, genre, code)) {
    case Removal::Written:
        return Issue::Deleted;
    case Removal::Paid:
        // Same early release as above; the transaction object is already gone, since
        // removeDocument has returned.
        reservation.reset();
        return refuse(paidRefusal(code), QStringLiteral("Information"));
    case Removal::Failed:
        break;
    }
    // A failed removal ends the batch instead of trying the next document.
    return Issue::Stop;
}

bool askFirst(const GenrePiece& genre, const CriteresLot& criteres)
{
    // Estimates and invoices start with a warning; orders get theirs last, after the general
    // confirmation.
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
    // A single choice is named by its code so the user can check it; otherwise the question speaks
    // of the selected documents.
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
    // An order needs a second agreement because removeDocument also cancels its stock entries; the
    // text points to the purge for leaving stock alone.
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

bool SupprimeDocumentsGroupes(dao::Database& db, const GenrePiece& genre, const CriteresLot& criteres,
                              BilanSuppression& bilan)
{
    // Cleared first, so the early returns leave the caller with zero counts rather than those of
    // an earlier run.
    bilan = {};
    // Never the whole table by default.
    if (!choixExplicite(criteres)) {
        AfficheMessage(QStringLiteral("!#La zone '") + genre.zone + QStringLiteral("' doit être renseignée !"));
        return false;
    }
    ParcoursPieces parcours(db, genre, criteres);
    // The first code is fetched before the confirmation, so the user is not asked to confirm an
    // empty batch. The loop below then starts with this same code, not with a second fetch.
    QString code = parcours.suivant();
    if (code.isEmpty()) {
        AfficheMessage(QStringLiteral("i#") + genre.aucun + QStringLiteral(" ne correspond aux critères spécifiés."));
        return false;
    }
    if (!askFirst(genre, criteres))
        return false;
    for (; !code.isEmpty(); code = parcours.suivant()) {
        // Counted before the outcome is known, so skipped and stopping documents are included. If
        // the third is skipped and the fourth stops the batch, the counts are 4 met and 2 deleted.
        ++bilan.rencontres;
        const Issue issue = deleteDocument(db, genre, code);
        if (issue == Issue::Deleted)
            ++bilan.supprimes;
        else if (issue == Issue::Stop)
            break;
    }
    // True means the batch was started, even if it was stopped or deleted nothing; false means it
    // ended before the first document.
    return true;
}

QString MessageBilan(const GenrePiece& genre, const BilanSuppression& bilan)
{
    // The noun follows the deleted count, not the number met: 1 of 4 takes the singular wording,
    // as does 0, while 2 of 4 takes the plural.
    return QStringLiteral("i#") + QString::number(bilan.supprimes) + QStringLiteral(" / ")
           + QString::number(bilan.rencontres) + (bilan.supprimes > 1 ? genre.pluriel : genre.singulier);
}

} // namespace purchasing
