/*
 * Keeps one payment-terms record in memory and moves it between two indexed tables, an entry form
 * and a list window. Init loads or prepares the record, the setters change it and raise modified_,
 * and Maj checks it and writes header and lines in one transaction. The tables open on first use
 * and stay open until release, which also closes the form. Affiche waits in its own event loop
 * until indexBouton_ is set, so form and list callbacks run inside it. Runtime errors caught here
 * go to report, which stores the text and shows it only while messages_ is on.
 */
#include "taxes/payment/ClsRgl.h"

#include "company/services/CompanyServices.h"
#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/NotAvailable.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/RglTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopedValueRollback>

namespace {

// Both the access check in open and the hand-back in release use this number; the two must stay
// the same.
constexpr int kRight = 18;
constexpr int kHelp = 579;
const QString kTitle = QStringLiteral("Mise à jour");

// The function-local static is built on the first call, so a factory can be registered at any
// point of start-up. It stays empty until then, which Affiche tests.
std::function<std::unique_ptr<PaymentTermsForm>()>& formFactory()
{
    static std::function<std::unique_ptr<PaymentTermsForm>()> factory;
    return factory;
}

// A write given up (the user was told) ends the save.
void write(dao::Recordset& rs, bool silent)
{
    if (EnregistreModif(&rs, silent) != 0)
        throw runtime::RuntimeError(dao::err::CouldNotUpdateLocked, rs.Name());
}

} // namespace

ClsRgl::ClsRgl() = default;

// Going through release matters: it also gives back the option that open obtained, which
// destroying the recordsets alone would not do.
ClsRgl::~ClsRgl()
{
    release();
}

void ClsRgl::setFormFactory(std::function<std::unique_ptr<PaymentTermsForm>()> factory)
{
    formFactory() = std::move(factory);
}

// form_ is emptied before close runs, so whatever the closing form calls back already sees no
// form, and a nested call finds nothing to close. The form object itself dies at the end of the
// block.
void ClsRgl::closeForm()
{
    if (auto form = std::move(form_))
        form->close();
}

// Clearing refused_ lets the next use try the access check and the tables again. The record's
// code, name and lines stay in memory, but mode_ at -1 makes Maj answer 1 until a new Init.
void ClsRgl::release()
{
    closeForm();
    list_ = nullptr;
    header_.reset();
    lineSet_.reset();
    if (opened_)
        TravailExclusifEnCours(kRight);
    opened_ = false;
    refused_ = false;
    mode_ = -1;
    modified_ = false;
}

QString ClsRgl::GetZuvListeSql(const QString&) const
{
    return ZuvListeSql();
}

QVariant ClsRgl::FROMZUVIMPR(int, const QVariantList&) const
{
    return QVariant();
}

// An index outside 1 to kMaxLines reads as an empty line, while the setters, which go through
// lineAt, throw for the same index.
const ClsRgl::Line& ClsRgl::line(int i) const
{
    static const Line none;
    return i >= 1 && i <= kMaxLines ? lines_[size_t(i - 1)] : none;
}

ClsRgl::Line& ClsRgl::lineAt(int i)
{
    if (i < 1 || i > kMaxLines)
        throw runtime::RuntimeError(9, QStringLiteral("L'indice n'appartient pas à la sélection."));
    return lines_[size_t(i - 1)];
}

// The text is kept for MesErreur even when messages are off, so silent callers can still fetch the
// reason.
void ClsRgl::report(const QString& where, const QString& text)
{
    error_ = QStringLiteral("ClsRgl (") + where + QStringLiteral(")@@Erreur :") + text;
    if (messages_)
        AfficheMessage(QStringLiteral("!") + error_);
}

// Does not open anything: it is false before the first use as well as after a refusal.
bool ClsRgl::usable() const
{
    return opened_;
}

