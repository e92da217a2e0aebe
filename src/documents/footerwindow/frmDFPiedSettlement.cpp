// The footer's settlement: retention, payment terms and schedule, the
// checks before saving, the save, printing and what follows it.
#include "documents/footerwindow/frmDFPied.h"

#include "core/errors/GereErreur.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "documents/bodyprint/BodyPrintRecord.h"
#include "documents/engine/StoredDocument.h"
#include "documents/footer/Balancing.h"
#include "documents/footer/FooterSave.h"
#include "documents/footerwindow/FooterEdition.h"
#include "documents/footerwindow/FooterHooks.h"
#include "core/records/Fiche.h"
#include "core/records/ChampsFiche.h"
#include "core/records/FicheListe.h"
#include "core/records/frmSupplement.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/LibraryState.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/Edition.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "taxes/payment/ClsRgl.h"
#include "taxes/paymentwindow/PaymentTermsCode.h"

#include <QDate>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>

// Fills the settlement part from the header and the figures and sets what is visible and editable
// there. The schedule and its buttons show on invoices and credit notes, but only an unlocked
// invoice can use them.
void frmDFPied::showSettlement()
{
    const FooterHeader& h = footer_.header();
    const FooterFigures& g = footer_.figures();
    const bool invoice = footer_.facture();
    filling_ = true;
    field(FooterField::RG)->setValeur(h.rg);
    field(FooterField::MontantRG)->setValeur(footer_.shown(g.retenue));
    field(FooterField::DateRG)->setDateValue(h.dateRG);
    field(FooterField::NetApresRG)->setValeur(footer_.shown(g.netApresRG));
    if (field(FooterField::ModReg)->Text() != h.modReg)
        field(FooterField::ModReg)->SetText(h.modReg);
    filling_ = false;
    Reglement->setVisible(!footer_.avoir());
    for (FooterField f : {FooterField::RG, FooterField::MontantRG, FooterField::NetApresRG})
        field(f)->setVisible(invoice);
    // The release date has a meaning only with a retention, so it appears and disappears as the
    // rate moves away from or back to 0.
    field(FooterField::DateRG)->setVisible(invoice && h.rg != 0);
    const bool schedule = !footer_.devis();
    Picture1->setVisible(schedule);
    Picture1->setEnabled(invoice && !IsPieceLock());
    for (int i : {6, 7, 8})
        Bouton[size_t(i)]->setVisible(schedule);
    for (int i : {6, 7, 8})
        Bouton[size_t(i)]->setEnabled(invoice && !IsPieceLock());
    dateRGLabel_->setVisible(invoice && h.rg != 0);
    const bool editable = !IsPieceLock();
    // Skipped while the window is hidden; ActiveForm therefore calls showFigures again after show.
    if (schedule && isVisible()) {
        schedule_.Ech_InitScroll();
        schedule_.fill();
    }
    for (FooterField f : {FooterField::RG, FooterField::DateRG, FooterField::ModReg})
        field(f)->setReadOnly(!editable);
}

// To be called after whatever changes the net to pay, so that the due dates add up to it again.
// Does nothing for estimates and credit notes, and does not redraw.
void frmDFPied::netChanged()
{
    if (footer_.facture())
        footer_.respread();
}

// The new rate changes the net, so the due dates are spread again before the redraw. modified_ has
// already been set by fieldLeft.
void frmDFPied::retentionLeft()
{
    footer_.setRG(field(FooterField::RG)->valeur());
    netChanged();
    showFigures();
}

void frmDFPied::dateRGLeft()
{
    footer_.header().dateRG = field(FooterField::DateRG)->dateValue();
}

