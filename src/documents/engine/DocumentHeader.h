#pragma once

#include "documents/engine/HeaderKinds.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The entry fields of a document header, in tab order.
enum class HeaderField {
    None,
    Code,
    Etat,   // estimate state "0"-"9"; invoice type "F" or "A"
    Date,
    CodeClient,
    Civilite,
    Nom,
    Interloc,
    Adr,
    AdrSuite,
    CP,
    Ville,
    Tel,
    Fax,
    AdrTrav,
    AdrSuiteTrav,
    CPTrav,
    VilleTrav,
    DateTrav,
    Sujet,
    Info,
    InfoSuite,
    CalculEuro,
    Hidden, // the focus field that keeps a read-only document from being entered
};

// What the fields of the header hold. Dates are real dates: a two-digit
// year is only ever read from what the user typed.
struct HeaderEntry {
    QString code;
    QString etat;
    QDate date;
    QString codeClient, civilite, nom, interloc, adr, adrSuite, cp, ville, tel, fax;
    QString adrTrav, adrSuiteTrav, cpTrav, villeTrav;
    QDate dateTrav;
    QString sujet, info, infoSuite;
    QString calculEuro = QStringLiteral("N");
    int numOrdre = 0;
    QString devOrig, facPrec, facSuiv;

    QVariant value(HeaderField field) const;
    void setValue(HeaderField field, const QVariant& value);
};

// What the body editor receives when the header hands the document over.
struct BodyHandOff {
    QString typeDF;
    QString code;
    QString titre;
    QString mesDisabled;
    double transAcompte = 0;
    bool calculEuro = false;
    QString listeTvaElement;
    bool majTva = false;
};

// The rules of the header of one estimate or invoice, without its window:
// loading, read-only reasons, reservation, customer choice, validation and
// saving. The window shows `entry()` and the states, and reports the
// user's changes, field entries and leavings and buttons.
class DocumentHeader {
public:
    explicit DocumentHeader(const QString& typeDF);
    virtual ~DocumentHeader();
    DocumentHeader(const DocumentHeader&) = delete;
    DocumentHeader& operator=(const DocumentHeader&) = delete;

    // Op 1 opens `code`; any other Op starts a new document. False when the
    // load failed (the window then unloads).
    bool CodeAGerer(int op, const QVariant& code = QVariant());
    // With 0, whether a document was created; otherwise a new document.
    bool CreationDF(int flagActive);
    // Loading a code typed, chosen or moved to. False when the load failed.
    bool loadCodeOrReport(const QString& code);
    // A new invoice: direct (no type, or "F"), or prepared from the
    // estimate ("DEVCLI") or the previous invoice ("FACCLI") `id`, which is
    // then reserved until the validation writes the transfer.
    void InitTransfert(const QString& typeTrans = QString(), const QVariant& id = QVariant());

    // A user change of a field: the document is marked modified.
    void setValue(HeaderField field, const QVariant& value);
    // A date field's entry: the date it holds with its century (null when
    // none) and its text, which tells an empty field from one holding no date.
    void setDateEntry(HeaderField field, const QDate& date, const QString& text);
    // The date as typed, with no field to keep its century ("15/03/31" is in
    // 1931 and "15/03/2031" in 2031).
    void setDateText(HeaderField field, const QString& text);
    // The field receives the focus; its value is kept to be given back.
    void enterField(HeaderField field);
    // The field loses the focus; false when it keeps it (its value restored).
    bool leaveField(HeaderField field);
    // The focus field received the focus: where it goes next.
    HeaderField hiddenFieldFocused();

    // Customer choice (mode 1 record form, 2 and 5 checks) on the code in
    // the field, or on a value put there first (Null does nothing).
    bool choisitClient(int mode);
    bool choisitClient(int mode, const QVariant& value);
    bool VerifieChangementClient(const QString& nouveauCode);

    // Validation, then what the body receives; nothing when it must not open.
    std::optional<BodyHandOff> Valider();
    // Validation and the save (Ctrl+F2). False when refused.
    bool valide();
    // Previous (0) or next (1) document.
    bool PRECSUIV_CLICK(int index);

    void MajTvaElement(const QString& liste);
    void MajTauxTva();
    void setLettre(const QString& texte);
    void setNote(const QString& texte);
    void ModifUtil(bool modifie);
    // F11 in the code field.
    QString codeLibre();