// Opens both tables once and answers from opened_ afterwards. A refusal or an error sets refused_,
// so later calls fail at once, without asking for the right or reporting again, until release
// clears it.
bool ClsRgl::open()
{
    if (opened_)
        return true;
    if (refused_)
        return false;
    try {
        if (!VerifieDroitAcces(kRight)) {
            refused_ = true;
            error_ = QStringLiteral("ClsRgl (ClasseInit)@@Erreur : accès aux modes de règlement refusé.");
            return false;
        }
        auto db = companyDatabase();
        if (!db)
            throw runtime::RuntimeError(3420, QStringLiteral("FinancModeReg"));
        // Table-type recordsets are needed here because Seek works only on them, and only once an
        // index has been chosen.
        header_ = db->OpenRecordset(QStringLiteral("FinancModeReg"), dao::dbOpenTable);
        header_->SetIndex(QStringLiteral("Code"));
        header_->SetLockEdits(false);
        lineSet_ = db->OpenRecordset(QStringLiteral("FinancModeRegLig"), dao::dbOpenTable);
        lineSet_->SetIndex(QStringLiteral("CodeLig"));
        lineSet_->SetLockEdits(false);
        opened_ = true;
    } catch (const runtime::RuntimeError& e) {
        report(QStringLiteral("ClasseInit"), QString::number(e.number()) + QLatin1Char(' ') + e.description());
        if (!header_)
            TravailExclusifEnCours(kRight);
        header_.reset();
        lineSet_.reset();
        refused_ = true;
    }
    return opened_;
}

void ClsRgl::clear()
{
    name_.clear();
    note_.clear();
    lines_ = {};
}

// Moves the shared header cursor and loads nothing into memory. When the code is found, header_
// stands on its row, ready for Edit, Delete or LitChamp.
bool ClsRgl::Positionne(const QString& id)
{
    if (!open())
        return false;
    header_->Seek(QStringLiteral("="), {id});
    return !header_->NoMatch();
}

// Looks a line up by code and line number together; lig counts from 1, as the rows are written.
bool ClsRgl::PositionneL(const QString& id, int lig)
{
    if (!open())
        return false;
    lineSet_->Seek(QStringLiteral("="), {id, lig});
    return !lineSet_->NoMatch();
}

// Needs header_ already on the record's row. Each line is reset before its lookup, so a number
// with no row ends up empty instead of keeping the previous record's values; gaps between line
// numbers are kept.
void ClsRgl::read()
{
    name_ = LitChamp(header_.get(), QStringLiteral("Libelle")).toString();
    note_ = LitChamp(header_.get(), QStringLiteral("note")).toString();
    for (int i = 1; i <= kMaxLines; ++i) {
        Line& l = lines_[size_t(i - 1)];
        l = Line();
        if (!PositionneL(code_, i))
            continue;
        l.pour = LitValeurChamp(lineSet_.get(), QStringLiteral("Pour")).toDouble();
        l.typeP = LitChamp(lineSet_.get(), QStringLiteral("Typep")).toString();
        l.nj = LitValeurChamp(lineSet_.get(), QStringLiteral("Nj")).toInt();
        l.jour = LitValeurChamp(lineSet_.get(), QStringLiteral("Jour")).toInt();
        l.modeP = LitChamp(lineSet_.get(), QStringLiteral("ModeP")).toString();
        l.moisEntier = LitValeurChamp(lineSet_.get(), QStringLiteral("MoisEntier")).toBool();
    }
}

// Replaces the whole record in memory, unsaved changes included. The code is trimmed and
// upper-cased before the lookup, so " cb1 " is searched as "CB1".
bool ClsRgl::Init(const QString& id, int flagInit)
{
    if (!open())
        return false;
    try {
        const int mode = flagInit < 0 ? (id.isEmpty() ? 1 : 0) : flagInit;
        QString code = id.trimmed().toUpper();
        // Only the creating modes draw a free code; an empty code in mode 0 or 2 is simply not
        // found.
        if ((mode == 1 || mode == 3) && code.isEmpty())
            code = NextFreeCode(QString(), messages_);
        mode_ = mode;
        code_ = code;
        // step starts from this code, so a new code typed through setVCode does not shift the
        // place in the table.
        positionCode_ = code;
        const bool found = !code.isEmpty() && Positionne(code);
        found_ = found;
        if (found)
            read();
        else
            clear();
        // A copy keeps the source's name, note and lines but must get its own code: check refuses
        // to save it while the code is empty.
        if (mode == 2)
            code_.clear();
        modified_ = false;
        // Only mode 0 fails on a missing code; the other modes then leave an empty record ready to
        // be filled in.
        return found || mode != 0;
    } catch (const runtime::RuntimeError& e) {
        report(QStringLiteral("Init"), QString::number(e.number()) + QLatin1Char(' ') + e.description());
        return false;
    }
}

