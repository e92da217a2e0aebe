/*
 * Keeps the editing state of one estimate or invoice header: numbering, field entry and leaving,
 * moves between stored codes and the modified mark. The constructor opens the recordsets; if that
 * fails, documents_ may stay null, which the entry points that open, number or move test first.
 * User changes reach entry_ through setValue, which marks the document modified unless loading_ is
 * set. enterField must come before leaveField, which compares the field with the value kept at
 * entry. What the window must do next is left in focus_, openBody_ and unloadRequested_ for it to
 * collect.
 */
#include "documents/engine/DocumentHeader.h"

#include "company/settings/Monnaie.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/errors/GereErreur.h"
#include "core/messages/AfficheMessage.h"
#include "core/format/Dates.h"
#include "core/tables/Navigation.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

DocumentHeader::DocumentHeader(const QString& typeDF) : kind_(headerKind(typeDF))
{
    try {
        auto db = companyDatabase();
        clients_ = openTableOnIndex(db.get(), QStringLiteral("Client"), QStringLiteral("Code"));
        documents_ = openTableOnIndex(db.get(), kind_.table, QStringLiteral("Code"));
        // Optimistic locking in DAO: a record is locked only while Update writes it, not from Edit
        // onwards, so editing doesn't hold up other workstations.
        documents_->SetLockEdits(false);
    } catch (const runtime::RuntimeError&) {
        GereErreur(QStringLiteral("Devis - Facture (FL)"));
        unloadRequested_ = true;
        return;
    }
    entry_.calculEuro = companyParameters().DossierEuro ? QStringLiteral("O") : QStringLiteral("N");
    // The euro period overrides the company setting just read: the field is forced to "O" and
    // can't be changed.
    if (EstPeriodeEuro()) {
        entry_.calculEuro = QStringLiteral("O");
        calculEuroEnabled_ = false;
    }
    listeTva_ = ListeTva();
}

DocumentHeader::~DocumentHeader()
{
    // Closing ignores errors: the reservation goes whatever happens.
    try {
        release();
        releaseSource();
    } catch (...) {
    }
}

bool DocumentHeader::reportError(const char* tag)
{
    // The exception may have left a block that had set loading_; were it to stay set, setValue
    // would no longer mark changes as modified. The false returned lets a catch handler return
    // this call directly.
    loading_ = false;
    GereErreur(kind_.table + QLatin1String(tag));
    unloadRequested_ = true;
    return false;
}

bool DocumentHeader::euroLocked() const
{
    return EstPeriodeEuro();
}

QString DocumentHeader::codeLibre()
{
    if (!documents_)
        return QString();
    proposedCode_ = ProchainCode(documents_.get(), QStringLiteral("Code"), kDocumentCodeWidth).toString();
    // A fresh proposal hasn't had its start chosen yet, so leaving the code field of a new invoice
    // asks again.
    proposedChosen_ = false;
    return proposedCode_;
}

bool DocumentHeader::CodeAGerer(int op, const QVariant& code)
{
    if (!documents_)
        return false;
    lettre_.clear();
    note_.clear();
    if (op == 1) {
        const QString trimmed = code.toString().trimmed();
        // A blank code counts as success and loads nothing; only a failed load returns false.
        return trimmed.isEmpty() || loadCodeOrReport(trimmed);
    }
    try {
        caption_ = kind_.table + QStringLiteral(" [Créer]");
        supplementTitle_ = QStringLiteral("Supplément ") + caption_;
        entry_.code = codeLibre();
        // Not settled by the load: a new document starts dated today.
        entry_.etat = kind_.estimate ? QStringLiteral("0") : QStringLiteral("F");
        entry_.date = QDate::currentDate();
        focusOn(HeaderField::Code);
    } catch (const runtime::RuntimeError&) {
        return reportError(" (DZ)");
    }
    return true;
}

bool DocumentHeader::CreationDF(int flagActive)
{
    if (flagActive == 0)
        return created_;
    if (!documents_)
        return false;
    try {
        release();
        dropTransfer();
        caption_ = kind_.table + QStringLiteral(" [Créer]");
        supplementTitle_ = QStringLiteral("Supplément ") + caption_;
        historyVisible_ = false;
        // Held while the fields are emptied, so that a window calling setValue from
        // resetExtraFields doesn't mark the blank document modified.
        loading_ = true;
        clearFields(false);
        resetExtraFields();
        entry_.code = codeLibre();
        entry_.etat = kind_.estimate ? QStringLiteral("0") : QStringLiteral("F");
        entry_.date = QDate::currentDate();
        loading_ = false;
        exists_ = false;
        modified_ = false;
        locked_ = false;
        mesDisabled_.clear();
        fieldsEnabled_ = true;
        lettre_.clear();
        note_.clear();
        listeTva_ = ListeTva();
        listeTvaElement_.clear();
        majTva_ = false;
        // The next invoice may be a credit note: its type is open as when
        // the window comes from the menu, not greyed by the one saved.
        typeEnabled_ = true;
        focusOn(HeaderField::Code);
    } catch (const runtime::RuntimeError&) {
        return reportError(" (DZ)");
    }
    return true;
}

