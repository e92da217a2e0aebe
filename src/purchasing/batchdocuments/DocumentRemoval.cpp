/*
 * Removes one document with its dependent rows, or returns the reason why it must stay.
 * DocumentRemovals::remove reserves the code, checks an invoice for refusals, then runs
 * removeDocument, whose transaction covers the payment schedule, the links between invoices, the
 * lines, the stock entries and finally the header. The resulting Removal is translated into a
 * DocumentRemoval for the caller. A successful removal keeps its reservation in held_ until
 * release or the destructor; any other outcome drops it at once.
 */
#include "purchasing/batchdocuments/DocumentRemoval.h"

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

// Parameters keep one text per table, translated and prepared once.
void deleteOf(dao::Database& db, const QString& table, const QString& code)
{
    // Orders have no footer table, so their empty name is passed over here rather than by each
    // caller.
    if (!table.isEmpty())
        db.Execute(QStringLiteral("PARAMETERS [pCode] Text; DELETE FROM ") + table
                       + QStringLiteral(" WHERE Code = [pCode]"),
                   0, {code});
}

// The refusal of an invoice that may not go, or empty; `entete` is the
// invoice table on its code index, and is left anywhere.
QString invoiceRefusal(dao::Recordset& entete, const QString& code)
{
    entete.Seek(QStringLiteral("="), {code});
    if (entete.NoMatch())
        return {};
    if (entete[QStringLiteral("TransCompta")].Value().toBool())
        return QStringLiteral("i#Impossible de supprimer la facture [") + code
               + QStringLiteral("].@@Cette facture a été transférée en comptabilité.");
    const QString suivante = entete[QStringLiteral("facsuiv")].Value().toString();
    if (suivante.isEmpty())
        return {};
    // A link to a following invoice that no longer exists does not block the removal. This seek
    // moves the table off the invoice, so the caller must seek it again before reading its fields.
    entete.Seek(QStringLiteral("="), {suivante});
    if (entete.NoMatch())
        return {};
    return QStringLiteral("i#Impossible de supprimer la facture '") + code
           + QStringLiteral("'.@Cette facture est liée à la facture '") + suivante + QStringLiteral("'.");
}

QString paidRefusal(const QString& code)
{
    return QStringLiteral("i#Impossible de supprimer la facture '") + code
           + QStringLiteral("'.@Une ou plusieurs échéances de cette facture@ont déjà fait l'objet d'un règlement.");
}

QString owedRefusal(const QString& code, bool avoir)
{
    return avoir ? QStringLiteral("i#Impossible de supprimer l'avoir '") + code
                       + QStringLiteral("'.@Cet avoir n'a pas été entièrement utilisé.")
                 : QStringLiteral("i#Impossible de supprimer la facture '") + code
                       + QStringLiteral("'.@Une ou plusieurs échéances de cette facture@restent à régler.");
}

// The customer's amounts lose the invoice, credit notes included (the
// sign is the engine's), unless it is purged; the progress chain closes
// over the gap. `entete` stands on the invoice.
void unlinkInvoice(dao::Database& db, dao::Recordset& entete, const QString& code, Effets effets)
{
    // Reads from the current record, so the values are those of the invoice only while `entete`
    // has not been moved.
    const auto field = [&entete](const char* name) { return entete[name].Value(); };
    if (effets == Effets::Annules)
        MajCumulsTiers(db, QStringLiteral("C"), field("CodeClient").toString(), field("TotalTTC").toDouble(), 0,
                       field("CalculEuro").toBool(), field("Avoir").toBool());
    const QString precedente = field("FacPrec").toString();
    const QString suivante = field("facsuiv").toString();
    const int numero = field("NumOrdre").toInt();
    // The previous invoice becomes the last of its chain. If A is followed by B, A is refused
    // while B exists; once B is removed, A's facsuiv is empty and A may go in turn. The test on
    // facsuiv leaves alone an invoice that already points elsewhere.
    if (!precedente.isEmpty())
        db.Execute(QStringLiteral("PARAMETERS [pPrec] Text, [pCode] Text; UPDATE Facture SET facsuiv = \"\" "
                                  "WHERE Code = [pPrec] AND facsuiv = [pCode]"),
                   0, {precedente, code});
    // The following invoice takes over the order number: if number 3 is removed, its follower
    // becomes 3. It is changed only if it still names this invoice as its predecessor.
    if (!suivante.isEmpty())
        db.Execute(QStringLiteral("PARAMETERS [pNum] Long, [pSuiv] Text, [pCode] Text; UPDATE Facture SET "
                                  "FacPrec = \"\", NumOrdre = [pNum] WHERE Code = [pSuiv] AND FacPrec = [pCode]"),
                   0, {numero, suivante, code});
}