// More than a lookup: the record in memory becomes the one found, or is emptied when there is
// none. Messages are muted for the call and then put back as they were.
bool ClsRgl::Existe(const QString& id)
{
    const bool shown = messages_;
    messages_ = false;
    const bool found = Init(id, 0);
    messages_ = shown;
    return found;
}

bool ClsRgl::Lit(const QString& id)
{
    const bool shown = messages_;
    messages_ = false;
    // Its callers take true for "the code exists"; mode 3 alone answers true
    // for any code.
    const bool found = Init(id, 3) && found_;
    messages_ = shown;
    return found;
}

// The search is made on the header table, so it needs the tables open; an empty string comes back
// when they are not.
QString ClsRgl::NextFreeCode(const QString& id, bool flagMes)
{
    if (!open())
        return QString();
    return ProchainCode(header_.get(), QStringLiteral("Code"), 4, id, flagMes).toString();
}

void ClsRgl::setVCode(const QString& v)
{
    if (v != code_) {
        code_ = v.trimmed().toUpper();
        modified_ = true;
    }
}

void ClsRgl::setVNom(const QString& v)
{
    if (v != name_) {
        name_ = v;
        modified_ = true;
    }
}

void ClsRgl::setVNote(const QString& v)
{
    if (v != note_) {
        note_ = v;
        modified_ = true;
    }
}

// A share of 0 means the line is unused, so its type, delay, day and means are wiped with it.
// Comparing with the copy taken first keeps modified_ unchanged when nothing really differs.
void ClsRgl::setVPour(int i, double v)
{
    Line& l = lineAt(i);
    const Line before = l;
    l.pour = v;
    if (v == 0)
        l = Line();
    modified_ = modified_ || !(l == before);
}

// Brings the other fields in line with the type: "N" drops the day, "C" drops day, delay and whole
// months, "D" turns whole months on. The remaining fields stay as entered.
void ClsRgl::setVTypeP(int i, const QString& v)
{
    Line& l = lineAt(i);
    const Line before = l;
    l.typeP = v;
    if (v == QLatin1String("N"))
        l.jour = 0;
    if (v == QLatin1String("C")) {
        l.jour = 0;
        l.nj = 0;
        l.moisEntier = false;
    }
    if (v == QLatin1String("D"))
        l.moisEntier = true;
    modified_ = modified_ || !(l == before);
}

// Keeps type and delay consistent, an empty type counting as "C". On an empty type a delay of 30
// gives "N"; setting that back to 0 gives "C", whereas "F" with 0 stays "F".
void ClsRgl::setVNj(int i, int v)
{
    Line& l = lineAt(i);
    const Line before = l;
    l.nj = v;
    const bool cash = l.typeP.isEmpty() || l.typeP == QLatin1String("C");
    // End of month with no delay is a due date of its own, not cash.
    if (v == 0 && !cash && l.typeP != QLatin1String("F"))
        l.typeP = QStringLiteral("C");
    else if (v != 0 && cash)
        l.typeP = QStringLiteral("N");
    modified_ = modified_ || !(l == before);
}

void ClsRgl::setVJour(int i, int v)
{
    Line& l = lineAt(i);
    modified_ = modified_ || l.jour != v;
    l.jour = v;
}

void ClsRgl::setVModeP(int i, const QString& v)
{
    Line& l = lineAt(i);
    modified_ = modified_ || l.modeP != v;
    l.modeP = v;
}

void ClsRgl::setVMoisEntier(int i, bool v)
{
    Line& l = lineAt(i);
    modified_ = modified_ || l.moisEntier != v;
    l.moisEntier = v;
}