bool DocumentHeader::invoiceCreationChoice()
{
    // Default without any question: a direct invoice is started and the choice is never cancelled.
    // An override returning false keeps leaveCode from accepting the code.
    InitTransfert(QStringLiteral("F"));
    return true;
}

void DocumentHeader::clearFields(bool keepCode)
{
    const QString code = entry_.code;
    // Carried over the reset because a fresh HeaderEntry holds "N", which would lose the "O" set
    // from the company or the euro period.
    const QString calculEuro = entry_.calculEuro;
    dateTravInvalid_ = false;
    entry_ = HeaderEntry();
    entry_.calculEuro = calculEuro;
    if (keepCode)
        entry_.code = code;
}

void DocumentHeader::setValue(HeaderField field, const QVariant& value)
{
    if (entry_.value(field) == value)
        return;
    entry_.setValue(field, value);
    if (loading_)
        return;
    modified_ = true;
    if (field == HeaderField::Code) {
        // Emptying the code closes the other fields and filling it opens them again. The euro and
        // type fields open only for a document neither stored nor coming from a transfer, since
        // their values are settled in those cases.
        const bool filled = !entry_.code.isEmpty();
        fieldsEnabled_ = filled;
        if (filled) {
            calculEuroEnabled_ = !exists_ && transfertType_.isEmpty() && !euroLocked();
            typeEnabled_ = !exists_ && transfertType_.isEmpty();
        }
    }
}

void DocumentHeader::setDateText(HeaderField field, const QString& text)
{
    setDateEntry(field, ValideDate(text).toDate(), text);
}

void DocumentHeader::setDateEntry(HeaderField field, const QDate& date, const QString& text)
{
    // Called as the text changes: a text that is no date is only refused at
    // the validation, never saved as an empty date.
    if (field == HeaderField::DateTrav)
        dateTravInvalid_ = !date.isValid() && !text.trimmed().isEmpty();
    setValue(field, date);
}

void DocumentHeader::enterField(HeaderField field)
{
    focusField_ = field;
    focusValue_ = entry_.value(field);
}

HeaderField DocumentHeader::takeFocus()
{
    // Handed over once: the request is cleared on reading, so a second call gives None and the
    // focus isn't moved again.
    const HeaderField f = focus_;
    focus_ = HeaderField::None;
    return f;
}

bool DocumentHeader::takeOpenBody()
{
    const bool open = openBody_;
    openBody_ = false;
    return open;
}

bool DocumentHeader::fieldAvailable(HeaderField field) const
{
    switch (field) {
    case HeaderField::Code:
        return true;
    case HeaderField::Etat:
        return fieldsEnabled_ && (kind_.estimate || typeEnabled_);
    case HeaderField::CalculEuro:
        return fieldsEnabled_ && calculEuroEnabled_;
    default:
        return fieldsEnabled_;
    }
}

HeaderField DocumentHeader::firstOf(std::initializer_list<HeaderField> fields) const
{
    for (HeaderField f : fields)
        if (fieldAvailable(f))
            return f;
    // Code is available in every state, which makes it a sound fallback. For an invoice whose type
    // is closed, the list Etat, Date, Code gives Date while the fields are enabled.
    return HeaderField::Code;
}

HeaderField DocumentHeader::hiddenFieldFocused()
{
    // "NoFocus" is a marker, not a message: it is used up here without being shown, and None
    // leaves the focus where it is. Other texts are reasons, shown unless a reservation was
    // already attempted.
    if (mesDisabled_ == QLatin1String("NoFocus")) {
        mesDisabled_.clear();
        return HeaderField::None;
    }
    if (!mesDisabled_.isEmpty()) {
        if (!reservationAttempted_)
            AfficheMessage(QStringLiteral("i#") + mesDisabled_, QStringLiteral("Information"));
        return HeaderField::Code;
    }
    return firstOf({HeaderField::Etat, HeaderField::Date, HeaderField::Code});
}

bool DocumentHeader::proposedAwaitsChoice() const
{
    return !kind_.estimate && !exists_ && transfertType_.isEmpty() && !proposedChosen_
           && isProposedCode(entry_.code.trimmed());
}

