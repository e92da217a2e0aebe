/*
 * Loads a document into the footer, displays its computed figures and feeds what the user types
 * back into them. ActiveForm resets the state, load fills footer_, and showFigures redraws
 * everything through showStates and showSettlement. When a field is left, fieldLeft sorts the
 * input by field and hands it to the matching handler. Amounts on screen are in the display
 * currency, so they are converted on the way in and out. A change that moves the net has to be
 * followed by netChanged and a redraw for the due dates to stay in step.
 */
#include "documents/footerwindow/frmDFPied.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/OpenerWindow.h"
#include "core/forms/ScreenFit.h"
#include "core/forms/WindowChildren.h"
#include "core/positions/PositionFiche.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/format/Numbers.h"
#include "core/settings/DocumentSettings.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/tables/Tables.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "taxes/payment/ClsRgl.h"
#include "documents/footer/Schedule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <optional>

namespace {

// A blank code and a code that ClsRgl cannot read both give an empty name.
QString termsName(const QString& code)
{
    if (code.trimmed().isEmpty())
        return QString();
    ClsRgl terms;
    terms.SetMessage(false);
    return terms.Lit(code.trimmed()) ? terms.vNom() : QString();
}

// Only these five fields are totals that can be typed over. typedTotal dereferences the result
// without a test, so fieldLeft checks it before calling.
std::optional<TypedTotal> typedKind(FooterField f)
{
    switch (f) {
    case FooterField::MontantActua: return TypedTotal::MontantActua;
    case FooterField::TotalHT: return TypedTotal::TotalHT;
    case FooterField::TotalHTNet: return TypedTotal::TotalHTNet;
    case FooterField::TotalTTC: return TypedTotal::TotalTTC;
    case FooterField::PourcentActua: return TypedTotal::PourcentActua;
    default: return std::nullopt;
    }
}

} // namespace

void frmDFPied::InitForm(frmDFEntete* FEntete, FooterBody* FCorps, const QString& TypeDF)
{
    header_ = FEntete;
    body_ = FCorps;
    // FooterBody is cast across to QObject, which works only if the concrete body derives from
    // both; otherwise the pointer is null, and ActiveForm then skips declaring the transient
    // owner.
    bodyObject_ = dynamic_cast<QObject*>(FCorps);
    bodyIsObject_ = bodyObject_ != nullptr;
    typeDF_ = TypeDF.trimmed().toUpper();
}

// The same window serves one document after another, so each activation sets the per-document
// state again before loading. FlagModif lets the caller hand over a document that already has
// unsaved changes.
void frmDFPied::ActiveForm(const QString& TypeDF, const QString& Code, const QString& Titre,
                           const QString& MesDisabled, bool FlagModif, double TransAcompte, bool FlagCalcEuro)
{
    guard(" (AFE)", [&] {
        typeDF_ = TypeDF.trimmed().toUpper();
        code_ = Code.trimmed();
        titre_ = Titre;
        mesDisabled_ = MesDisabled;
        modified_ = FlagModif;
        // A payment decision left from the previous document would otherwise be saved with this
        // one.
        acomptePaye_ = {};
        currencySwitched_ = false;
        if (layoutKind_ != typeDF_)
            layoutKind();
        AfficheEtat(mesDisabled_);
        // On failure load has already told the user and closed the header, so the footer is not
        // shown.
        if (!load())
            return;
        footer_.setAffEuro(FlagCalcEuro);
        // Owned by its body for the window system, so that a click on the
        // main window or the body does not hide it.
        forms::keepInFront(this);
        if (auto* body = qobject_cast<QWidget*>(bodyObject_.data()))
            forms::declareTransient(this, body);
        if (!isVisible()) {
            // Its figures set its width: placed at its size of before, a
            // move once shown races the window manager's own placing.
            showFigures();
            positions::centreOnScreen(this);
        }
        show();
        // Not a repeat of the call above: showSettlement fills the schedule grid only while the
        // window is visible, so the grid gets its rows here.
        showFigures();
        forms::fitOnScreen(this);
        raise();
        activateWindow();
        focusFirst();
        // Comes last, since it asks a question and works on fields that must already be filled. A
        // transferred deposit of 0, or a document that is not an invoice, asks nothing.
        if (TransAcompte != 0 && footer_.facture())
            offerTransferredDeposit(TransAcompte);
    });
}