// Returns the first problem as user text, or an empty string when the record may be saved. Lines
// with a share of 0 escape the delay tests and add nothing to the total.
QString ClsRgl::check() const
{
    if (code_.trimmed().isEmpty() || name_.trimmed().isEmpty()) {
        QString missing;
        if (code_.trimmed().isEmpty())
            missing += QStringLiteral("le code,");
        if (name_.trimmed().isEmpty())
            missing += QStringLiteral("la désignation,");
        // Each missing item brings its own trailing comma; this drops the last one.
        missing.chop(1);
        return QStringLiteral("Veuillez renseigner ") + missing + QLatin1Char('.');
    }
    double total = 0;
    for (const Line& l : lines_) {
        const bool cash = l.typeP.isEmpty() || l.typeP == QLatin1String("C");
        if (l.pour != 0 && l.nj == 0 && !cash && l.typeP != QLatin1String("F"))
            return QStringLiteral("Pour un type de paiement non comptant,@le nombre de jour doit être renseigné !");
        // A delay of 45 leaves 15 and is refused, 60 leaves 0 and passes. 0 passes too, which an
        // "F" line relies on.
        if (l.pour != 0 && l.moisEntier && l.nj % 30 != 0)
            return QStringLiteral("Pour un type de calcul en mois entier,@le nombre de jour doit être un multiple de "
                                  "30,@(Par exemple : 30, 60, 90...).");
        total += l.pour;
    }
    // Rounding removes binary noise from the sum: 33.33 + 33.33 + 33.34 passes, while three times
    // 33.33 gives 99.99 and is refused.
    if (Arrondit(total, 4) != 100)
        return QStringLiteral("La somme des pourcentages doit être égale à 100 !");
    return QString();
}

// Writes the header, then the lines, under one transaction. A write that is given up throws out of
// here before commit is reached, and Maj turns that into a result of 1.
bool ClsRgl::writeRecord()
{
    const bool silent = !messages_;
    tables::PaymentTermTransaction transaction;
    if (!transaction.started())
        return false;
    // The lookup also places header_ on the row that Edit will change.
    if (Positionne(code_)) {
        header_->Edit();
    } else {
        header_->AddNew();
        header_->Fields(QStringLiteral("DateCreation")).SetValue(QDateTime::currentDateTime());
        EcritDernierCode(NomTable(), code_);
    }
    header_->Fields(QStringLiteral("DateModification")).SetValue(QDateTime::currentDateTime());
    header_->Fields(QStringLiteral("Code")).SetValue(code_);
    // Cut to the column's size, so the stored name can be shorter than the one kept in memory.
    header_->Fields(QStringLiteral("Libelle")).SetValue(name_.left(header_->Fields(QStringLiteral("Libelle")).Size()));
    header_->Fields(QStringLiteral("note")).SetValue(note_);
    write(*header_, silent);
    for (int i = 1; i <= kMaxLines; ++i) {
        const Line& l = line(i);
        const bool stored = PositionneL(code_, i);
        // A line emptied since the last save must lose its row: going from three lines to two
        // deletes row 3, which read would otherwise bring back.
        if (l.pour == 0) {
            if (stored)
                lineSet_->Delete();
            continue;
        }
        if (stored)
            lineSet_->Edit();
        else
            lineSet_->AddNew();
        lineSet_->Fields(QStringLiteral("Code")).SetValue(code_);
        lineSet_->Fields(QStringLiteral("Lig")).SetValue(i);
        lineSet_->Fields(QStringLiteral("Pour")).SetValue(l.pour);
        lineSet_->Fields(QStringLiteral("Jour")).SetValue(l.jour);
        lineSet_->Fields(QStringLiteral("Nj")).SetValue(l.nj);
        lineSet_->Fields(QStringLiteral("ModeP")).SetValue(l.modeP);
        lineSet_->Fields(QStringLiteral("Typep")).SetValue(l.typeP);
        // setVMoisEntier can set the flag after the type was chosen, so it is forced to false
        // again for "C".
        lineSet_->Fields(QStringLiteral("MoisEntier")).SetValue(l.typeP == QLatin1String("C") ? false : l.moisEntier);
        write(*lineSet_, silent);
    }
    return transaction.commit(silent) == 0;
}

