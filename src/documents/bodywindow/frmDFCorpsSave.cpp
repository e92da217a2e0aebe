/*
 * Saves the body, exchanges figures with the footer window and closes the body. Valide,
 * ValideCorps, Quitter and MajRegulEuro all go through save, which validates the cell, recomputes,
 * writes with EnregistreCorps and then spreads the new totals. infos_ holds the totals shared with
 * the footer, and footerModified_ remembers a footer change until the footer is opened again or
 * the body is left. Closing only empties and hides the window.
 */
#include "documents/bodywindow/frmDFCorps.h"

#include "company/settings/ParametresSociete.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "documents/bodywindow/BodyPlacement.h"
#include "documents/editor/BodyRecompute.h"
#include "documents/editor/BodySave.h"
#include "documents/editor/EuroAdjustment.h"
#include "documents/editor/JobSiteNotice.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/PriceUpdate.h"
#include "documents/editor/StockExits.h"
#include "documents/footerwindow/frmDFPied.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/StdSais.h"

using namespace body;

namespace {

// "Confirmation" of "Sorties stock sur facture": the user confirms the exits.
bool confirmStockExits()
{
    const QString v = LitParametre(QStringLiteral("Sorties stock sur facture"), QStringLiteral("Confirmation"));
    return v.trimmed().compare(QStringLiteral("Oui"), Qt::CaseInsensitive) == 0;
}

} // namespace

frmDFPied* frmDFCorps::footer() const { return footer_; }

// Leaving through here also opens the footer, as FlagQuitter serves as withFooter too. The result
// stays false unless save runs to its end and succeeds.
bool frmDFCorps::Valide(bool FlagQuitter, std::optional<bool> GardeTTC)
{
    bool ok = false;
    guard(" (ValC)", [&] { ok = save(FlagQuitter, GardeTTC, FlagQuitter); });
    return ok;
}

bool frmDFCorps::ValideCorps(bool FlagQuitter, bool GardeTTC)
{
    // The footer saves through this inside its own transaction and stays
    // open: it is not opened again. Its save is a footer change: the deposit
    // it has just written must move the amount still due.
    bool ok = false;
    guard(" (ValC)", [&] { ok = save(FlagQuitter, GardeTTC, false, true); });
    return ok;
}

// False means that the cell was refused, the user cancelled or the write failed; the lines stay in
// memory in each case. An empty GardeTTC is passed on as such, distinct from false.
bool frmDFCorps::save(bool FlagQuitter, std::optional<bool> GardeTTC, bool withFooter, bool footerSaved)
{
    BodyDocument& doc = *document_;
    if (!validateCell())
        return false;
    // Both states are read now because they are tested again after the write, when message boxes
    // may have moved the activation and the modified flag may have changed.
    const bool actif = isActiveWindow();
    const bool avaitModifs = doc.modified();
    if (!doc.readOnly()) {
        AfficheEtat(QStringLiteral("Recalcul en cours ..."));
        recomputeWholeBody(doc);
        // Asked in the body only, never again under the footer's own save.
        if (actif && totalBelowCost(doc)
            && AfficheMessage(QStringLiteral("!#Le montant total HT est inférieur au déboursé total !@Confirmez-vous "
                                             "cette incohérence ?"),
                              QStringLiteral("Attention"), QStringLiteral("&Confirmer;+-&Annuler"))
                   != 1) {
            // Nothing has been written at this point, but the recomputed values remain in the
            // document.
            showStatus();
            return false;
        }
    }
    if (doc.modified() && !doc.readOnly())
        AfficheEtat(QStringLiteral("Enregistrement en cours ..."));
    BodySaveRequest demande;
    demande.quitter = FlagQuitter;
    demande.gardeTTC = GardeTTC;
    demande.footerModified = footerModified_ || footerSaved;
    demande.stockFacture = companyParameters().StockFacture;
    // The confirmation setting is read only when invoices move stock.
    demande.confirmStock = demande.stockFacture && confirmStockExits();
    const BodySaveResult r = EnregistreCorps(doc, demande);
    showStatus();
    if (!r.saved) {
        AfficheMessage(QStringLiteral("!#L'enregistrement n'a pas été effectué.@Les lignes sont conservées."),
                       windowTitle());
        return false;
    }
    // The save has already succeeded; a shortfall is reported and does not undo it.
    if (r.stockShortfalls > 0)
        AfficheMessage(stockShortfallText(r.stockShortfalls), QStringLiteral("Information Stock"));
    if (FlagQuitter) {
        const QString notice = jobSiteNotice(doc.database(), doc.opening().TypeDF, doc.opening().CodeDF);
        if (!notice.isEmpty())
            AfficheMessage(notice, QStringLiteral("Information"));
    }
    // A result without totals leaves infos_ as it was. Otherwise the body and its document take
    // the new totals before the footer is told to fetch them.
    if (r.totaux) {
        infos_ = *r.totaux;
        doc.takeFooterInformation(infos_);
        if (footer_)
            footer_->GetInfosPied();
    }
    if (actif && doc.readOnly() && avaitModifs)
        AfficheMessage(QStringLiteral("i#L'enregistrement n'a pas été effectué."), QStringLiteral("Information"));
    if (withFooter)
        openFooter();
    return true;
}