bool DocumentHeader::leaveField(HeaderField field)
{
    // Only the field last entered has a kept value to compare with; leaving another one is
    // accepted unchecked.
    if (field != focusField_)
        return true;
    // The proposed code is left unchanged, yet its invoice must be started.
    if (entry_.value(field) == focusValue_ && !(field == HeaderField::Code && proposedAwaitsChoice()))
        return true;
    try {
        switch (field) {
        case HeaderField::Code:
            return leaveCode();
        case HeaderField::Date:
            return leaveDate();
        case HeaderField::CodeClient:
            return leaveCustomer();
        default:
            return true;
        }
    } catch (const runtime::RuntimeError&) {
        return reportError(" (SLF)");
    }
}

bool DocumentHeader::leaveCode()
{
    const QString previous = focusValue_.toString();
    const QString code = entry_.code.trimmed();
    // Another workstation may have saved the proposed code meanwhile: the
    // new document keeps it, and takes a free one at the save.
    const bool proposed = isProposedCode(code);
    if (proposed && !exists_) {
        // The proposed number is the next one: an invoice transferred from
        // an estimate must be able to take it, or the numbering gets a gap.
        if (proposedAwaitsChoice()) {
            if (!chooseInvoiceStart())
                return false;
            proposedChosen_ = true;
        }
        focusValue_ = entry_.code;
        return true;
    }
    // A proposed code gets here only while a stored document is shown: typing it starts a new
    // document without a lookup. Other codes are looked up. On failure the field takes back its
    // value from entry and keeps the focus.
    if (!(proposed ? loadCode(code, false) : loadCodeOrReport(code))) {
        loading_ = true;
        entry_.code = previous;
        loading_ = false;
        focusOn(HeaderField::Code);
        return false;
    }
    // Tested after the load, which may have turned a stored document into a new one; the euro rule
    // applies to new ones only.
    if (!exists_ && transfertType_.isEmpty() && euroLocked()) {
        entry_.calculEuro = QStringLiteral("O");
        calculEuroEnabled_ = false;
    }
    // The accepted code becomes the value to compare with, so leaving the field again unchanged
    // doesn't reload the document.
    focusValue_ = entry_.code;
    return true;
}

bool DocumentHeader::PRECSUIV_CLICK(int index)
{
    if (!documents_)
        return false;
    const HeaderField back = focusField_;
    // A stored document must pass validation and be saved before the move; one not yet stored is
    // left without it.
    if (exists_ && !valide())
        return false;
    QVariant code;
    try {
        // A new document has no place in the code order, so it moves to an end of the table: index
        // 0 goes to the last code, otherwise to the first. A stored one goes to its neighbour.
        if (index == 0)
            code = exists_ ? AllerPrecedent(documents_.get(), QStringLiteral("Code"))
                           : AllerDernier(documents_.get(), QStringLiteral("Code"));
        else
            code = exists_ ? AllerSuivant(documents_.get(), QStringLiteral("Code"))
                           : AllerPremier(documents_.get(), QStringLiteral("Code"));
    } catch (const runtime::RuntimeError&) {
        return reportError(" (PSC)");
    }
    // No code that way: the current document stays as it is.
    if (code.isNull())
        return false;
    const bool loaded = loadCodeOrReport(code.toString());
    focusOn(loaded && back != HeaderField::None ? back : HeaderField::Code);
    return loaded;
}

void DocumentHeader::MajTvaElement(const QString& liste)
{
    // An empty list stands for "BBB", so receiving "BBB" first is no change, while any other list
    // is.
    const QString current = listeTvaElement_.isEmpty() ? QStringLiteral("BBB") : listeTvaElement_;
    if (liste == current)
        return;
    listeTvaElement_ = liste;
    // The VAT update is flagged only for stored or transferred documents; a plain new one is just
    // marked modified.
    if (exists_ || !transfertType_.isEmpty())
        majTva_ = true;
    modified_ = true;
}

void DocumentHeader::MajTauxTva()
{
    if (listeTva_ == ListeTva())
        return;
    listeTva_ = ListeTva();
    modified_ = true;
}

void DocumentHeader::setLettre(const QString& texte)
{
    if (texte != lettre_)
        modified_ = true;
    lettre_ = texte;
}

void DocumentHeader::setNote(const QString& texte)
{
    if (texte != note_)
        modified_ = true;
    note_ = texte;
}

void DocumentHeader::ModifUtil(bool modifie)
{
    // Overwrites the mark, so passing false also drops changes noted earlier by setValue,
    // setLettre or setNote.
    modified_ = modifie;
}