// Order matters: state, then changes, then check, then the overwrite question, then the write. An
// unchanged record answers 2 without being checked.
int ClsRgl::Maj()
{
    if (mode_ < 0 || !opened_)
        return 1;
    if (!modified_)
        return 2;
    const QString problem = check();
    if (!problem.isEmpty()) {
        error_ = problem;
        if (messages_)
            AfficheMessage(QStringLiteral("!#") + problem, kTitle, QVariant(), kHelp);
        return 1;
    }
    bool replaced = false;
    try {
        // Only creation and copy ask before replacing an existing code. With messages off no
        // question is put and the existing record is replaced.
        if ((mode_ == 1 || mode_ == 2) && Positionne(code_) && messages_) {
            const int answer = AfficheMessage(QStringLiteral("?#Le règlement ") + code_
                                                  + QStringLiteral(" existe déjà.@Ces données vont être remplacées par "
                                                                   "votre saisie@Confirmez-vous cette mise à jour ?"),
                                              kTitle, QStringLiteral("&Oui;+-&Non"));
            if (answer != 1)
                return 1;
        }
        // Must be read before the write, since afterwards the code exists in both cases and the
        // list could not tell a new row from a changed one.
        replaced = Positionne(code_);
        if (!writeRecord())
            return 1;
    } catch (const runtime::RuntimeError& e) {
        report(QStringLiteral("ClasseMaj"), QString::number(e.number()) + QLatin1Char(' ') + e.description());
        return 1;
    }
    // Reached only after a successful commit, so a failed save keeps modified_ set and can be
    // tried again.
    modified_ = false;
    positionCode_ = code_;
    if (list_) {
        // The list follows the saved code: that move is not the user's.
        const QScopedValueRollback<bool> following(listFollows_, true);
        if (replaced)
            list_->reload();
        else
            list_->regenerate(QStringLiteral("Code"), code_);
    }
    return 0;
}

// Counts "nothing to write" as success: only a result of 1 gives false.
bool ClsRgl::Ecrit()
{
    const bool shown = messages_;
    messages_ = false;
    const int result = Maj();
    messages_ = shown;
    return result != 1;
}

// An empty id deletes the record in memory; another id is loaded first and becomes the current
// record. With fromZuvListe the header row is left for the list's removeCode.
bool ClsRgl::Supprime(const QString& id, bool fromZuvListe)
{
    if (!open())
        return false;
    try {
        if (!id.isEmpty() && !Init(id, 0))
            return false;
        tables::PaymentTermTransaction transaction;
        if (!transaction.started())
            return false;
        // Row by row through the index: the code never becomes SQL text.
        lineSet_->Seek(QStringLiteral(">="), {code_, 0});
        while (!lineSet_->NoMatch() && !lineSet_->Eof()
               && LitChamp(lineSet_.get(), QStringLiteral("Code")).toString().compare(code_, Qt::CaseInsensitive) == 0) {
            lineSet_->Delete();
            // Delete leaves the cursor on the removed row, so it has to move on before the next
            // row's code is read.
            lineSet_->MoveNext();
        }
        if (!fromZuvListe && Positionne(code_))
            header_->Delete();
        return transaction.commit(!messages_) == 0;
    } catch (const runtime::RuntimeError& e) {
        report(QStringLiteral("Supprime"), QString::number(e.number()) + QLatin1Char(' ') + e.description());
        return false;
    }
}

bool ClsRgl::InitIdSaisi(const QString& code, QWidget* parent)
{
    if (code.trimmed().isEmpty())
        return false;
    if (Existe(code))
        return true;
    // Existe also answers false when the tables could not be opened; offering to create the code
    // would make no sense then.
    if (!opened_)
        return false;
    const int answer = AfficheMessage(QStringLiteral("?#Ce mode de règlement n'existe pas.@Souhaitez-vous le créer ?"),
                                      QStringLiteral("Mode de règlement"), QStringLiteral("&Oui;+-&Non"), kHelp);
    if (answer != 1)
        return false;
    Init(code, 3);
    Affiche(parent);
    return true;
}

void ClsRgl::Affiche(QWidget* parent)
{
    if (!form_ && !formFactory()) {
        AfficheNonDisponible(QStringLiteral("Mode de règlement"));
        return;
    }
    try {
        // One turn per showing of the form. indexBouton_ is reset before show, so an answer given
        // while the form is being shown is not lost.
        for (;;) {
            if (!form_)
                form_ = formFactory()();
            indexBouton_ = -1;
            form_->show(*this, parent);
            // The list's quit button may close the form meanwhile.
            while (indexBouton_ < 0 && form_)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // After a validated creation Init prepares a new record and the same form object is
            // shown again; any other answer, or another mode, ends the loop.
            if (indexBouton_ == 1 && mode_ == 1 && form_) {
                Init();
                continue;
            }
            closeForm();
            return;
        }
    } catch (const runtime::RuntimeError& e) {
        report(QStringLiteral("Affiche"), QString::number(e.number()) + QLatin1Char(' ') + e.description());
        closeForm();
    }
}

