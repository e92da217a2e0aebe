/*
 * Takes one estimate, invoice or order out of the database and reports the outcome without showing
 * a message itself. RetirePiece reserves the code through a Reservation, lets invoiceRefusal stop
 * an invoice that must stay, then hands over to removeDocument, which does the writes under a
 * LockedTransaction. The Removal it returns becomes the RetraitPiece given to the caller. The
 * reservation outlives the transaction, so the document stays held until the commit is done.
 * Effets decides whether customer amounts and stock entries are reversed as well.
 */
#include "purchasing/batchdocuments/RetraitPiece.h"

#include "core/format/SqlText.h"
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

void deleteOf(dao::Database& db, const QString& table, const QString& code)
{
    // An empty table name means the kind of document has no such part; without this test the
    // statement would have no table to delete from.
    if (!table.isEmpty())
        db.Execute(QStringLiteral("DELETE FROM ") + table + whereCode(code));
}

// Holds the document in the task file while it is checked and deleted.
class Reservation {
public:
    Reservation(int droit, const QString& code, const QList<int>& conflits) : droit_(droit), code_(code)
    {
        // An empty answer means the reservation was obtained; other text explains who or what
        // prevents it and ends up in the refusal message.
        holder_ = security::ReserveDocument(droit, code, conflits);
    }
    ~Reservation()
    {
        // A refused reservation releases nothing, so the entry that caused the refusal stays in
        // place.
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

// The refusal of an invoice that may not go, or empty.
QString invoiceRefusal(dao::Database& db, const QString& code)
{
    const QVariantList f = firstRow(db, QStringLiteral("SELECT TransCompta, facsuiv FROM Facture") + whereCode(code));
    // A missing invoice is not a refusal: removal goes on and its deletes simply match no invoice
    // row.
    if (f.isEmpty())
        return {};
    if (f.at(0).toBool())
        return QStringLiteral("i#Impossible de supprimer la facture [") + code
               + QStringLiteral("].@@Cette facture a été transférée en comptabilité.");
    const QString suivante = f.at(1).toString();
    // A link blocks only while its target exists. If facsuiv holds F12 but no invoice F12 is
    // found, the invoice may go.
    if (!suivante.isEmpty() && !firstRow(db, QStringLiteral("SELECT Code FROM Facture") + whereCode(suivante)).isEmpty())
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
// sign is the engine's), unless it is purged; the progress chain closes
// over the gap.
void unlinkInvoice(dao::Database& db, const QString& code, Effets effets)
{
    // The values are read by position below, so the column order matters, and the row must still
    // exist: the header is deleted after this call.
    const QVariantList f = firstRow(db, QStringLiteral("SELECT CodeClient, TotalTTC, CalculEuro, Avoir, FacPrec, "
                                                       "facsuiv, NumOrdre FROM Facture")
                                            + whereCode(code));
    if (f.isEmpty())
        return;
    if (effets == Effets::Annules)
        MajCumulsTiers(db, QStringLiteral("C"), f.at(0).toString(), f.at(1).toDouble(), 0, f.at(2).toBool(),
                       f.at(3).toBool());
    const QString precedente = f.at(4).toString();
    const QString suivante = f.at(5).toString();
    // The second condition leaves the neighbour alone unless it still points back to this invoice.
    if (!precedente.isEmpty())
        db.Execute(QStringLiteral("UPDATE Facture SET facsuiv = \"\"") + whereCode(precedente)
                   + QStringLiteral(" AND facsuiv = ") + sqlText(code));
    // The next invoice loses its predecessor and takes over this one's rank: when number 2 goes,
    // number 3 becomes 2.
    if (!suivante.isEmpty())
        db.Execute(QStringLiteral("UPDATE Facture SET FacPrec = \"\", NumOrdre = ")
                   + QString::number(f.at(6).toInt()) + whereCode(suivante) + QStringLiteral(" AND FacPrec = ")
                   + sqlText(code));
}

QString reservationRefusal(const GenrePiece& genre, const QString& code, const QString& holder)
{
    const QString piece = genre.commande  ? QStringLiteral("la commande '")
                          : genre.facture ? QStringLiteral("la facture '")
                                          : QStringLiteral("le devis '");
    return QStringLiteral("i#Impossible de supprimer ") + piece + code + QStringLiteral("'.@") + holder;
}

// Paid is kept apart from Failed because it turns into a refusal with a message, while Failed
// yields Echec without text.
enum class Removal { Written, Paid, Failed };

// The whole document in one transaction: its schedule, lines, footer,
// destinations and stock entries, then its header.
Removal removeDocument(dao::Database& db, const GenrePiece& genre, const QString& code, Effets effets)
{
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return Removal::Failed;
    if (genre.facture) {
        // The schedule comes first because it can refuse; leaving here skips the commit and comes
        // before the customer's amounts are touched.
        if (!SupprimeReglementsFacture(db, QStringLiteral("C"), code))
            return Removal::Paid;
        unlinkInvoice(db, code, effets);
    }
    deleteOf(db, genre.lignes, code);
    deleteOf(db, genre.postes, code);
    if (genre.commande) {
        deleteOf(db, QStringLiteral("CmdFouSuiv"), code);
        // With Conserves the call is not made at all, so stock stays as it is; with Annules a
        // false answer leaves before the commit.
        if (effets == Effets::Annules && !AnnuleEntreesCommande(db, code))
            return Removal::Failed;
    }
    deleteOf(db, genre.table, code);
    return transaction.commit() == 0 ? Removal::Written : Removal::Failed;
}

RetraitPiece refused(const QString& texte, const QString& titre)
{
    return {RetraitPiece::Refuse, texte, titre};
}

} // namespace

QVariantList firstRow(dao::Database& db, const QString& sql)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    QVariantList values;
    // A row found gives one value per selected column, so an empty list can be read as no row.
    if (!rs->Eof())
        for (int i = 0; i < rs->Fields().Count(); ++i)
            values << rs->Fields(i).Value();
    return values;
}

QString whereCode(const QString& code)
{
    return QStringLiteral(" WHERE Code = ") + sqlText(code);
}

RetraitPiece RetirePiece(dao::Database& db, const GenrePiece& genre, const QString& code, Effets effets)
{
    // Reserved before any check or write, so a document open elsewhere
    // keeps everything, its schedule included.
    const QList<int> conflits = genre.commande ? QList<int>{kOrderOption} : headerKind(genre.type).conflicts;
    // Lives until the function returns, whichever way it does, so the checks and the transaction
    // both run while the document is held.
    std::optional<Reservation> reservation(std::in_place, genre.droitSuppression, code, conflits);
    if (!reservation->held())
        return refused(reservationRefusal(genre, code, reservation->holder()), QStringLiteral("Réseau"));
    if (genre.facture) {
        const QString refus = invoiceRefusal(db, code);
        if (!refus.isEmpty())
            return refused(refus, QStringLiteral("Information"));
    }
    switch (removeDocument(db, genre, code, effets)) {
    case Removal::Written:
        return {RetraitPiece::Supprime, {}, {}};
    case Removal::Paid:
        return refused(paidRefusal(code), QStringLiteral("Information"));
    case Removal::Failed:
        break;
    }
    // A failed removal returns the default result: Echec, with empty text and title.
    return {};
}

} // namespace purchasing
