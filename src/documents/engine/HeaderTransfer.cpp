/*
 * Turns an estimate or an earlier invoice into a new invoice. InitTransfert reserves the source
 * and copies its header into the entry, but writes no document; the transfer waits in
 * transfertType_ and transfertId_ until the user validates. saveRecord then calls saveTransfer,
 * which writes the invoice and the changes to its source in one transaction. The source and the
 * new code are reserved separately: dropTransfer gives back the first, release() the second. If
 * the source has been deleted in between, the header goes back to a direct invoice.
 */
#include "documents/engine/DocumentHeader.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/settings/Parametres.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/Tables.h"
#include "documents/engine/HeaderColumns.h"
#include "documents/engine/HeaderVat.h"
#include "documents/engine/InvoiceTransfer.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "security/rights/Works.h"

namespace {

const QString kTransfert = QStringLiteral("Transfert");

// The status line and the pointer while a transfer is prepared or written.
struct Busy {
    explicit Busy(const QString& status)
    {
        windowhooks::busyPointer(true);
        AfficheEtat(status);
    }
    ~Busy()
    {
        AfficheEtat(QString());
        windowhooks::busyPointer(false);
    }
};

QString missingSource(bool devis, const QString& code)
{
    return QStringLiteral("!#Transfert impossible !@")
           + (devis ? QStringLiteral("Le devis '") + code + QStringLiteral("' a été supprimé.")
                    : QStringLiteral("La facture '") + code + QStringLiteral("' a été supprimée."));
}

// Whether the estimate's or invoice's header letter comes along: anything
// but "NON", an empty setting being written as yes first.
bool letterTransferred()
{
    const QString section = QStringLiteral("Transfert en Facture");
    const QString key = QStringLiteral("Transfert de la lettre d'entête");
    QString value = LitParametreDossier(section, key);
    if (value.isEmpty()) {
        value = QStringLiteral("Oui");
        EcritParametreDossier(section, key, value);
    }
    // Case and outer spaces do not matter, so " Non " also means no, and any other text means yes.
    return value.trimmed().toUpper() != QLatin1String("NON");
}

} // namespace

void DocumentHeader::InitTransfert(const QString& typeTrans, const QVariant& id)
{
    // Frees the source of an earlier transfer before another one is chosen, so that two sources
    // are never held together.
    dropTransfer();
    transAcompte_ = 0;
    const QString code = id.toString().trimmed();
    if (typeTrans.isEmpty() || typeTrans == QLatin1String("F") || code.isEmpty()) {
        // A direct invoice: nothing to carry over.
        loading_ = true;
        entry_.etat = QStringLiteral("F");
        entry_.date = QDate::currentDate();
        loading_ = false;
        return;
    }
    Busy busy(QStringLiteral("Initialisation du transfert en cours ..."));
    try {
        prepareTransfer(typeTrans, code);
    } catch (const runtime::RuntimeError&) {
        // The error may have come in the middle of copySource, with the flag still set.
        // dropTransfer then frees the source if it was already reserved.
        loading_ = false;
        dropTransfer();
        reportError(" (IT)");
    }
}

