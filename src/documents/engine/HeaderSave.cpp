/*
 * Checks the header, writes it to the documents table and hands the result to the body. Valider
 * calls valide, which checks the fields and passes to saveRecord; that one chooses between a plain
 * save, a transfer, a save under a proposed code and a change of customer. The paths that save a
 * header row share writeRecord, which only sets columns, and end in savedAs, which updates the
 * header's state. A new document has its code reserved before its row is stored, and the
 * reservation is kept in reservedCode_ so that release() can undo it.
 */
#include "documents/engine/DocumentHeader.h"

#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/ProposedCode.h"
#include "core/tables/Tables.h"
#include "documents/engine/HeaderColumns.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/MajCumulsTiers.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "security/rights/Works.h"

#include <QDateTime>

namespace {

const QString kValidation = QStringLiteral("Validation");

} // namespace

// What the customer's amounts last counted of the invoice.
struct DocumentHeader::CustomerShare {
    QString client;
    double totalTTC = 0;
    bool euro = false;
    bool avoir = false;
};

// Must be read while the recordset still holds the stored values, before writeRecord replaces the
// customer. The code is trimmed because it is compared with the trimmed entry.
DocumentHeader::CustomerShare DocumentHeader::customerShareOf(dao::Recordset& facture)
{
    return {readColumn(facture, QStringLiteral("CodeClient")).toString().trimmed(),
            readColumn(facture, QStringLiteral("TotalTTC")).toDouble(),
            readColumn(facture, QStringLiteral("CalculEuro")).toBool(),
            readColumn(facture, QStringLiteral("Avoir")).toBool()};
}