// The footer is created at the first call and reused afterwards, hence no deletion on close;
// InitForm runs once and ActiveForm at each opening.
void frmDFCorps::openFooter()
{
    const BodyOpening& o = document_->opening();
    if (!footer_) {
        footer_ = new frmDFPied;
        footer_->setAttribute(Qt::WA_DeleteOnClose, false);
        // The footer goes with its body: hidden at once, so that nothing
        // closes it into a body that is gone, deleted at the next turn.
        QObject::connect(this, &QObject::destroyed, footer_.data(), [pied = footer_.data()] {
            pied->hide();
            pied->deleteLater();
        });
        footer_->InitForm(header_, this, o.TypeDF);
    }
    footer_->ActiveForm(o.TypeDF, o.CodeDF, o.Titre, o.MesDisabled, footerModified_, o.TransAcompte, o.FlagCalcEuro);
    // The footer has just been given the flag; RetourPied raises it again if it comes back with a
    // change.
    footerModified_ = false;
}

// False keeps the body open: the user cancelled, or the save he asked for failed.
bool frmDFCorps::Quitter()
{
    BodyDocument& doc = *document_;
    // A value typed into the cell and not yet taken is a change too.
    const bool typed = Cellule->Text() != Cellule->ValeurGotFocus();
    if ((doc.modified() || footerModified_ || typed) && !doc.readOnly()) {
        if (isMinimized())
            showNormal();
        show();
        const int r = AfficheMessage(QStringLiteral("?#Enregistrer les modifications avant de quitter ?"),
                                     QStringLiteral("Quitter"), QStringLiteral("&Oui;&Non;+-&Annuler"));
        // 1 saves and 2 drops the changes; another answer counts as Annuler.
        if (r != 1 && r != 2)
            return false;
        if (r == 1 && !save(false, std::nullopt, false))
            return false;
    }
    QuitteCorps();
    return true;
}

// Asks nothing and drops whatever is unsaved, so the question belongs in Quitter, before this
// call.
void frmDFCorps::QuitteCorps()
{
    // Read first, since the calls below can change the window state.
    const bool minimise = isMinimized();
    BodyDocument& doc = *document_;
    EcritListesCorps(doc.devis(), doc.settings().listeArticles, doc.settings().listeOuvrages);
    doc.store().clear();
    doc.setModified(false);
    footerModified_ = false;
    Cellule->hide();
    // The header was hidden along with the minimised body and has to reappear.
    if (minimise && header_)
        header_->show();
    LibereFeuille(this);
    MajFenetrePrincipale(false);
    hide();
    // Restoring before hiding again clears the minimised state, so the next opening does not start
    // minimised.
    if (minimise) {
        showNormal();
        hide();
    }
    if (header_)
        header_->activateWindow();
}

// If the update does not complete, infos_ keeps its old totals, the footer is not told and the
// result is false.
bool frmDFCorps::MajCoeffActua(double CoeffActua, double PvForce, double PvForceEuro, bool GardeTTC)
{
    bool ok = false;
    guard(" (MCA)", [&] {
        infos_ = body::MajCoeffActua(*document_, infos_, CoeffActua, PvForce, PvForceEuro, GardeTTC).infos;
        ok = true;
    });
    if (ok && footer_)
        footer_->GetInfosPied();
    return ok;
}

bool frmDFCorps::MajRegulEuro(double Ecart)
{
    guard(" (MRE)", [&] {
        const int ligne = body::MajRegulEuro(*document_, Ecart);
        if (ligne == 0)
            return;
        // A refused save leaves the line in memory, the body modified.
        save(false, std::nullopt, false);
        goToLine(ligne);
    });
    return true;
}

void frmDFCorps::RetourPied(bool FlagModif)
{
    if (FlagModif) {
        footerModified_ = true;
        if (footer_) {
            // The footer's figures become the body's: its lines, its total
            // including VAT and its price update.
            infos_ = footer_->footer().figures().totaux;
            document_->takeFooterInformation(infos_);
            // Actua is a percentage and the document takes a factor: 5 becomes 1.05.
            document_->setActualisation(1 + infos_.Actua / 100);
        }
    }
    show();
    activateWindow();
}

void frmDFCorps::unload()
{
    if (!opened_)
        return;
    guard(" (FQU)", [&] {
        // The placement is written before QuitteCorps, which may restore and hides the window.
        writeBodyPlacement(this, document_->devis(), document_->settings().pleinEcran);
        if (isVisible())
            QuitteCorps();
        else
            MajFenetrePrincipale(false);
    });
}

void frmDFCorps::FermeCorps()
{
    QuitteCorps();
}