// Sets what depends only on the kind of document, once per change of kind. Avancement starts
// hidden because it depends on the loaded document; showStates decides on it later.
void frmDFPied::layoutKind()
{
    layoutKind_ = typeDF_;
    const bool estimate = typeDF_ == QLatin1String("DEVCLI");
    Temps->setVisible(estimate);
    Avancement->setVisible(false);
    Vide->setVisible(!estimate);
    const bool avoir = typeDF_ == QLatin1String("AVOIRCLI");
    for (FooterField f : {FooterField::Acompte, FooterField::NetAPayer}) {
        // The net to pay is visible for every kind; only the deposit row disappears on a credit
        // note.
        field(f)->setVisible(!avoir || f == FooterField::NetAPayer);
        // The row labels have no member of their own and are found by position: column 0, row 8
        // for the deposit and row 9 for the net. Moving rows in the Totaux grid means changing
        // these numbers.
        if (QWidget* label = static_cast<QGridLayout*>(Totaux->layout())->itemAtPosition(f == FooterField::Acompte ? 8 : 9, 0)->widget())
            label->setVisible(!avoir || f == FooterField::NetAPayer);
        currencyLabel(f)->setVisible(!avoir || f == FooterField::NetAPayer);
    }
}

// Returns false when there is no database or no such document. loaded_ then stays false, which
// makes the buttons, fieldLeft and closeEvent do nothing.
bool frmDFPied::load()
{
    const auto db = companyDatabase();
    if (!db || !footer_.load(*db, typeDF_, code_)) {
        AfficheMessage(QStringLiteral("!#Pièce n° ") + code_ + QStringLiteral(" non trouvé !"),
                       QStringLiteral("Erreur Interne"));
        loaded_ = false;
        if (header_)
            header_->close();
        return false;
    }
    loaded_ = true;
    // The body's totals are handed over before the schedule is looked at, because the default due
    // date below is computed from the net.
    if (body())
        footer_.setInfos(body()->InfosPied());
    if (footer_.facture()) {
        footer_.loadSchedule(*db);
        // Nothing scheduled yet: the default due date takes the whole net.
        if (scheduleTotal(footer_.echeances(), documentSettings().DecPTot) == 0)
            footer_.respread();
    }
    NomModReg->setText(termsName(footer_.header().modReg));
    return true;
}

// Fetches the totals from the body again and redraws. typedTotal and solder call it after asking
// the body to change its prices.
void frmDFPied::GetInfosPied()
{
    if (!loaded_ || !body())
        return;
    footer_.setInfos(body()->InfosPied());
    showFigures();
}

// Takes over new totals for the postes and redraws; the change counts as unsaved even if the
// totals are the same as before.
void frmDFPied::RetourPostes(const TotauxDocument& infos)
{
    guard(" (RP)", [&] {
        if (!loaded_)
            return;
        modified_ = true;
        footer_.setPostes(infos);
        showFigures();
    });
}

void frmDFPied::SetTypeTva(bool FlagTVAEncais)
{
    // Only a real change marks the document as modified; setting the same value again does not.
    if (footer_.header().tvaEnc != FlagTVAEncais)
        modified_ = true;
    footer_.header().tvaEnc = FlagTVAEncais;
}

void frmDFPied::GetLettre(const QString& lettre)
{
    footer_.header().lettrePied = lettre;
}

void frmDFPied::showFigures()
{
    const FooterFigures& g = footer_.figures();
    // amount converts a Montant to the display currency, while number writes rates, hours and
    // counts, which do not depend on it. A new money field must go through amount, or it would
    // keep its value when the currency is switched.
    const auto amount = [&](FooterField f, const Montant& m) { field(f)->setValeur(footer_.shown(m)); };
    const auto number = [&](FooterField f, double v) { field(f)->setValeur(v); };
    // While this is set fieldLeft ignores the fields, so values written by the program are not
    // taken for typing.
    filling_ = true;
    amount(FooterField::Deb, g.deb);
    number(FooterField::FraisGeneraux, g.fraisGeneraux);
    amount(FooterField::PrixRevient, g.prixRevient);
    number(FooterField::Benefice, g.benefice);
    amount(FooterField::PrixVente, g.prixVente);
    number(FooterField::MargeBrute, g.margeBrute);
    number(FooterField::MargeNette, g.margeNette);
    number(FooterField::SousTraitance, g.sousTraitance);
    amount(FooterField::NonCompris, g.variante);
    number(FooterField::TempsHeures, g.tempsHeures);
    number(FooterField::TempsJours, g.tempsJours);
    number(FooterField::Effectif, g.effectif);
    number(FooterField::Duree, g.duree);
    amount(FooterField::HTPrec, g.precedent);
    number(FooterField::AvtMoyen, g.avancementMoyen);
    // Work to date is the current total plus what came before, added as Montant and converted once
    // afterwards.
    amount(FooterField::HTAvt, g.totalHT + g.precedent);
    amount(FooterField::HTDevis, g.htDevis);
    amount(FooterField::TotalHT, g.totalHT);
    amount(FooterField::MontantActua, g.actualisation);
    number(FooterField::PourcentActua, g.pourcentActua);
    amount(FooterField::Postes, g.postes);
    amount(FooterField::TotalHTNet, g.totalHTNet);
    amount(FooterField::TotalTVA, g.totalTVA);
    amount(FooterField::TvaReelle, g.tvaReelle);
    amount(FooterField::TotalTTC, g.totalTTC);
    amount(FooterField::Acompte, g.acompte);
    amount(FooterField::NetAPayer, g.netAPayer);
    filling_ = false;
    // Called after filling_ is cleared, because showSettlement sets and clears the same flag
    // itself.
    showStates();
    showSettlement();
}