void ClsRgl::CodeAGerer(const QString&, const QString& idCode)
{
    if (Init(idCode, idCode.isEmpty() ? 1 : 0))
        Affiche();
}

// Returning before Init at either end leaves the record in memory untouched. A record being
// created has no row to start from, and a copy has no code yet, so both answer false.
bool ClsRgl::step(bool forward)
{
    if (!open() || code_.isEmpty())
        return false;
    try {
        if (!Positionne(positionCode_.isEmpty() ? code_ : positionCode_))
            return false;
        if (forward)
            header_->MoveNext();
        else
            header_->MovePrevious();
        if (header_->Eof() || header_->Bof())
            return false;
        return Init(LitChamp(header_.get(), QStringLiteral("Code")).toString(), 0);
    } catch (const runtime::RuntimeError& e) {
        report(QStringLiteral("Init"), QString::number(e.number()) + QLatin1Char(' ') + e.description());
        return false;
    }
}

bool ClsRgl::Precedent()
{
    return step(false);
}

bool ClsRgl::Suivant()
{
    return step(true);
}

// Called by the list, possibly while Affiche is waiting. The pointer is kept for Maj, which
// refreshes the list after a save; it is not owned and release drops it.
void ClsRgl::FromZUVListe(PaymentTermsList* liste, const QString&, int indexBouton)
{
    list_ = liste;
    const QString code = liste ? liste->currentCode() : QString();
    switch (indexBouton) {
    case -1:
        // Moves made by the list while Maj refreshes it are ignored, otherwise they would reload
        // the record just saved.
        if (form_ && !code.isEmpty() && !listFollows_) {
            Init(code, 0);
            form_->refresh(*this);
        }
        break;
    case 0:
        // Ends the wait in Affiche, which then finds the form already closed.
        indexBouton_ = 0;
        release();
        break;
    case 1:
        if (Init())
            Affiche(liste ? liste->opener() : nullptr);
        break;
    case 2:
    case 5:
        if (!code.isEmpty() && Init(code, indexBouton == 2 ? 0 : 2))
            Affiche(liste ? liste->opener() : nullptr);
        break;
    case 3:
        SupprimeFromZuvListe(liste);
        break;
    case 4:
        if (liste)
            liste->print(QStringLiteral("LISTMODREG"));
        break;
    default:
        break;
    }
}

void ClsRgl::FromRgltRech(PaymentTermsList* liste, const QString&, int indexBouton)
{
    list_ = liste;
    if (indexBouton == 0) {
        release();
        return;
    }
    const QString code = liste ? liste->currentCode() : QString();
    if ((indexBouton == 1 || indexBouton == 2) && !code.isEmpty())
        Init(code, 0);
}

// The codes are copied out first, because removeCode changes the list during the loop. Each code
// leaves the list only when its lines were deleted.
void ClsRgl::SupprimeFromZuvListe(PaymentTermsList* liste)
{
    if (!liste)
        return;
    const QStringList codes = liste->selectedCodes();
    if (codes.isEmpty()
        || !liste->confirmDeletion(QStringLiteral("Note : La suppression des modes de règlement peut entraîner@des "
                                                  "incohérences s'ils sont associés à des clients ou fournisseurs.")))
        return;
    const bool shown = messages_;
    // With several codes messages are muted for the whole loop, so a series of failures does not
    // open one box after another.
    messages_ = codes.size() == 1 && shown;
    for (const QString& code : codes)
        if (Supprime(code, true))
            liste->removeCode(code);
    messages_ = shown;
    // Supprime made each deleted record the current one, so the row the list now stands on is
    // loaded again and an open form redrawn.
    const QString current = liste->currentCode();
    if (!current.isEmpty() && Init(current, 0) && form_)
        form_->refresh(*this);
}
