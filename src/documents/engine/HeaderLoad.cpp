/*
 * Loads an estimate or invoice into the header, or starts a new one when the code is empty, not
 * found or not to be looked up. A load saves the current state, resets the fields, releases the
 * old reservation, fills the entry from the record, then works out whether it is read-only and
 * otherwise reserves it. If the user gives up because another workstation holds the document, the
 * saved state is put back. The header keeps one reservation at a time, and the shared recordset
 * has to stand on the record that the entry shows.
 */
#include "documents/engine/DocumentHeader.h"

#include "company/vat/ListeTva.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/HeaderColumns.h"
#include "documents/engine/HeaderVat.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"
#include "security/rights/Works.h"

namespace {

struct BusyPointer {
    BusyPointer() { windowhooks::busyPointer(true); }
    ~BusyPointer() { windowhooks::busyPointer(false); }
};

// The destructor sets the flag to false and not to its former value, so these scopes must follow
// one another: an inner one would end the outer one early.
struct Loading {
    bool& flag;
    explicit Loading(bool& f) : flag(f) { flag = true; }
    ~Loading() { flag = false; }
};

// The text columns the load fills and the save writes, with their fields.
struct TextColumn {
    const char* column;
    QString HeaderEntry::*member;
};
// A column added here is loaded, saved and copied by a transfer with no other change. The code,
// the dates, the state and CalculEuro need a conversion or a rule of their own and are handled
// outside the table.
const TextColumn kTextColumns[] = {
    {"CodeClient", &HeaderEntry::codeClient}, {"Civilite", &HeaderEntry::civilite},
    {"Nom", &HeaderEntry::nom},               {"Interloc", &HeaderEntry::interloc},
    {"Adr", &HeaderEntry::adr},               {"AdrSuite", &HeaderEntry::adrSuite},
    {"CP", &HeaderEntry::cp},                 {"Ville", &HeaderEntry::ville},
    {"Tel", &HeaderEntry::tel},               {"Fax", &HeaderEntry::fax},
    {"AdrTrav", &HeaderEntry::adrTrav},       {"AdrSuiteTrav", &HeaderEntry::adrSuiteTrav},
    {"CPTrav", &HeaderEntry::cpTrav},         {"VilleTrav", &HeaderEntry::villeTrav},
    {"Sujet", &HeaderEntry::sujet},           {"Info", &HeaderEntry::info},
    {"InfoSuite", &HeaderEntry::infoSuite},
};

QString text(dao::Recordset& rs, const char* column)
{
    return readColumn(rs, QString::fromLatin1(column), QString()).toString();
}

bool flag(dao::Recordset& rs, const char* column)
{
    return readColumn(rs, QString::fromLatin1(column), false).toBool();
}

// A null column becomes an invalid QDate, which headerDateValue turns back into null at the save,
// so an empty date survives a round trip.
QDate dateOf(dao::Recordset& rs, const char* column)
{
    const QVariant v = readColumn(rs, QString::fromLatin1(column));
    return v.isNull() ? QDate() : v.toDate();
}

} // namespace

void writeHeaderTexts(dao::Recordset& rs, const HeaderEntry& entry)
{
    for (const TextColumn& c : kTextColumns)
        rs.Fields(QString::fromLatin1(c.column)).SetValue(entry.*c.member);
}

// Overwrites the text members only. fillFromRecord and copySource both call it, so a transferred
// invoice takes the same texts as a loaded one.
void readHeaderTexts(dao::Recordset& rs, HeaderEntry& entry)
{
    for (const TextColumn& c : kTextColumns)
        entry.*c.member = text(rs, c.column);
}

// What a load that fails gives back, so the header keeps the document it had.
struct DocumentHeader::Snapshot {
    // snapshot() fills these members by position. Their order must match its list, because two
    // swapped strings or flags would still compile.
    HeaderKind kind;
    HeaderEntry entry;
    QString caption, supplementTitle, mesDisabled, lettre, note, listeTva, listeTvaElement, modeRegClient;
    // Kept apart from the other state: restore cannot simply copy the reservation back, since the
    // load has really released it.
    QString reservedCode;
    int reservedTask = 0;
    QDate dateAsLoaded;
    double transAcompte = 0;
    bool exists = false, created = false, modified = false, majTva = false, reservationAttempted = false,
         locked = false, fieldsEnabled = true, calculEuroEnabled = true, typeEnabled = true, historyVisible = false,
         precSuivEnabled = false;
};