void frmDFPied::showStates()
{
    const FooterFigures& g = footer_.figures();
    // Here this means anything but an estimate, so it is wider than footer_.facture(), and credit
    // notes are included.
    const bool invoice = !footer_.devis();
    const bool chain = invoice && footer_.header().progressChain();
    Avancement->setVisible(chain);
    Vide->setVisible(invoice && !chain);
    // The two VAT amounts are compared as displayed; the second row appears only when the figures
    // on screen differ.
    const bool differs = footer_.shown(g.tvaReelle) != footer_.shown(g.totalTVA);
    field(FooterField::TvaReelle)->setVisible(differs);
    tvaReelleLabel_->setVisible(differs);
    currencyLabel(FooterField::TvaReelle)->setVisible(differs);
    for (QLabel* l : currencies_)
        l->setText(footer_.currencyLabel());

    const bool editable = !IsPieceLock();
    // With a negative total, neither the total including tax nor the deposit can be typed.
    const bool positive = footer_.shown(g.totalTTC) >= 0;
    for (FooterField f : {FooterField::TotalHT, FooterField::MontantActua, FooterField::PourcentActua})
        field(f)->setReadOnly(!editable);
    // A footer amount locks the net and the total including tax, but the total before tax and the
    // price update stay open to typing.
    field(FooterField::TotalHTNet)->setReadOnly(!editable || g.hasFooterAmount());
    field(FooterField::TotalTTC)->setReadOnly(!editable || g.hasFooterAmount() || !positive);
    field(FooterField::Acompte)->setReadOnly(!editable || !positive);
    for (FooterField f : {FooterField::Effectif, FooterField::Duree})
        field(f)->setReadOnly(!editable);
    // The caption names the currency the button switches to, not the one being displayed.
    Bouton[2]->setCaption(footer_.affEuro() ? QStringLiteral("&Aff. Francs;F5") : QStringLiteral("&Aff. Euro;F5"));
    // The width was taken for the first caption; "Aff. Francs" is longer.
    Bouton[2]->setMinimumWidth(Bouton[2]->sizeHint().width());
    QWidget* sup = nullptr;
    // -1 means no extra fields, so without a header the supplement button stays disabled.
    int lastExtra = -1;
    if (header_)
        header_->GetFrmSup(sup, lastExtra);
    Bouton[5]->setEnabled(lastExtra >= 0);
    AfficheImageLettre(Bouton[4], footer_.header().lettrePied);
    QString note = footer_.header().note;
    OuvreMemo(2, this, Note, note);
    Bouton[9]->setVisible(footer_.header().balancingOffered());
    Bouton[9]->setEnabled(editable && footer_.header().balancingOffered());
    showCaption();
}

void frmDFPied::showCaption()
{
    QString caption = titre_;
    // The currency is named only once the user has switched it, not when the document first opens.
    if (currencySwitched_)
        caption += footer_.affEuro() ? QStringLiteral(" - Valeurs en Euro") : QStringLiteral(" - Valeurs en Francs");
    setWindowTitle(caption);
}

void frmDFPied::focusFirst()
{
    if (IsPieceLock()) {
        // On a locked document the focus goes to hidden_ rather than to a field that cannot be
        // edited.
        hidden_->setFocus();
        return;
    }
    DonneFocus(field(footer_.devis() ? FooterField::Effectif : FooterField::MontantActua));
}

// Changes only the display, so modified_ is left alone; the whole window is redrawn because every
// amount and caption depends on the currency.
void frmDFPied::switchCurrency()
{
    footer_.setAffEuro(!footer_.affEuro());
    currencySwitched_ = true;
    showFigures();
}