namespace {

// A valid date is stored as midnight of that day, an invalid one as null, which empties the
// column.
QVariant headerDateValue(const QDate& date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

} // namespace

// Stops at the first problem, shows its message and puts the focus on the field at fault. It also
// returns false when the user agrees to switch the document to euro, so false does not always mean
// an error.
bool DocumentHeader::checkFields()
{
    struct Required {
        HeaderField field;
        QString message;
    };
    const Required required[] = {
        {HeaderField::Code, kind_.estimate ? QStringLiteral("!#Le code du devis doit être renseigné !")
                                           : QStringLiteral("!#Le code de la facture doit être renseigné !")},
        {HeaderField::CodeClient, QStringLiteral("!#Le code du client doit être renseigné !")},
        {HeaderField::Nom, QStringLiteral("!#Le nom du client doit être renseigné !")},
    };
    for (const Required& r : required) {
        // Trimmed first, so a field holding only spaces counts as empty.
        if (entry_.value(r.field).toString().trimmed().isEmpty()) {
            AfficheMessage(r.message, kValidation);
            focusOn(r.field);
            return false;
        }
    }
    // Of the dates, only the start of works may be left empty. A document
    // saved before with no date is not refused while it is left unchanged.
    for (const auto& [field, invalid] : {std::pair{HeaderField::Date, !entry_.date.isValid()},
                                         std::pair{HeaderField::DateTrav, dateTravInvalid_}}) {
        // A new document is refused whenever the date is invalid, an existing one only after a
        // change.
        if (invalid && (!exists_ || modified_)) {
            AfficheMessage(QStringLiteral("!#La date saisie est invalide !"), QStringLiteral("Erreur de saisie"));
            focusOn(field);
            return false;
        }
    }
    if (EstPeriodeEuro() && exists_ && entry_.calculEuro == QLatin1String("N")) {
        const QString question = (kind_.estimate ? QStringLiteral("!#Ce devis est actuellement géré en Franc,")
                                                 : QStringLiteral("!#Cette facture est actuellement gérée en Franc,"))
                                 + QStringLiteral("@hors la monnaie officielle est l'Euro.")
                                 + QStringLiteral("@@Souhaitez-vous gérer ce document en Euro.");
        // After a yes the save stops once, so that the user sees the new currency. At the next
        // validation calculEuro is "O" and the question is not asked again.
        if (AfficheMessage(question, kValidation, QStringLiteral("+-&Oui;&Non")) == 1) {
            entry_.calculEuro = QStringLiteral("O");
            // Counted as a change, or the next validation would not save it.
            modified_ = true;
            focusOn(HeaderField::CalculEuro);
            return false;
        }
    }
    return true;
}

// True means that the user may go on, not that something was written: a read-only document and an
// unchanged one both return true without a save.
bool DocumentHeader::valide()
{
    if (!documents_)
        return false;
    try {
        // Comes before checkFields, so a read-only document with missing fields can still be
        // opened.
        if (!mesDisabled_.isEmpty() && mesDisabled_ != QLatin1String("NoFocus"))
            return true;
        if (!checkFields())
            return false;
        if (exists_ && !modified_)
            return true;
        return saveRecord();
    } catch (const runtime::RuntimeError&) {
        return reportError(" (DZ)");
    }
}

bool DocumentHeader::saveRecord()
{
    const bool nouveau = !exists_;
    const QString code = entry_.code.trimmed();
    // Only a new document can have a proposed code. If another workstation has used that code
    // meanwhile, the next free one is taken, whereas a code typed by the user is refused with a
    // message.
    const bool proposed = nouveau && isProposedCode(code);
    if (proposed) {
        if (!transfertType_.isEmpty())
            return saveTransfer(code, true);
        return saveUnderProposedCode();
    }
    if (nouveau) {
        if (ChercheCle(documents_.get(), QStringLiteral("="), {code})) {
            AfficheMessage(QStringLiteral("!#Ce code correspond à ")
                               + (kind_.estimate ? QStringLiteral("un devis existant !")
                                                 : QStringLiteral("une facture existante !"))
                               + QStringLiteral("@Veuillez en choisir un autre."),
                           kValidation);
            focusOn(HeaderField::Code);
            return false;
        }
        // Reserved before the row is added, so two workstations entering the same code cannot both
        // go on to create it.
        const QString holder = security::ReserveDocument(kind_.task, code, kind_.conflicts);
        if (!holder.isEmpty()) {
            AfficheMessage(QStringLiteral("!#Création impossible !@") + holder, QStringLiteral("Réseau"));
            return false;
        }
        // Noted before the transfer or the save starts, because both call release() when they
        // fail.
        reservedCode_ = code;
        reservedTask_ = kind_.task;
        if (!transfertType_.isEmpty())
            return saveTransfer(code, false);
        documents_->AddNew();
    } else {
        // The recordset may have moved since the load, so the row is found again by its code.
        // Failing to find it is an error that valide reports, since Edit needs a current record.
        if (!ChercheCle(documents_.get(), QStringLiteral("="), {code}))
            throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
        if (!kind_.estimate) {
            const CustomerShare avant = customerShareOf(*documents_);
            // An invoice stored without a customer has no amounts to move, so it takes the plain
            // path, like one whose customer is unchanged.
            if (!avant.client.isEmpty() && avant.client != entry_.codeClient.trimmed())
                return saveUnderOtherCustomer(code, avant);
        }
        documents_->Edit();
    }
    entry_.code = code;
    writeRecord(nouveau);
    // Any result but 0 means that the row was not saved. A new document then gives its code back,
    // while an existing one keeps the reservation made at loading.
    if (EnregistreModif(documents_.get()) != 0) {
        if (nouveau)
            release();
        return false;
    }
    savedAs(code, nouveau);
    return true;
}

// An invoice given to another customer takes its whole total off the
// former one's amounts and onto the new one's, with the header in one
// transaction: later saves carry only changes of the total.
bool DocumentHeader::saveUnderOtherCustomer(const QString& code, const CustomerShare& avant)
{
    // SaveRefused ends here as a plain false, while a RuntimeError goes up to valide, which
    // reports it. savedAs runs only after the commit, so the header never counts as saved too
    // early.
    try {
        auto db = companyDatabase();
        tables::LockedTransaction transaction(*db);
        if (!transaction.started())
            return false;
        documents_->Edit();
        entry_.code = code;
        writeRecord(false);
        saveRow(*documents_);
        // With a stored total of 1200, the former customer goes from 1200 to 0 and the new one
        // from 0 to 1200. Both calls use the currency and the credit note flag as stored, because
        // that is how the total was counted before.
        MajCumulsTiers(*db, QStringLiteral("C"), avant.client, avant.totalTTC, 0, avant.euro, avant.avoir);
        MajCumulsTiers(*db, QStringLiteral("C"), entry_.codeClient.trimmed(), 0, avant.totalTTC, avant.euro,
                       avant.avoir);
        if (transaction.commit() != 0)
            return false;
    } catch (const SaveRefused&) {
        return false;
    }
    savedAs(code, false);
    return true;
}

// A new document whose code was left as proposed: saved under the next
// free code at that moment, reserved for this workstation before it is
// tried, so invoices stay numbered without a gap or a refusal however
// many workstations create them.
bool DocumentHeader::saveUnderProposedCode()
{
    // Copied first because writeRecord may replace kind_, while the reservation and its release
    // must use the same task.
    const int task = kind_.task;
    const QList<int> conflicts = kind_.conflicts;
    QString claimed;
    // Frees the code of the last attempt. It runs before each new candidate, so this workstation
    // holds one code at most, and it does nothing when none is held.
    auto giveBack = [&] {
        if (!claimed.isEmpty())
            security::SupprimeTravail(task, claimed);
        claimed.clear();
    };
    documents_->AddNew();
    writeRecord(true);
    QVariant saved;
    try {
        // The leading :: picks the free function of the same name; without it the name would mean
        // this method.
        saved = ::saveUnderProposedCode(documents_.get(), QStringLiteral("Code"), kDocumentCodeWidth, proposedCode_,
                                        true, [&](const QVariant& candidate) {
                                      giveBack();
                                      if (!security::ReserveDocument(task, candidate.toString(), conflicts).isEmpty())
                                          return false;
                                      claimed = candidate.toString();
                                      return true;
                                  });
    } catch (...) {
        giveBack();
        throw;
    }
    const QString code = saved.toString();
    // An empty code means that no row was saved, so the reservation goes back and the header stays
    // a new document.
    if (code.isEmpty()) {
        giveBack();
        return false;
    }
    reservedCode_ = claimed;
    reservedTask_ = task;
    entry_.code = code;
    // Has to come before savedAs, which clears proposedCode_, as the message compares the proposal
    // with the code really given.
    SignaleCodeAttribue(proposedCode_, code, kValidation);
    savedAs(code, true);
    return true;
}

// Inside the transfer's transaction, which holds the database's write lock
// from its start: the code found free stays free until the commit.
QString DocumentHeader::claimNextCode()
{
    const int task = kind_.task;
    const QList<int> conflicts = kind_.conflicts;
    // A candidate is accepted only if it can be reserved. The reservation is recorded below so
    // that saveTransfer can undo it with release() if the transaction fails.
    const QString code = firstFreeCodeFrom(documents_.get(), QStringLiteral("Code"), kDocumentCodeWidth,
                                           proposedCode_, [&](const QVariant& candidate) {
                                               return security::ReserveDocument(task, candidate.toString(), conflicts)
                                                   .isEmpty();
                                           })
                             .toString();
    if (!code.isEmpty()) {
        reservedCode_ = code;
        reservedTask_ = task;
    }
    return code;
}

// Called once the row is really stored. It puts the recordset back on that row and marks the
// header unchanged; for a new document it also records the last code used and fixes type and
// currency.
void DocumentHeader::savedAs(const QString& code, bool nouveau)
{
    ChercheCle(documents_.get(), QStringLiteral("="), {code});
    setDocumentCaption();
    modified_ = false;
    if (nouveau) {
        created_ = true;
        exists_ = true;
        EcritDernierCode(kind_.table, code);
        proposedCode_.clear();
        typeEnabled_ = false;
        calculEuroEnabled_ = false;
        precSuivEnabled_ = true;
    }
}

// Sets columns and nothing more: the caller must have called AddNew or Edit before and must save
// the row after. With transferred true, the columns that the transfer copied from its source are
// left alone.
void DocumentHeader::writeRecord(bool nouveau, bool transferred)
{
    dao::Recordset& rs = *documents_;
    const CompanyParameters& societe = companyParameters();
    const bool facture = !kind_.estimate;
    // For a new document the typed state decides. For a stored one the loaded kind does, because
    // its type can no longer change.
    const bool avoir = facture && (nouveau ? entry_.etat == QLatin1String("A") : kind_.typeCode == QLatin1String("AVOIRCLI"));
    auto set = [&rs](const char* column, const QVariant& value) { rs.Fields(QString::fromLatin1(column)).SetValue(value); };

    // A transfer has written these from its source.
    if (nouveau && !transferred) {
        set("DossierEuro", societe.DossierEuro);
        if (!avoir)
            set("ModReg", modeRegClient_);
        // DateRG falls one year after the document date, or is null when that date is invalid.
        // Credit notes get neither column, nor a payment mode.
        if (facture && !avoir) {
            set("RG", societe.RG);
            set("DateRG", headerDateValue(entry_.date.isValid() ? entry_.date.addYears(1) : QDate()));
        }
    }
    set("Code", entry_.code);
    if (!facture) {
        set("Etat", entry_.etat);
    } else if (nouveau) {
        set("Avoir", avoir);
        kind_ = headerKind(avoir ? QStringLiteral("AVOIRCLI") : QStringLiteral("FACCLI"));
        set("TvaEnc", societe.TvaEnc);
    }
    set("Date", headerDateValue(entry_.date));
    writeHeaderTexts(rs, entry_);
    set("DateTrav", headerDateValue(entry_.dateTrav));
    set("CalculEuro", entry_.calculEuro == QLatin1String("O"));
    set("LettreEntete", lettre_);
    set("note", note_);
    set("CodeTvaElement", listeTvaElement_);
    writeExtraFields(rs);

    const QString societeTva = ListeTva();
    // Rates are written for a new document, or when its list is still the company's. An existing
    // document with another list keeps its own rates.
    if (nouveau || listeTva_ == societeTva) {
        const bool suite = !entry_.devOrig.isEmpty() || !entry_.facPrec.isEmpty();
        // An invoice with no estimate and no previous invoice behind it starts a chain, so it gets
        // rank 1. A transferred one keeps the rank set by copySource.
        if (facture && !avoir && !suite) {
            set("NumOrdre", 1);
            entry_.numOrdre = 1;
        }
        // A follow-up invoice whose list differs from the company's keeps the rates of its source,
        // so that one chain is not billed at mixed rates.
        if (!(facture && suite && listeTva_ != societeTva)) {
            for (int i = 1; i <= 5; ++i)
                set(QStringLiteral("Taux%1").arg(i).toLatin1().constData(), TauxTva(i));
            listeTva_ = societeTva;
        }
    }
}

// Saves if needed, then gives the body what it needs to open. An empty result means that the
// header stays in front, because the checks or the save failed or the document is locked.
std::optional<BodyHandOff> DocumentHeader::Valider()
{
    if (!valide())
        return std::nullopt;
    const bool readOnly = !mesDisabled_.isEmpty() && mesDisabled_ != QLatin1String("NoFocus");
    if (readOnly) {
        // A locked document stops here with its message. One that is read-only for another reason,
        // such as a reservation elsewhere, still opens after a warning.
        if (locked_) {
            AfficheMessage(QStringLiteral("i#") + mesDisabled_, QStringLiteral("Information"));
            return std::nullopt;
        }
        AfficheMessage(QStringLiteral("i#") + mesDisabled_
                           + QStringLiteral("@Les modifications effectuées ne seront pas enregistrées."),
                       QStringLiteral("Information"));
    }
    if (!kind_.estimate)
        typeEnabled_ = false;
    BodyHandOff h;
    h.typeDF = kind_.typeCode;
    h.code = entry_.code;
    h.titre = caption_;
    h.mesDisabled = readOnly ? mesDisabled_ : QString();
    h.transAcompte = transAcompte_;
    h.calculEuro = entry_.calculEuro == QLatin1String("O");
    h.listeTvaElement = listeTvaElement_;
    h.majTva = majTva_;
    // The request is handed over once; left set, it would be passed to the body again at the next
    // validation.
    majTva_ = false;
    return h;
}