QString reservationRefusal(const GenrePiece& genre, const QString& code, const QString& holder)
{
    const QString piece = genre.commande  ? QStringLiteral("la commande '")
                          : genre.facture ? QStringLiteral("la facture '")
                                          : QStringLiteral("le devis '");
    return QStringLiteral("i#Impossible de supprimer ") + piece + code + QStringLiteral("'.@") + holder;
}

// Holds the document in the task file while it is checked and deleted, and
// after, when kept, until its batch is on disk.
class Reservation {
public:
    // Reserving happens during construction; the text that comes back is empty on success and
    // otherwise becomes the end of the refusal message.
    Reservation(int droit, const QString& code, const QList<int>& conflits)
        : droit_(droit), code_(code), holder_(security::ReserveDocument(droit, code, conflits))
    {
    }
    ~Reservation()
    {
        // Covers every early return. A reservation that was not obtained belongs to someone else
        // and must not be removed here.
        if (held() && !kept_)
            security::SupprimeTravail(droit_, code_);
    }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    bool held() const { return holder_.isEmpty(); }
    const QString& holder() const { return holder_; }
    void keep() { kept_ = true; }

private:
    int droit_;
    QString code_;
    QString holder_;
    bool kept_ = false;
};

// The tables an invoice's removal reads, open for the whole run.
struct InvoiceTables {
    dao::Recordset& entete;
    PaymentRemovals& reglements;
};

enum class Removal { Written, Paid, Owed, Failed };

// The whole document in one transaction: its schedule, lines, footer,
// destinations and stock entries, then its header.
Removal removeDocument(dao::Database& db, const GenrePiece& genre, const QString& code, Effets effets,
                       const std::optional<InvoiceTables>& invoice)
{
    // The commit comes only after every step has succeeded; each return before it leaves the
    // transaction uncommitted.
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return Removal::Failed;
    if (invoice) {
        // Read again under the transaction: the checks ran before it.
        invoice->entete.Seek(QStringLiteral("="), {code});
        if (invoice->entete.NoMatch())
            return Removal::Paid;
        // The payment rule decides before any link, line or header is touched, so a refused
        // invoice keeps them all.
        switch (invoice->reglements.remove(invoice->entete)) {
        case PaymentRemoval::Paid:
            return Removal::Paid;
        case PaymentRemoval::Owed:
            return Removal::Owed;
        case PaymentRemoval::Removed:
            break;
        }
        // Must precede the deletion of the header, since the links, amounts and order number are
        // read from that record.
        unlinkInvoice(db, invoice->entete, code, effets);
    }
    deleteOf(db, genre.lignes, code);
    deleteOf(db, genre.postes, code);
    if (genre.commande) {
        deleteOf(db, QStringLiteral("CmdFouSuiv"), code);
        // A purge leaves the stock as it is. For a deletion, failing to take the entries back
        // abandons the whole removal, because stock and order must change together.
        if (effets == Effets::Annules && !AnnuleEntreesCommande(db, code))
            return Removal::Failed;
    }
    deleteOf(db, genre.table, code);
    // Zero is the success code of commit; anything else is reported as a failure.
    return transaction.commit() == 0 ? Removal::Written : Removal::Failed;
}