// Checks the code in the field, updates the displayed name and takes the code into the header.
// False means the code was refused and the focus put back in the field, so callers stop there.
// Callers also do the redraw.
bool frmDFPied::modRegLeft()
{
    ctl::StdSais* sais = field(FooterField::ModReg);
    if (!taxes::LitCodeModeReglement(this, sais, NomModReg, sais->ValeurGotFocus())) {
        sais->GardeFocus();
        sais->setFocus();
        return false;
    }
    footer_.header().modReg = sais->Text().trimmed();
    if (footer_.facture()) {
        QString erreur;
        // If the schedule cannot be built from the terms the user is told why, but the code is
        // kept and the method still succeeds.
        if (const auto db = companyDatabase(); db && !footer_.scheduleFromTerms(*db, &erreur))
            AfficheMessage(QStringLiteral("!#") + erreur, QStringLiteral("Financier"));
    }
    return true;
}

// Gives the customer's name for the validation messages. Without a database or a customer record
// it falls back on the code, so a code C12 gives "[C12].".
QString frmDFPied::customerText() const
{
    const QString code = footer_.header().codeClient;
    if (const auto db = companyDatabase()) {
        auto rs = openDocumentHeader(*db, QStringLiteral("Client"), code);
        if (rs)
            return readColumn(*rs, QStringLiteral("Nom")).toString().trimmed();
    }
    return QLatin1Char('[') + code + QStringLiteral("].");
}

// Validates, then saves the footer together with the body. True means the caller may go on, and
// false that the user has to stay in the footer. quitter is only passed on to the body.
bool frmDFPied::enregistre(bool quitter)
{
    // There is nothing to save on a locked document, and returning true lets printing and leaving
    // continue.
    if (IsPieceLock())
        return true;
    const AskUser ask = [](const QString& texte, const QString& titre, const QString& boutons) {
        // An empty button list becomes a null QVariant rather than an empty string.
        return AfficheMessage(texte, titre, boutons.isEmpty() ? QVariant() : QVariant(boutons));
    };
    // Each refusal takes the user to the place to correct: the price update field, the postes
    // window or the schedule. Nothing has been written at this point.
    switch (validateFooter(footer_.validationFigures(customerText()), ask, documentSettings().DecPTot)) {
    case Validation::Accepted:
        break;
    case Validation::FocusPriceUpdate:
        DonneFocus(field(FooterField::MontantActua));
        return false;
    case Validation::OpenFooterLines:
        BtnAna_Click(0);
        return false;
    case Validation::FocusSchedule:
        schedule_.focus();
        return false;
    case Validation::Refused:
        return false;
    }
    const auto db = companyDatabase();
    if (!db)
        return false;
    AfficheEtat(QStringLiteral("Enregistrement en cours ..."));
    const FooterFigures& g = footer_.figures();
    // True when the calculated and the real VAT differ in the calculation currency, as with 19.60
    // against 19.61. The body receives it with its own validation.
    const bool gardeTTC = g.totalTVA.in(footer_.header().calculEuro) != g.tvaReelle.in(footer_.header().calculEuro);
    bool ok = false;
    try {
        FooterRecord record = footer_.record(QDate::currentDate());
        QWidget* sup = nullptr;
        int last = -1;
        if (header_)
            header_->GetFrmSup(sup, last);
        // The extra fields are written by a callback during the save, and only if the supplement
        // window exists and has at least one field.
        if (auto* window = qobject_cast<frmSupplement*>(sup); window && last >= 0)
            record.extraFields = [window, last](dao::Recordset& h) { EcritChampsFiche(&h, window->RubSup, last); };
        record.acomptePaye = acomptePaye_;
        if (const QString etat = etatAcompte(acomptePaye_.action); !etat.isEmpty())
            AfficheEtat(etat);
        // The body's validation is handed to saveFooter as a callback, so its result counts in the
        // outcome of the save. Without a body it counts as successful.
        ok = saveFooter(*db, record, [&] { return !body() || body()->ValideCorps(quitter, gardeTTC); });
    } catch (const runtime::RuntimeError& e) {
        GereErreur(windowTitle() + QStringLiteral(" (DZ)"), e);
        ok = false;
    }
    AfficheEtat(mesDisabled_);
    // The flag and the payment decision are cleared only after success, so a failed save can be
    // tried again with the same choices.
    if (ok) {
        modified_ = false;
        acomptePaye_ = {};
    }
    return ok;
}