DocumentHeader::Snapshot DocumentHeader::snapshot() const
{
    return {kind_,         entry_,         caption_,      supplementTitle_,
            mesDisabled_,  lettre_,        note_,         listeTva_,
            listeTvaElement_, modeRegClient_, reservedCode_, reservedTask_,
            dateAsLoaded_, transAcompte_,  exists_,       created_,
            modified_,     majTva_,        reservationAttempted_, locked_,
            fieldsEnabled_, calculEuroEnabled_, typeEnabled_, historyVisible_,
            precSuivEnabled_};
}

void DocumentHeader::restore(const Snapshot& b)
{
    kind_ = b.kind;
    entry_ = b.entry;
    caption_ = b.caption;
    supplementTitle_ = b.supplementTitle;
    mesDisabled_ = b.mesDisabled;
    lettre_ = b.lettre;
    note_ = b.note;
    listeTva_ = b.listeTva;
    listeTvaElement_ = b.listeTvaElement;
    modeRegClient_ = b.modeRegClient;
    dateAsLoaded_ = b.dateAsLoaded;
    transAcompte_ = b.transAcompte;
    exists_ = b.exists;
    created_ = b.created;
    modified_ = b.modified;
    majTva_ = b.majTva;
    reservationAttempted_ = b.reservationAttempted;
    locked_ = b.locked;
    fieldsEnabled_ = b.fieldsEnabled;
    calculEuroEnabled_ = b.calculEuroEnabled;
    typeEnabled_ = b.typeEnabled;
    historyVisible_ = b.historyVisible;
    precSuivEnabled_ = b.precSuivEnabled;
    // The failed load moved the recordset to another record, so it is searched back to the one
    // that the restored entry shows.
    if (exists_)
        ChercheCle(documents_.get(), QStringLiteral("="), {entry_.code});
    if (b.reservedCode.isEmpty())
        return;
    // The load released it: taken back, unless another workstation was quicker.
    if (security::ReserveDocument(b.reservedTask, b.reservedCode, kind_.conflicts).isEmpty()) {
        reservedCode_ = b.reservedCode;
        reservedTask_ = b.reservedTask;
    } else {
        // The old document stays on screen but becomes read-only, as someone else reserved it in
        // the meantime. reservedCode_ stays empty, so a later release() leaves the other
        // workstation's reservation alone.
        mesDisabled_ = kind_.estimate ? QStringLiteral("Ce devis ne peut pas être modifié (réseau).")
                                      : QStringLiteral("Cette facture ne peut pas être modifiée (réseau).");
        applyReadOnly();
    }
}

bool DocumentHeader::loadCodeOrReport(const QString& code)
{
    if (!documents_)
        return false;
    // Declared outside the try block, so the pointer stays busy until the function returns, even
    // while an error is being reported.
    BusyPointer busy;
    try {
        return loadCode(code);
    } catch (const runtime::RuntimeError&) {
        return reportError(" (DZ)");
    }
}

// Returns true for a loaded document, for one opened read-only and for a new one. Errors apart, it
// returns false only when the user declines to view a document reserved elsewhere, and the header
// is then as it was before the call.
bool DocumentHeader::loadCode(const QString& code, bool lookUp)
{
    // Has to come before the resets and before release(), which wipe what it records.
    const Snapshot before = snapshot();
    focusField_ = HeaderField::None;
    reservationAttempted_ = false;
    locked_ = false;
    created_ = false;
    modified_ = false;
    mesDisabled_.clear();
    transAcompte_ = 0;
    // Set aside because the lines below clear or replace them, while startNew still needs to know
    // what was there.
    const bool hadDocument = exists_;
    const QString lettre = lettre_;
    const QString note = note_;
    lettre_.clear();
    note_.clear();
    listeTva_ = ListeTva();
    listeTvaElement_.clear();
    majTva_ = false;
    release();

    // With lookUp false the search is skipped and a new document starts, whatever the code.
    exists_ = lookUp && !code.isEmpty() && ChercheCle(documents_.get(), QStringLiteral("="), {code});
    precSuivEnabled_ = exists_;
    if (!exists_) {
        // An earlier transfer has to go first, or startNew would find transfertType_ filled and
        // would not reset the CalculEuro choice.
        dropTransfer();
        startNew(code, hadDocument, lettre, note);
        return true;
    }
    {
        Loading loading(loading_);
        fillFromRecord();
    }
    mesDisabled_ = readOnlyReason();
    // A document that is already read-only is not reserved, so looking at it does not block other
    // workstations.
    if (mesDisabled_.isEmpty() && !reserve()) {
        restore(before);
        return false;
    }
    // An existing document has its own code. A proposal left from an earlier creation must not be
    // taken for it.
    proposedCode_.clear();
    dropTransfer();
    applyReadOnly();
    setDocumentCaption();
    return true;
}