DocumentRemoval refused(const QString& texte, const QString& titre)
{
    return {DocumentRemoval::Refuse, texte, titre};
}

} // namespace

QVariantList firstRow(dao::Database& db, const QString& sql)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    QVariantList values;
    // No row gives an empty list, whereas a row of nulls still gives one value per column, so
    // callers can test isEmpty for absence.
    if (!rs->Eof())
        for (int i = 0; i < rs->Fields().Count(); ++i)
            values << rs->Fields(i).Value();
    return values;
}

QString whereCode(const QString& code)
{
    return QStringLiteral(" WHERE Code = ") + sqlText(code);
}

DocumentRemoval RetirePiece(dao::Database& db, const GenrePiece& genre, const QString& code, Effets effets)
{
    // The temporary object lives for this one call, so its destructor lets go of the reservation
    // as soon as the removal has ended.
    return DocumentRemovals(db, genre, effets).remove(code);
}

DocumentRemovals::DocumentRemovals(dao::Database& db, const GenrePiece& genre, Effets effets)
    : db_(db),
      genre_(genre),
      effets_(effets),
      conflits_(genre.commande ? QList<int>{kOrderOption} : headerKind(genre.type).conflicts)
{
    // Opened on the Code index because invoices are looked up by Seek. For the other kinds both
    // pointers stay null, and they are used only on invoice paths.
    if (genre.facture) {
        entete_ = db.OpenTable(genre.table, QStringLiteral("Code"));
        reglements_ = std::make_unique<PaymentRemovals>(
            db, QStringLiteral("C"), effets == Effets::Conserves ? RemovalRule::Purge : RemovalRule::Deletion);
    }
}

DocumentRemovals::~DocumentRemovals()
{
    release();
}

void DocumentRemovals::release()
{
    // Clearing the list afterwards keeps a later call, such as the destructor's, from releasing
    // the same codes twice.
    security::SupprimeTravaux(genre_.droitSuppression, held_);
    held_.clear();
}

DocumentRemoval DocumentRemovals::remove(const QString& code)
{
    // Reserved before any check or write, so a document open elsewhere
    // keeps everything, its schedule included.
    Reservation reservation(genre_.droitSuppression, code, conflits_);
    if (!reservation.held())
        return refused(reservationRefusal(genre_, code, reservation.holder()), QStringLiteral("Réseau"));
    // Left empty for estimates and orders, which tells removeDocument to skip the payment and link
    // steps.
    std::optional<InvoiceTables> invoice;
    if (genre_.facture) {
        invoice.emplace(InvoiceTables{*entete_, *reglements_});
        const QString refus = invoiceRefusal(*entete_, code);
        if (!refus.isEmpty())
            return refused(refus, QStringLiteral("Information"));
    }
    switch (removeDocument(db_, genre_, code, effets_, invoice)) {
    case Removal::Written:
        // The local object would drop the reservation on return, so it is told to keep it and
        // held_ takes over the duty of releasing it.
        reservation.keep();
        held_ << code;
        return {DocumentRemoval::Supprime, {}, {}};
    case Removal::Paid:
        return refused(paidRefusal(code), QStringLiteral("Information"));
    case Removal::Owed:
        // The invoice is sought again because its record may have been left elsewhere; the Avoir
        // flag only picks the wording, credit note or invoice.
        entete_->Seek(QStringLiteral("="), {code});
        return refused(owedRefusal(code, !entete_->NoMatch() && (*entete_)[QStringLiteral("Avoir")].Value().toBool()),
                       QStringLiteral("Information"));
    case Removal::Failed:
        break;
    }
    // A default result has the issue Echec and no texts.
    return {};
}

} // namespace purchasing