    const HeaderEntry& entry() const { return entry_; }
    const HeaderKind& kind() const { return kind_; }
    QString typeDF() const { return kind_.typeCode; }
    QString caption() const { return caption_; }
    QString supplementTitle() const { return supplementTitle_; }
    QString mesDisabled() const { return mesDisabled_; }
    QString lettre() const { return lettre_; }
    QString note() const { return note_; }
    QString listeTva() const { return listeTva_; }
    QString listeTvaElement() const { return listeTvaElement_; }
    bool majTva() const { return majTva_; }
    // The kind of the pending transfer's source; empty when none.
    QString transfertType() const { return transfertType_; }
    bool exists() const { return exists_; }
    bool modified() const { return modified_; }
    bool locked() const { return locked_; }
    bool fieldsEnabled() const { return fieldsEnabled_; }
    bool calculEuroEnabled() const { return calculEuroEnabled_; }
    bool typeEnabled() const { return typeEnabled_; }
    bool historyVisible() const { return historyVisible_; }
    bool precSuivEnabled() const { return precSuivEnabled_; }
    QString modeRegClient() const { return modeRegClient_; }
    // The field the window gives the focus to next; None once taken.
    HeaderField takeFocus();
    // Visualiser after a refused reservation: the body is to open at once.
    bool takeOpenBody();
    // A run-time error was reported: the window unloads.
    bool unloadRequested() const { return unloadRequested_; }

protected:
    // The invoice creation choice of a new invoice; false when cancelled.
    virtual bool invoiceCreationChoice();
    // The check of a customer code against `Client`, standing on the
    // customer when found; the window puts its record form behind it.
    virtual bool verifieClient(int mode, const QString& code);
    // The document's extra fields, kept by the window: shown from the
    // record, emptied for a new document, written with the record.
    virtual void showExtraFields(dao::Recordset&) {}
    virtual void resetExtraFields() {}
    virtual void writeExtraFields(dao::Recordset&) {}
    dao::Recordset& clients() { return *clients_; }
    dao::Recordset& documents() { return *documents_; }

private:
    static constexpr int kDocumentCodeWidth = 8;
    struct Snapshot;
    Snapshot snapshot() const;
    void restore(const Snapshot& before);
    // `lookUp` false starts a new document under the code without looking
    // for it: a proposed code is never another workstation's document.
    bool loadCode(const QString& code, bool lookUp = true);
    bool isProposedCode(const QString& code) const { return !proposedCode_.isEmpty() && code == proposedCode_; }
    bool saveUnderProposedCode();
    struct CustomerShare;
    static CustomerShare customerShareOf(dao::Recordset& facture);
    bool saveUnderOtherCustomer(const QString& code, const CustomerShare& avant);
    QString claimNextCode();
    void startNew(const QString& code, bool hadDocument, const QString& lettre, const QString& note);
    // A new invoice starts by the choice of how it starts; false when the
    // user cancelled it (the focus is back on the code).
    bool chooseInvoiceStart();
    bool proposedAwaitsChoice() const;
    void fillFromRecord();
    QString readOnlyReason();
    bool reserve();
    void applyReadOnly();
    void setDocumentCaption();
    void release();
    void clearFields(bool keepCode);
    bool leaveCode();
    bool leaveDate();
    bool leaveCustomer();
    bool applyCustomer();
    bool checkFields();
    bool saveRecord();
    void savedAs(const QString& code, bool nouveau);
    void writeRecord(bool nouveau, bool transferred = false);
    bool prepareTransfer(const QString& typeTrans, const QString& code);
    void copySource(dao::Recordset& source, bool devis);
    bool saveTransfer(QString code, bool proposed);
    void sourceGone(bool devis, const QString& source);
    void dropTransfer();
    void releaseSource();
    bool reportError(const char* tag);
    void focusOn(HeaderField field) { focus_ = field; }
    HeaderField firstOf(std::initializer_list<HeaderField> fields) const;
    bool fieldAvailable(HeaderField field) const;
    bool euroLocked() const;

    HeaderKind kind_;
    std::unique_ptr<dao::Recordset> documents_;
    std::unique_ptr<dao::Recordset> clients_;
    HeaderEntry entry_;
    QString caption_;
    QString supplementTitle_;
    QString mesDisabled_;
    QString lettre_;
    QString note_;
    QString listeTva_;
    QString listeTvaElement_;
    QString modeRegClient_;
    QString reservedCode_;
    // The last free code proposed to a new document: saved under the code
    // free at the save, not this one, while the field still holds it.
    QString proposedCode_;
    // The proposed code's new invoice has had its start chosen.
    bool proposedChosen_ = false;
    int reservedTask_ = 0;
    QString transfertType_;
    QVariant transfertId_;
    QString sourceReservedCode_;
    int sourceReservedTask_ = 0;
    double transAcompte_ = 0;
    QDate dateAsLoaded_;
    // The start of works holds a text that is no date: refused at the
    // validation rather than saved empty.
    bool dateTravInvalid_ = false;
    HeaderField focusField_ = HeaderField::None;
    QVariant focusValue_;
    HeaderField focus_ = HeaderField::None;
    bool exists_ = false;
    bool created_ = false;
    bool loading_ = false;
    bool modified_ = false;
    bool majTva_ = false;
    bool reservationAttempted_ = false;
    bool locked_ = false;
    bool fieldsEnabled_ = true;
    bool calculEuroEnabled_ = true;
    bool typeEnabled_ = true;
    bool historyVisible_ = false;
    bool precSuivEnabled_ = false;
    bool openBody_ = false;
    bool unloadRequested_ = false;
};