void frmDFPied::quitter()
{
    if (modified_ && !IsPieceLock()) {
        const int r = AfficheMessage(QStringLiteral("?#Enregistrer les modifications avant de quitter ?"),
                                     QStringLiteral("Quitter"), QStringLiteral("&Oui;&Non;+-&Annuler"));
        // 3 is the cancel button, and 0 is treated the same way. Answer 2 skips the save and
        // closes, dropping the changes; a failed save keeps the windows open.
        if (r == 3 || r == 0)
            return;
        if (r == 1 && !enregistre(true))
            return;
    }
    closeWindows();
}

// Puts all three windows away without asking or saving, so unsaved changes must be settled before
// the call.
void frmDFPied::closeWindows()
{
    hide();
    AfficheEtat(QString());
    if (body())
        body()->CacheCorps();
    if (header_) {
        header_->hide();
        header_->close();
    }
}

void frmDFPied::imprime()
{
    // The edition below is given the database, the kind and the code rather than the figures on
    // screen, so changes must be stored before printing.
    if (modified_ && !enregistre())
        return;
    const bool devis = footer_.devis();
    printing::PrintDialogRequest request;
    request.typeParam = body::printListCode(devis);
    request.numero = printing::LitParamDefaut(request.typeParam);
    request.mode = printing::SortieParDefaut();
    request.exemplaires = 1;
    const printing::PrintDialogRequest::Choice choice = printing::SaisieEdition(request);
    if (choice.valid) {
        printing::DescriptionEdition edition;
        edition.TypeEdition = request.typeParam;
        edition.NumParam = choice.numero;
        edition.Sortie = choice.mode;
        edition.Exemplaires = choice.exemplaires;
        // Named and addressed as the body names and addresses it: the PDF's
        // file name carries the customer whatever the output.
        edition.Titre = body::printTitle(typeDF_, code_);
        if (header_) {
            body::FaxAddressee fax;
            header_->GetFaxClient(fax.numero, fax.idTiers, fax.nomTiers);
            body::addressPrintRecord(edition, fax, QDateTime::currentDateTime());
        }
        auto caller = std::make_shared<FooterEdition>(companyDatabase(), typeDF_, code_, footer_.header().calculEuro,
                                                      windowTitle());
        // edition_ does not own the edition; it lets FROMZUVIMPR find it for as long as it lives.
        edition_ = caller;
        caller->run(edition);
    }
    // Reached also when the print dialog gave no valid choice, so the windows are put away in that
    // case too.
    apresImpression();
}

// Passes the print engine's messages on to the current edition. The answer is an empty QVariant
// when no edition is alive or when an error is caught.
QVariant frmDFPied::FROMZUVIMPR(int Msg, const QVariantList& ARG)
{
    QVariant answer;
    handleErrors(windowTitle() + QStringLiteral(" (IS)"), [&] {
        if (const auto caller = edition_.lock())
            answer = caller->FROMZUVIMPR(Msg, ARG);
    });
    return answer;
}

void frmDFPied::apresImpression()
{
    // CreationDF(0) tells whether the header takes over from here. In that case the footer and the
    // body are put away first, and the header is left open and called again with 1; otherwise
    // everything closes.
    if (header_ && header_->CreationDF(0)) {
        hide();
        if (body()) {
            body()->CacheCorps();
            body()->FermeCorps();
        }
        header_->CreationDF(1);
        return;
    }
    closeWindows();
}

void frmDFPied::solder()
{
    if (!footer_.header().balancingOffered() || IsPieceLock())
        return;
    const int dec = documentSettings().DecPTot;
    const bool euro = footer_.header().calculEuro;
    // The difference is worked out in the calculation currency, whatever currency is on display. A
    // difference of 0 only shows the message.
    const double ecart = balancingDifference(footer_.figures(), euro, dec);
    const QString titre = QStringLiteral("Solder une affaire établie en Francs");
    const QString texte = balancingMessage(ecart, euro ? QStringLiteral("Eur") : QStringLiteral("FrF"), dec);
    if (ecart == 0) {
        AfficheMessage(texte, titre);
        return;
    }
    if (AfficheMessage(texte, titre, QStringLiteral("&Solder;+-&Annuler")) != 1)
        return;
    // Nothing changes unless the body accepts the adjustment. GetInfosPied redraws before the due
    // dates are spread, hence the second showFigures at the end.
    if (body() && body()->MajRegulEuro(ecart)) {
        modified_ = true;
        GetInfosPied();
        netChanged();
        showFigures();
    }
}