bool DocumentHeader::chooseInvoiceStart()
{
    kind_ = headerKind(QStringLiteral("FACCLI"));
    // "NoFocus" marks the time of the choice. valide and Valider do not count this value as a
    // read-only reason, and it is cleared below whatever the answer.
    mesDisabled_ = QStringLiteral("NoFocus");
    typeEnabled_ = true;
    const bool chosen = invoiceCreationChoice();
    if (!chosen) {
        precSuivEnabled_ = false;
        focusOn(HeaderField::Code);
    } else {
        focusOn(firstOf({HeaderField::Etat, HeaderField::Date}));
    }
    mesDisabled_.clear();
    return chosen;
}

void DocumentHeader::startNew(const QString& code, bool hadDocument, const QString& lettre, const QString& note)
{
    caption_ = kind_.table + QStringLiteral(" [Créer]");
    supplementTitle_ = QStringLiteral("Supplément ") + caption_;
    {
        Loading loading(loading_);
        // After an existing document the fields are emptied. Otherwise the user was already
        // filling in a new one, so the entry is kept and the letter and note that loadCode cleared
        // are put back.
        if (hadDocument) {
            clearFields(false);
            resetExtraFields();
        } else {
            lettre_ = lettre;
            note_ = note;
        }
        entry_.code = code.isEmpty() ? codeLibre() : code;
    }
    historyVisible_ = false;
    fieldsEnabled_ = true;
    if (kind_.estimate) {
        Loading loading(loading_);
        entry_.etat = QStringLiteral("0");
        entry_.date = QDate::currentDate();
    } else {
        chooseInvoiceStart();
    }
    // Tested after the creation choice: a transfer has already set the currency from its source,
    // and this reset to "N" would overwrite it.
    if (hadDocument && transfertType_.isEmpty()) {
        Loading loading(loading_);
        entry_.calculEuro = QStringLiteral("N");
        calculEuroEnabled_ = true;
    }
}

// Reads the record the recordset stands on into a fresh entry, then assigns it whole, so nothing
// of the former document remains in it. The caller must have found the record first.
void DocumentHeader::fillFromRecord()
{
    dao::Recordset& rs = *documents_;
    HeaderEntry e;
    e.code = text(rs, "Code");
    if (kind_.estimate) {
        e.etat = text(rs, "Etat");
    } else {
        const bool avoir = flag(rs, "Avoir");
        e.etat = avoir ? QStringLiteral("A") : QStringLiteral("F");
        // Invoices and credit notes share one table, so the kind is known only once the Avoir
        // column is read. The caption depends on it later.
        kind_ = headerKind(avoir ? QStringLiteral("AVOIRCLI") : QStringLiteral("FACCLI"));
    }
    e.date = dateOf(rs, "Date");
    dateAsLoaded_ = e.date;
    readHeaderTexts(rs, e);
    e.dateTrav = dateOf(rs, "DateTrav");
    e.calculEuro = flag(rs, "CalculEuro") ? QStringLiteral("O") : QStringLiteral("N");
    if (!kind_.estimate) {
        e.numOrdre = readColumn(rs, QStringLiteral("NumOrdre"), 0).toInt();
        e.devOrig = text(rs, "DevOrig");
        e.facPrec = text(rs, "FacPrec");
        e.facSuiv = text(rs, "facsuiv");
    }
    entry_ = e;
    dateTravInvalid_ = false;
    modeRegClient_.clear();
    // The payment mode comes from the customer's own record. It stays empty when the document has
    // no customer or the customer is not found.
    if (!e.codeClient.isEmpty() && ChercheCle(clients_.get(), QStringLiteral("="), {e.codeClient}))
        modeRegClient_ = readColumn(*clients_, QStringLiteral("ModeReg"), QString()).toString();
    lettre_ = text(rs, "LettreEntete");
    note_ = text(rs, "note");
    listeTva_ = documentVatList(rs);
    listeTvaElement_ = text(rs, "CodeTvaElement");
    // Code F12 and name Martel SA would give "Supplément Facture [F12 - Martel SA]".
    supplementTitle_ = QStringLiteral("Supplément ") + kind_.table + QStringLiteral(" [") + e.code + QStringLiteral(" - ")
                       + e.nom + QLatin1Char(']');
    showExtraFields(rs);
}