// Runs when an edit field loses the focus. Input is ignored while the program fills the fields,
// while the window is hidden and for read-only fields; then an entry error restores the former
// text, and unchanged text ends the work before modified_ is set.
void frmDFPied::fieldLeft(FooterField f)
{
    if (!loaded_ || filling_ || !isVisible())
        return;
    ctl::StdSais* sais = field(f);
    if (sais->isReadOnly())
        return;
    guard(" (SLF)", [&] {
        if (ErreurSaisie()) {
            sais->SetText(sais->ValeurGotFocus());
            AfficheErreurSaisie(sais);
            return;
        }
        if (sais->Text() == sais->ValeurGotFocus())
            return;
        modified_ = true;
        if (f == FooterField::Effectif || f == FooterField::Duree) {
            if (f == FooterField::Effectif)
                footer_.setEffectif(sais->valeur());
            else
                footer_.setDuree(sais->valeur());
            showFigures();
            return;
        }
        if (f == FooterField::Acompte) {
            typedDeposit(sais->valeur());
            return;
        }
        if (f == FooterField::RG) {
            retentionLeft();
            return;
        }
        if (f == FooterField::DateRG) {
            dateRGLeft();
            return;
        }
        if (f == FooterField::ModReg) {
            // Read before modRegLeft, which may move the focus itself.
            const int key = KeyLostFocus();
            if (!modRegLeft())
                return;
            showFigures();
            // Enter in the payment terms field goes straight on to printing, and imprime saves
            // first because modified_ was set above.
            if (key == ctl::VkReturn)
                Bouton_Click(1);
            return;
        }
        if (typedKind(f))
            typedTotal(f, sais->valeur());
    });
}

// f must be one of the fields typedKind knows. footer_.typed answers either with a refusal, which
// restores the former text, or with the price update that would reach the typed total.
void frmDFPied::typedTotal(FooterField f, double value)
{
    ctl::StdSais* sais = field(f);
    const TypedTotalOutcome o = footer_.typed(*typedKind(f), value);
    if (!o.demande) {
        AfficheMessage(o.refus, o.titre);
        sais->SetText(sais->ValeurGotFocus());
        DonneFocus(sais);
        return;
    }
    AfficheEtat(QStringLiteral("Recalcul en cours ..."));
    const Actualisation& a = *o.demande;
    // The order matters: the body applies the coefficient, the footer records it, GetInfosPied
    // reads the resulting totals back, and only then are the due dates spread over the new net.
    if (body())
        body()->MajCoeffActua(a.coefficient, a.pvForce, a.pvForceEuro, a.gardeTTC);
    footer_.applied(a);
    GetInfosPied();
    netChanged();
    AfficheEtat(mesDisabled_);
}

// value is in the display currency. The deposit is checked against the total, then agreed with the
// payments, and only then stored, so a refusal at either step leaves footer_ unchanged. A deposit
// equal to the total is accepted; only a larger one is refused.
void frmDFPied::typedDeposit(double value)
{
    ctl::StdSais* sais = field(FooterField::Acompte);
    const Montant acompte = footer_.fromShown(value);
    if (acompte.in(footer_.affEuro()) > footer_.shown(footer_.figures().totalTTC)) {
        AfficheMessage(QStringLiteral("!#Le montant de l'acompte ne peut@être supérieur au total T.T.C."),
                       QStringLiteral("Acompte"));
        sais->SetText(sais->ValeurGotFocus());
        DonneFocus(sais);
        return;
    }
    if (!reconcileDeposit(acompte.in(footer_.header().calculEuro), value)) {
        sais->SetText(sais->ValeurGotFocus());
        DonneFocus(sais);
        return;
    }
    // Stored in the calculation currency. recompute must run before netChanged, since the due
    // dates are spread over the net left after the deposit.
    footer_.inputs().acompte = acompte.in(footer_.header().calculEuro);
    footer_.recompute();
    netChanged();
    showFigures();
}

void frmDFPied::offerTransferredDeposit(double acompte)
{
    const QString montant = FormateNombre(acompte, documentSettings().DecPTot);
    const int r = AfficheMessage(QStringLiteral("?#Un acompte d'un montant de ") + montant + QLatin1Char(' ')
                                     + footer_.currencyLabel() + QStringLiteral(" a été")
                                     + QStringLiteral("@négocié lors de l'établissement du devis d'origine.")
                                     + QStringLiteral("@@Souhaitez-vous tenir compte de cet acompte ?"),
                                 QStringLiteral("Acompte"), QStringLiteral("+&Oui;-&Non"));
    if (r != 1)
        return;
    // Set by hand because this path calls typedDeposit directly and so bypasses fieldLeft, which
    // normally does it.
    modified_ = true;
    field(FooterField::Acompte)->setValeur(acompte);
    typedDeposit(acompte);
}