// Returns false after a message when the source no longer exists or is held elsewhere. In both
// cases the entry has not been touched yet.
bool DocumentHeader::prepareTransfer(const QString& typeTrans, const QString& code)
{
    // Every type but "DEVCLI" is handled as an interim invoice that follows an earlier one.
    const bool devis = typeTrans == QLatin1String("DEVCLI");
    const HeaderKind source = headerKind(devis ? QStringLiteral("DEVCLI") : QStringLiteral("FACCLI"));
    auto rs = openDocumentHeader(*companyDatabase(), source.table, code);
    if (!rs) {
        AfficheMessage(missingSource(devis, code), kTransfert);
        return false;
    }
    const QString holder = security::ReserveDocument(source.task, code, source.conflicts);
    if (!holder.isEmpty()) {
        AfficheMessage(QStringLiteral("i#") + holder, kTransfert);
        return false;
    }
    // Noted before the copy starts, so that dropTransfer can give the source back if reading it
    // fails.
    sourceReservedCode_ = code;
    sourceReservedTask_ = source.task;
    transfertType_ = devis ? QStringLiteral("DEVCLI") : QStringLiteral("FACCLI");
    transfertId_ = code;

    caption_ = devis ? QStringLiteral("Facture [Transfert de devis]") : QStringLiteral("Facture [Situation intermédiaire]");
    supplementTitle_ = QStringLiteral("Supplément ") + caption_;
    loading_ = true;
    copySource(*rs, devis);
    loading_ = false;
    // Makes saveRecord treat the entry as a new document, although its texts come from a stored
    // one.
    exists_ = false;
    fieldsEnabled_ = true;
    typeEnabled_ = false;
    historyVisible_ = true;
    precSuivEnabled_ = false;
    return true;
}

// Fills a fresh entry from the source's current record. The rank follows the source: an estimate
// gives 1, an invoice of rank 0 gives 2 and one of rank 3 gives 4. Date and state are not copied,
// as the result is an invoice of today.
void DocumentHeader::copySource(dao::Recordset& rs, bool devis)
{
    // The entry is replaced as a whole below, so the code already chosen for the new invoice is
    // carried across.
    const QString code = entry_.code;
    HeaderEntry e;
    e.code = code;
    e.etat = QStringLiteral("F");
    e.date = QDate::currentDate();
    readHeaderTexts(rs, e);
    const QVariant debut = readColumn(rs, QStringLiteral("DateTrav"));
    e.dateTrav = debut.isNull() ? QDate() : debut.toDate();
    const bool euro = readColumn(rs, QStringLiteral("CalculEuro"), false).toBool();
    e.calculEuro = euro ? QStringLiteral("O") : QStringLiteral("N");
    // A franc document may become a euro invoice, not the other way.
    calculEuroEnabled_ = !euro;
    if (devis) {
        e.numOrdre = 1;
        e.devOrig = readColumn(rs, QStringLiteral("Code"), QString()).toString();
    } else {
        // An invoice of no rank becomes the first of the chain (the save
        // numbers it 1): the next one is the second.
        e.numOrdre = qMax(1, readColumn(rs, QStringLiteral("NumOrdre"), 0).toInt()) + 1;
        // The estimate at the start is passed on from invoice to invoice, while FacPrec names only
        // the direct predecessor.
        e.devOrig = readColumn(rs, QStringLiteral("DevOrig"), QString()).toString();
        e.facPrec = readColumn(rs, QStringLiteral("Code"), QString()).toString();
    }
    entry_ = e;
    // Taken from the source document, not from the customer's record as a normal load does, so a
    // mode agreed for this work is kept.
    modeRegClient_ = readColumn(rs, QStringLiteral("ModReg"), QString()).toString();
    lettre_ = letterTransferred() ? readColumn(rs, QStringLiteral("LettreEntete"), QString()).toString() : QString();
    note_ = readColumn(rs, QStringLiteral("note"), QString()).toString();
    // writeRecord compares this list with the company's to decide whether the new invoice keeps
    // the rates of its source.
    listeTva_ = documentVatList(rs);
    listeTvaElement_ = readColumn(rs, QStringLiteral("CodeTvaElement"), QString()).toString();
}