// Gives the message of the first rule that forbids changes, or an empty string if the document may
// be edited. Estimates are tested for Locked only. It needs entry_ and kind_ as fillFromRecord
// leaves them.
QString DocumentHeader::readOnlyReason()
{
    dao::Recordset& rs = *documents_;
    if (flag(rs, "Locked")) {
        // Of the reasons found here, only this one also sets locked_, which makes Valider refuse
        // to open the body at all.
        locked_ = true;
        return kind_.estimate ? QStringLiteral("Ce devis ne peut pas être modifié.")
                              : QStringLiteral("Cette facture ne peut pas être modifiée.");
    }
    if (kind_.estimate)
        return QString();
    if (!entry_.facSuiv.isEmpty())
        return QStringLiteral("Cette facture ne peut pas être modifiée (situation intermédiaire).");
    if (flag(rs, "TransCompta"))
        return QStringLiteral("Cette facture ne peut pas être modifiée (transférée en comptabilité).");
    QString message;
    if (!VerifieFactureModifiable(*companyDatabase(), QStringLiteral("C"), rs, message))
        return message;
    return QString();
}

// ReserveDocument answers with an empty string on success and otherwise with text about the
// holder, which is shown to the user. True therefore means "go on", either with the reservation or
// in read-only mode.
bool DocumentHeader::reserve()
{
    reservationAttempted_ = true;
    const QString holder = security::ReserveDocument(kind_.task, entry_.code, kind_.conflicts);
    if (holder.isEmpty()) {
        reservedCode_ = entry_.code;
        reservedTask_ = kind_.task;
        return true;
    }
    reservedCode_.clear();
    // Answer 1 is "Visualiser": the document opens read-only. With the other answer loadCode
    // restores the former document.
    if (AfficheMessage(QStringLiteral("i#") + holder, QStringLiteral("Réseau"),
                       QStringLiteral("+&Visualiser;-&Annuler"))
        != 1)
        return false;
    mesDisabled_ = kind_.estimate ? QStringLiteral("Ce devis ne peut pas être modifié (réseau).")
                                  : QStringLiteral("Cette facture ne peut pas être modifiée (réseau).");
    openBody_ = true;
    return true;
}

void DocumentHeader::applyReadOnly()
{
    fieldsEnabled_ = mesDisabled_.isEmpty();
    // Currency and invoice type are fixed once a document is stored, so they are disabled here
    // even when the other fields can be edited.
    calculEuroEnabled_ = false;
    if (!kind_.estimate)
        typeEnabled_ = false;
    // The history makes sense only for an invoice linked to an estimate, a previous invoice or a
    // next one. One link is enough.
    historyVisible_ = !kind_.estimate
                      && !(entry_.devOrig.isEmpty() && entry_.facPrec.isEmpty() && entry_.facSuiv.isEmpty());
    if (!mesDisabled_.isEmpty())
        focusOn(HeaderField::Hidden);
}

// An invoice F12 in euro for Martel SA gives "Facture Euro [F12 - Martel SA]". Only trailing
// spaces are cut from the name.
void DocumentHeader::setDocumentCaption()
{
    caption_ = kind_.typeCode == QLatin1String("AVOIRCLI") ? QStringLiteral("Avoir") : kind_.table;
    if (entry_.calculEuro == QLatin1String("O"))
        caption_ += QStringLiteral(" Euro");
    QString nom = entry_.nom;
    while (!nom.isEmpty() && nom.back() == QLatin1Char(' '))
        nom.chop(1);
    caption_ += QStringLiteral(" [") + entry_.code + QStringLiteral(" - ") + nom + QLatin1Char(']');
}

void DocumentHeader::release()
{
    if (reservedCode_.isEmpty())
        return;
    // Uses the task noted when the reservation was made, so a later change of kind_ cannot make it
    // miss. Clearing the code afterwards makes a second call harmless.
    security::SupprimeTravail(reservedTask_, reservedCode_);
    reservedCode_.clear();
    reservedTask_ = 0;
}