void frmDFPied::openLetter()
{
    const QString titre = (footer_.devis() ? QStringLiteral("Lettre de pied [Devis ") : QStringLiteral("Lettre de pied [Facture "))
                          + code_ + QLatin1Char(']');
    // The letter is edited on a copy. A locked document can still be opened for reading, but the
    // header and modified_ are then left alone.
    QString lettre = footer_.header().lettrePied;
    bool changed = false;
    if (const auto& editor = footer::hooks().lettre) {
        // An empty optional means the editor brought back no new text. Without a hook the general
        // memo window is used, which changes the copy in place.
        if (const std::optional<QString> edited = editor(this, titre, lettre, IsPieceLock())) {
            lettre = *edited;
            changed = true;
        }
    } else {
        changed = OuvreMemo(1, this, Bouton[4], lettre, titre, IsPieceLock());
    }
    if (changed && !IsPieceLock()) {
        footer_.header().lettrePied = lettre;
        modified_ = true;
    }
    AfficheImageLettre(Bouton[4], footer_.header().lettrePied);
}

void frmDFPied::openNote()
{
    const QString titre = (footer_.devis() ? QStringLiteral("Note [Devis ") : QStringLiteral("Note [Facture ")) + code_
                          + QLatin1Char(']');
    // Worked on as a copy, like the letter, and written back only if it changed and the document
    // is not locked.
    QString note = footer_.header().note;
    if (OuvreMemo(1, this, Note, note, titre, IsPieceLock()) && !IsPieceLock()) {
        footer_.header().note = note;
        modified_ = true;
    }
    OuvreMemo(2, this, Note, note);
}

void frmDFPied::openSupplement()
{
    QWidget* sup = nullptr;
    int last = -1;
    if (header_)
        header_->GetFrmSup(sup, last);
    if (last < 0)
        return;
    auto* window = qobject_cast<frmSupplement*>(sup);
    if (!window)
        return;
    // Set on opening, whether or not a field is then changed, because edits made in that window
    // are not reported back to this method.
    modified_ = true;
    window->setTitre(QStringLiteral("Supplément ") + windowTitle());
    window->Ouvre();
}

// Opens the list of payment terms or the calendar for the field. A read-only or hidden field is
// skipped, which keeps a locked document from being changed this way.
void frmDFPied::search(FooterField f)
{
    ctl::StdSais* sais = field(f);
    if (!loaded_ || !sais || sais->isReadOnly() || !sais->isVisible())
        return;
    guard(" (SR)", [&] {
        if (f == FooterField::ModReg)
            lists::OuvreListe(this, QStringLiteral("MODREG"), this, QStringLiteral("Recherche"));
        else if (f == FooterField::DateRG)
            frmCalendrier::PopupCalendrier(this, sais);
    });
}

// Receives the choice made in the payment terms list; other lists and other buttons are ignored,
// and a null identifier leaves the field alone.
void frmDFPied::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!loaded_ || !FListe || indexBouton != 0 || TypeListe.compare(QLatin1String("MODREG"), Qt::CaseInsensitive) != 0)
        return;
    guard(" (SR)", [&] {
        const QVariant id = FListe->GetID();
        if (id.isNull())
            return;
        ctl::StdSais* sais = field(FooterField::ModReg);
        // The text goes in first because modRegLeft reads the code from the field. modified_ is
        // set only once that code has been accepted.
        sais->SetText(id.toString());
        if (!modRegLeft())
            return;
        modified_ = true;
        showFigures();
    });
}