// The code is passed by value because a proposed one is replaced inside the transaction by the
// code really claimed. False leaves nothing committed, and the pending transfer is dropped only
// after success or when the source is gone.
bool DocumentHeader::saveTransfer(QString code, bool proposed)
{
    const bool devis = transfertType_ == QLatin1String("DEVCLI");
    const QString source = transfertId_.toString();
    TransferredInvoice facture{.code = code,
                                     .codeClient = entry_.codeClient,
                                     .nom = entry_.nom,
                                     .date = entry_.date,
                                     .calculEuro = entry_.calculEuro == QLatin1String("O"),
                                     .numOrdre = entry_.numOrdre,
                                     .devOrig = entry_.devOrig,
                                     .facPrec = entry_.facPrec};
    Busy busy(QStringLiteral("Transfert en cours ..."));
    double acompte = 0;
    bool written = false;
    try {
        auto db = companyDatabase();
        // The source marked, the balances moved, the rows copied and the
        // header written go together or not at all. Another workstation's
        // write at that moment is waited for, as every shared write is.
        tables::LockedTransaction transaction(*db);
        // saveRecord has already reserved a typed code, so it is given back before leaving. With a
        // proposed code nothing is held yet.
        if (!transaction.started()) {
            release();
            return false;
        }
        if (proposed) {
            code = claimNextCode();
            if (code.isEmpty())
                return false;
            // The description was built with the proposed code, so it has to follow the claimed
            // one before the rows are written.
            facture.code = code;
        }
        entry_.code = code;
        if (devis) {
            // An empty result means that the source was not found. A result of 0 is a success with
            // no deposit to carry over, which is why written is kept apart from the amount.
            const std::optional<double> report = transfereDevis(*db, source, facture);
            written = report.has_value();
            acompte = report.value_or(0);
        } else {
            written = transfereSituation(*db, source, facture);
        }
        if (written) {
            // The transfer has already created the invoice row, so it is found and edited here
            // rather than added.
            if (!ChercheCle(documents_.get(), QStringLiteral("="), {code}))
                throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
            documents_->Edit();
            // Still written as new, which sets Avoir and the rates, but the second flag protects
            // the columns copied from the source.
            writeRecord(true, true);
            saveRow(*documents_);
            if (transaction.commit() != 0) {
                release();
                return false;
            }
        }
    } catch (const SaveRefused&) {
        release();
        return false;
    } catch (const runtime::RuntimeError& e) {
        release();
        GereErreur(QStringLiteral("Facture") + (devis ? QStringLiteral(" (TD)") : QStringLiteral(" (TF)")), e);
        // Set only for an unexpected error, after it has been reported. A refused save or commit
        // leaves the header open for another try.
        unloadRequested_ = true;
        return false;
    }
    if (!written) {
        sourceGone(devis, source);
        return false;
    }
    // Kept for Valider, which passes the deposit on to the body.
    transAcompte_ = acompte;
    dropTransfer();
    // Comes before savedAs, which clears the proposal that this message needs.
    if (proposed)
        SignaleCodeAttribue(proposedCode_, code, kTransfert);
    savedAs(code, true);
    return true;
}

// The source went between the preparation and the validation: nothing
// was written, and the header is left a new direct invoice.
void DocumentHeader::sourceGone(bool devis, const QString& source)
{
    release();
    dropTransfer();
    caption_ = kind_.table + QStringLiteral(" [Créer]");
    supplementTitle_ = QStringLiteral("Supplément ") + caption_;
    // Without these links writeRecord sees the start of a chain and gives rank 1. As dropTransfer
    // has emptied transfertType_, the next validation is an ordinary creation.
    entry_.numOrdre = 0;
    entry_.devOrig.clear();
    entry_.facPrec.clear();
    historyVisible_ = false;
    AfficheMessage(missingSource(devis, source), kTransfert);
}

// Ends the pending transfer after a success, a failure or a change of document. It can be called
// when there is none.
void DocumentHeader::dropTransfer()
{
    releaseSource();
    transfertType_.clear();
    transfertId_.clear();
}

void DocumentHeader::releaseSource()
{
    // The code is cleared after each release, so a repeated call cannot remove a reservation made
    // since by someone else.
    if (sourceReservedCode_.isEmpty())
        return;
    security::SupprimeTravail(sourceReservedTask_, sourceReservedCode_);
    sourceReservedCode_.clear();
    sourceReservedTask_ = 0;
}
