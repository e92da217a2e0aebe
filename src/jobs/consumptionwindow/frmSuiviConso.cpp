/*
 * Edits the consumption of one job site: a header, a grid of articles and a row of buttons that
 * are also reached by function keys. A code typed or picked from a list goes through codeQuitte to
 * chargeSuivi, which settles unsaved work, holds the site for this workstation, reads it and shows
 * its root tranche. Changes wait in attente_, whichever tranche is on screen, until valide writes
 * them, and modifie_ tells whether there is something to ask about. The history and tranche
 * windows report back through Retour, the lists through FromZUVListe. A cell being edited must be
 * taken in before an action that uses the pending entries.
 */
#include "jobs/consumptionwindow/frmSuiviConso.h"

#include "jobs/followup/ConsumptionRecap.h"
#include "jobs/followup/ConsumptionStock.h"
#include "jobs/followup/ConsumptionValidation.h"
#include "jobs/followup/SupportList.h"
#include "jobs/historywindow/frmSuiviHisto.h"
#include "jobs/tranchewindow/frmSuiviTr.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Dates.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "documents/searchwindow/frmDFChercher.h"
#include "grid/view/GridPicture.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "platform/runtime/Format.h"
#include "security/rights/Works.h"

#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include <utility>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kTitreSuivi = QStringLiteral("Suivi des consommations");

// The support codes of a site as its header shows them.
QString texteSupport(const QString& type, const QString& liste)
{
    const QStringList codes = followup::supportCodes(liste);
    if (codes.isEmpty())
        return QStringLiteral("Aucun");
    // Type "F" reads as invoice and the others as estimate: "F" with codes 12 and 15 gives
    // "Facture 12, 15".
    return (type == QLatin1String("F") ? QStringLiteral("Facture ") : QStringLiteral("Devis "))
           + codes.join(QStringLiteral(", "));
}

} // namespace

frmSuiviConso::frmSuiviConso(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("frmSuiviConso"), kTitreSuivi, parent)
{
    base_ = companyDatabase();
    build();
}

frmSuiviConso::~frmSuiviConso()
{
    // The widgets going away must not call a grid that is already gone.
    embedded_.release();
    // The history and tranche windows are created without a parent, so Qt does not delete them
    // with this one. Deleting a null pointer does nothing, which covers a window that was not
    // opened.
    delete histo_;
    delete arbreTr_;
    delete chercher_;
}

// Op 0 opens an empty window; another value needs a code and loads that site before the window is
// shown. Without a database the load is skipped and counts as failed.
frmSuiviConso* frmSuiviConso::CodeAGerer(QWidget* FParent, int Op, const QString& Code)
{
    if (!security::VerifieDroitAcces(kDroit))
        return nullptr;
    if (Op != 0 && Code.trimmed().isEmpty())
        return nullptr;
    auto* form = new frmSuiviConso(FParent);
    // Set before the load, so that release ends the registered work even when the site could not
    // be loaded.
    form->workRegistered_ = true;
    bool charge = bool(form->base_);
    if (charge && Op != 0)
        charge = form->chargeSuivi(Code.trimmed());
    return openedOver(FParent, form, charge, form->Saisie[kCode]);
}

// The window appears only if the site could be loaded; the three other arguments are not used.
void frmSuiviConso::FromSuivi(const QString& CodeSuivi, const QString&, const QString&, const QString&)
{
    if (base_ && chargeSuivi(CodeSuivi))
        show();
}

void frmSuiviConso::build()
{
    auto* layout = new QVBoxLayout(this);
    // Eight buttons in a row: the window is never narrower than they need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* entete = new QGridLayout;
    const char* textes[kChamps] = {"Suivi:", "Client:", "Support:", "&Libellé:", "Date de saisie :", "Information:"};
    const char* formats[kChamps] = {"A8 Car=M RCH", "A50", "A255", "A50", "D RCH", "A50 Car=m"};
    for (int i = 0; i < kChamps; ++i) {
        Saisie[i] = new ctl::StdSais(this);
        Saisie[i]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        Saisie[i]->setEntryFormat(QString::fromLatin1(formats[i]));
        // Customer and support come from the site's record and are not typed here, so the fields
        // also stay out of the focus order.
        if (i == kClient || i == kSupport) {
            Saisie[i]->setReadOnly(true);
            Saisie[i]->setFocusPolicy(Qt::NoFocus);
        }
        auto* texte = new QLabel(QString::fromUtf8(textes[i]), this);
        texte->setBuddy(Saisie[i]);
        // Two fields to a row, each taking a label column and an entry column: index 3 goes to row
        // 1, with its label in column 2 and its field in column 3.
        entete->addWidget(texte, i / 2, (i % 2) * 2);
        if (i == kCode) {
            // The previous and next sites, beside the code.
            auto* code = new QHBoxLayout;
            code->addWidget(Saisie[i], 1);
            for (int p = 0; p < 2; ++p) {
                PrecSuiv[size_t(p)] = new ctl::StdBout(p == 0 ? QStringLiteral("<") : QStringLiteral(">"), this);
                PrecSuiv[size_t(p)]->setObjectName(QStringLiteral("PrecSuiv%1").arg(p));
                // Without focus of its own the arrow leaves the focus where it was when clicked;
                // the buttons at the bottom do the same, which is why their actions call
                // quitteCellule themselves.
                PrecSuiv[size_t(p)]->setFocusPolicy(Qt::NoFocus);
                connect(PrecSuiv[size_t(p)], &QPushButton::clicked, this,
                        [this, p] { guard(" (BC)", [&] { PrecSuiv_Click(p); }); });
                code->addWidget(PrecSuiv[size_t(p)]);
            }
            entete->addLayout(code, 0, 1);
        } else {
            entete->addWidget(Saisie[i], i / 2, (i % 2) * 2 + 1);
        }
        Saisie[i]->installEventFilter(this);
    }
    connect(Saisie[kCode], &ctl::StdSais::gotFocus, this,
            [] { AfficheEtat(QStringLiteral("F4 : Liste des suivis - F11 : Code libre")); });
    connect(Saisie[kCode], &QLineEdit::editingFinished, this, [this] { guard(" (SLF)", [this] { codeQuitte(); }); });
    connect(Saisie[kDate], &ctl::StdSais::gotFocus, this, [] { AfficheEtat(QStringLiteral("F4 : Calendrier")); });
    // textEdited is sent for typing but not for text set by code, so loading a site does not mark
    // it as changed. With no site loaded there is nothing to save and the flag stays false.
    connect(Saisie[kLibelle], &QLineEdit::textEdited, this, [this] { modifie_ = !suivi_.isEmpty(); });
    layout->addLayout(entete);

    PicScroll = new grid::GridPicture(this);
    PicScroll->setObjectName(QStringLiteral("Scroll"));
    PicScroll->setMinimumHeight(200);
    BarreScroll = new QScrollBar(Qt::Vertical, PicScroll);
    SaisScroll = new ctl::StdSais(PicScroll);
    SaisScroll->setObjectName(QStringLiteral("SaisScroll"));
    SaisScroll->resize(60, 18);
    layout->addWidget(PicScroll, 1);

    recap_ = new QLabel(this);
    recap_->setObjectName(QStringLiteral("Recap"));
    recap_->setTextFormat(Qt::PlainText);
    recap_->hide();
    layout->addWidget(recap_);

    auto* boutons = new QHBoxLayout;
    const char* titres[kBoutons] = {"&Quitter;Ech", "&Valider;F2", "&Chercher;F3", "C&ommandes;F6",
                                    "&Récapitulatif;F7", "&Historique;F8", "&Tranches;F11", "&Support"};
    for (int i = 0; i < kBoutons; ++i) {
        auto* b = new ctl::StdBout(QString::fromUtf8(titres[i]), this);
        b->setObjectName(QStringLiteral("Bouton%1").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        // A caption without key is measured a pixel short at large fonts.
        b->setMinimumWidth(b->sizeHint().width() + 4);
        connect(b, &QPushButton::clicked, this, [this, i] { guard(" (BC)", [&] { Bouton_Click(i); }); });
        boutons->addWidget(b);
        Bouton[i] = b;
    }
    layout->addLayout(boutons);
    prepareGrid();
    // Comes last because vide writes to the fields, the buttons, the recap label and the grid,
    // which must exist by then.
    vide();
}

// Returns the window to its state without a site and drops pending entries without asking, so
// callers settle unsaved work first. The lines are cleared before afficheLignes draws them, and
// tranche_ before titre reads it.
void frmSuiviConso::vide()
{
    suivi_.clear();
    tranche_ = 0;
    attente_.clear();
    libellesSaisis_.clear();
    lignes_.clear();
    modifie_ = false;
    Bouton[kTranches]->setEnabled(false);
    Bouton[kBoutonSupport]->setEnabled(false);
    for (ctl::StdSais* s : Saisie)
        s->SetText(QString());
    Saisie[kDate]->setDateValue(QDate::currentDate());
    titre();
    recap_->hide();
    afficheLignes();
    SaisScroll->SetText(QString());
}

void frmSuiviConso::titre()
{
    setWindowTitle(tranche_ == 0 ? kTitreSuivi
                                 : kTitreSuivi + QStringLiteral(" [") + arbre_.name(tranche_) + QStringLiteral("]"));
}

// Returns false, leaving the current site's fields on screen, when the user's changes could not be
// saved, the code does not exist or another holder has the site.
bool frmSuiviConso::chargeSuivi(const QString& code)
{
    if (!proposeSauvegarde())
        return false;
    AfficheEtat(QStringLiteral("Initialisation en cours ..."));
    QString libelle;
    QString client;
    QString support;
    bool existe = false;
    // The left join keeps a site whose customer is missing; its name is then read from an empty
    // column. The code travels as a parameter, so quotes in it need no escaping.
    dao::ReadRows(*base_,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT Suivi.Libelle, Client.Nom, Suivi.TypeSupport,"
                                 " Suivi.Support FROM Suivi LEFT JOIN Client ON Suivi.CodeClient = Client.Code"
                                 " WHERE Suivi.Code = [pCode]"),
                  [&](const dao::RowReader& row) {
                      existe = true;
                      libelle = row.Text(0);
                      client = row.Text(1);
                      support = texteSupport(row.Text(2), row.Text(3));
                  },
                  {code});
    if (!existe || !holdSite(code)) {
        AfficheEtat(QString());
        return false;
    }
    // Emptied only after the checks above have passed, and before suivi_ is set, since vide clears
    // it.
    vide();
    suivi_ = code;
    Saisie[kCode]->SetText(code);
    Saisie[kLibelle]->SetText(libelle);
    Saisie[kClient]->SetText(client);
    Saisie[kSupport]->SetText(support);
    AfficheEtat(QStringLiteral("Lecture des données en cours ..."));
    // The tree is loaded before choisitTranche, which checks the number against it. rechargeArbre_
    // tells the tranche window to read its own tree again at its next opening.
    arbre_ = followup::TrancheTree::load(*base_, suivi_);
    rechargeArbre_ = true;
    Bouton[kTranches]->setEnabled(!arbre_.isEmpty());
    Bouton[kBoutonSupport]->setEnabled(true);
    choisitTranche(0);
    AfficheEtat(QString());
    return true;
}

bool frmSuiviConso::holdSite(const QString& code)
{
    // The new site is held before the former one is let go, so a refusal leaves the site on screen
    // still held. A text returned by hold means refusal and is shown as it is.
    if (const QString holder = siteHeld_.hold(code); !holder.isEmpty()) {
        AfficheMessage(QStringLiteral("i#") + holder, QStringLiteral("Réseau"));
        return false;
    }
    siteHeld_.keepOnly({code});
    return true;
}

// Does nothing without a site or for a tranche the tree does not know. Also serves to reread the
// current tranche, as Retour does after a history correction.
void frmSuiviConso::choisitTranche(int tranche)
{
    if (suivi_.isEmpty() || !arbre_.VerifOrgaExistante(tranche))
        return;
    tranche_ = tranche;
    // Orders can be brought in at the root only, so the button, and with it F6, is off inside a
    // tranche.
    Bouton[kCommandes]->setEnabled(tranche_ == 0);
    titre();
    // The pending entries go into the load, so what was typed and not yet saved is taken into
    // account when moving between tranches.
    lignes_ = followup::loadConsumption(*base_, suivi_, arbre_, tranche_, attente_);
    afficheLignes();
}

// Leaving the field with the loaded code or with nothing in it changes nothing, so pending entries
// survive a mere pass through it. An unknown code goes to creeSuivi; if loading a known one fails,
// the field goes back to the current site's code, or to empty when there is none.
void frmSuiviConso::codeQuitte()
{
    const QString code = Saisie[kCode]->Text().trimmed().toUpper();
    if (code == suivi_ || code.isEmpty())
        return;
    bool existe = false;
    dao::ReadRows(*base_, QStringLiteral("PARAMETERS [pCode] Text; SELECT Code FROM Suivi WHERE Code = [pCode]"),
                  [&](const dao::RowReader&) { existe = true; }, {code});
    if (!existe)
        creeSuivi(code);
    else if (!chargeSuivi(code))
        Saisie[kCode]->SetText(suivi_);
}

// True means the caller may go on. "Oui" leaves the decision to valide, so a failed save stops the
// caller; another answer drops the pending entries and goes on.
bool frmSuiviConso::proposeSauvegarde()
{
    if (!modifie_ || suivi_.isEmpty())
        return true;
    const int reponse = AfficheMessage(QStringLiteral("?#Désirez-vous sauvegarder les modifications")
                                           + QStringLiteral("@apportées au suivi [") + suivi_ + QStringLiteral("] ?"),
                                       QStringLiteral("Confirmation"), QStringLiteral("+&Oui;-&Non"));
    if (reponse == 1)
        return valide();
    attente_.clear();
    modifie_ = false;
    return true;
}

// Writes the header and the pending entries; without a site it returns true, as there is nothing
// to write. What is pending is cleared only on success, so after a refusal or failure the user can
// mend it and try again.
bool frmSuiviConso::valide()
{
    if (suivi_.isEmpty())
        return true;
    AfficheEtat(QStringLiteral("Validation en cours ..."));
    const QDate saisie = Saisie[kDate]->dateValue();
    // An empty or invalid entry date falls back to today.
    const QDate date = saisie.isValid() ? saisie : QDate::currentDate();
    // A return typed before a history correction may now exceed what is
    // consumed: it is refused as when it was typed, its line shown to mend.
    followup::PendingRefusal refus;
    // A copy is completed, not the member: a failed attempt would otherwise leave its codes in
    // libellesSaisis_ and the next one would add them again.
    QStringList libelles = libellesSaisis_;
    for (const followup::PendingEntry& e : attente_.entries())
        if (e.code.startsWith(QLatin1Char('(')))
            libelles << e.code;
    const bool fait = followup::valideConsommation(
        *base_, {suivi_, Saisie[kLibelle]->Text(), Saisie[kInfo]->Text(), date, libelles}, attente_, windowTitle(),
        &arbre_, &refus);
    AfficheEtat(QString());
    if (!refus.message.isEmpty()) {
        // Changing tranche reloads lignes_, so it must come before the search for the refused
        // line.
        if (refus.tranche != tranche_)
            choisitTranche(refus.tranche);
        for (int i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].ref == refus.code)
                grid_.MoveCellule(i + 1, QStringLiteral("QteSais"));
        AfficheMessage(refus.message, QStringLiteral("Attention"));
        return false;
    }
    if (fait) {
        attente_.clear();
        libellesSaisis_.clear();
        modifie_ = false;
    }
    return fait;
}

// The cell being typed in is taken first; false when it refused.
bool frmSuiviConso::quitteCellule()
{
    return !grid_.cellHasFocus() || grid_.TraitementLostFocus();
}

// Works as a switch: a visible recap is hidden and a hidden one is computed afresh for the article
// under the cursor. A line without a reference shows nothing.
void frmSuiviConso::afficheRecap()
{
    if (recap_->isVisible()) {
        recap_->hide();
        return;
    }
    const int ligne = grid_.CurLig() - 1;
    if (ligne < 0 || ligne >= lignes_.size() || lignes_[ligne].ref.isEmpty())
        return;
    const followup::ConsumptionRecap r =
        followup::recapArticle(*base_, suivi_, arbre_, tranche_, lignes_[ligne].ref);
    const DecimalSettings& d = decimalSettings();
    const auto q = [&](double v) { return runtime::Format(v, d.quantityFormat); };
    const auto m = [&](double v) { return runtime::Format(v, d.formatTotal); };
    const QString pct = QStringLiteral("##0.00;;#");
    // Planned less consumed, so an overrun is negative: 100 planned and 120 consumed give -20.
    const double ecartMontant = r.montantPrev - r.montantCons;
    recap_->setText(QStringLiteral("\tPrévu\tRéalisé\tEcart\tEcart %\n")
                    + QStringLiteral(" Quantité\t%1\t%2\t%3\t%4\n")
                          .arg(q(r.qtePrev), q(r.qteCons), q(r.ecart), runtime::Format(r.ecartPct, pct))
                    + QStringLiteral(" Montant\t%1\t%2\t%3\t%4")
                          .arg(m(r.montantPrev), m(r.montantCons), m(ecartMontant),
                               runtime::Format(followup::gapPercent(r.montantPrev, r.montantCons), pct)));
    recap_->show();
}

void frmSuiviConso::Bouton_Click(int Index)
{
    switch (Index) {
    case kQuitter:
        // The first press only puts the recap away; a second one closes the window.
        if (recap_->isVisible())
            recap_->hide();
        else
            close();
        break;
    case kValider:
        if (recap_->isVisible()) {
            recap_->hide();
            break;
        }
        // The cell is taken in before valide reads the pending entries. If either refuses, the
        // site stays on screen with what was typed.
        if (quitteCellule() && valide()) {
            vide();
            // Emptied for the next site: what is typed next is its code, not
            // a quantity in the cell editor left aside.
            Saisie[kCode]->setFocus();
        }
        break;
    case kChercher:
        if (quitteCellule())
            ouvreRecherche();
        break;
    case kCommandes:
        if (quitteCellule())
            commandes();
        break;
    case kRecap:
        afficheRecap();
        break;
    case kHistorique:
        if (quitteCellule())
            ouvreHistorique();
        break;
    case kTranches:
        if (quitteCellule())
            ouvreTranches();
        break;
    case kBoutonSupport:
        ouvreSupport();
        break;
    default:
        break;
    }
}

// The window's function keys, wherever the focus is; true when used.
bool frmSuiviConso::toucheFonction(int key, Qt::KeyboardModifiers mods)
{
    // F11 has two uses: in the code field it proposes a free code, elsewhere it opens the
    // tranches. This test comes first, and the table below leaves F11 out while the code field has
    // the focus.
    if (key == Qt::Key_F11 && mods == Qt::NoModifier && Saisie[kCode]->hasFocus()) {
        guard(" (FKD)", [this] { proposeFirstFreeCode(); });
        return true;
    }
    const int bouton = key == Qt::Key_F2       ? kValider
                       : key == Qt::Key_F3     ? kChercher
                       : key == Qt::Key_F6     ? kCommandes
                       : key == Qt::Key_F7     ? kRecap
                       : key == Qt::Key_F8     ? kHistorique
                       : key == Qt::Key_F11 && !Saisie[kCode]->hasFocus() ? kTranches
                       : key == Qt::Key_Escape ? kQuitter
                                               : -1;
    if (bouton >= 0) {
        // A disabled button's key does nothing but still counts as used, so it goes no further.
        if (Bouton[bouton]->isEnabled())
            guard(" (FKD)", [&] { Bouton_Click(bouton); });
        return true;
    }
    if (key == Qt::Key_F9 || key == Qt::Key_F10) {
        guard(" (FKD)", [&] { key == Qt::Key_F9 ? insereLigne() : supprimeLigne(); });
        return true;
    }
    if (key == Qt::Key_F4 && mods == Qt::NoModifier && Saisie[kCode]->hasFocus()) {
        guard(" (FKD)", [&] { lists::OuvreListe(this, QStringLiteral("SUIVI"), this, QStringLiteral("Recherche")); });
        return true;
    }
    if (key == Qt::Key_F4 && mods == Qt::NoModifier && Saisie[kDate]->hasFocus()) {
        guard(" (FKD)", [&] { frmCalendrier::PopupCalendrier(this, Saisie[kDate]); });
        return true;
    }
    return false;
}

bool frmSuiviConso::eventFilter(QObject* watched, QEvent* e)
{
    // The cell editor is a child of the grid and not of this window, so it is named apart from the
    // header fields, whose parent is this window.
    if (e->type() == QEvent::KeyPress && (watched == SaisScroll || watched->parent() == this)) {
        auto* k = static_cast<QKeyEvent*>(e);
        // In the reference column F4 opens the article list, or with Shift the articles without
        // reference. These cell cases come before the general keys because they depend on the
        // column.
        if (watched == SaisScroll && k->key() == Qt::Key_F4 && grid_.Curcol() == QLatin1String("Ref")) {
            guard(" (FKD)", [&] {
                if (k->modifiers() & Qt::ShiftModifier)
                    ouvreListeNonReferencees();
                else
                    lists::OuvreListe(this, QStringLiteral("ELEMART"), this, QStringLiteral("Recherche"));
            });
            return true;
        }
        if (watched == SaisScroll && k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier
            && grid_.Curcol() == QLatin1String("QteSais")) {
            guard(" (FKD)", [this] { repartition(); });
            return true;
        }
        if (toucheFonction(k->key(), k->modifiers()))
            return true;
    }
    return forms::ToolWindow::eventFilter(watched, e);
}

// Serves keys that reach the window itself; those typed in a filtered field are handled in
// eventFilter, and both share toucheFonction.
void frmSuiviConso::keyPressEvent(QKeyEvent* e)
{
    if (toucheFonction(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    forms::ToolWindow::keyPressEvent(e);
}

void frmSuiviConso::proposeFirstFreeCode()
{
    const std::unique_ptr<dao::Recordset> suivis =
        openTableOnIndex(base_.get(), QStringLiteral("Suivi"), QStringLiteral("Code"));
    const QString code = ProchainCode(suivis.get(), QStringLiteral("Code"), 8, {}, true, base_.get()).toString();
    // The code is only put in the field. The site is looked up or created when the field is left,
    // through codeQuitte.
    if (!code.isEmpty())
        Saisie[kCode]->SetText(code);
}

void frmSuiviConso::ouvreHistorique()
{
    const int ligne = grid_.CurLig() - 1;
    if (suivi_.isEmpty() || ligne < 0 || ligne >= lignes_.size() || lignes_[ligne].ref.isEmpty())
        return;
    // Created at the first call and kept for the next ones; the destructor deletes it.
    if (!histo_)
        histo_ = new frmSuiviHisto; // no parent: the caller is disabled while it is open
    histo_->ActiveHisto(this, suivi_, lignes_[ligne].ref, lignes_[ligne].lib);
}

void frmSuiviConso::ouvreTranches()
{
    if (suivi_.isEmpty())
        return;
    if (!arbreTr_)
        arbreTr_ = new frmSuiviTr;
    // The reload flag is lowered only when the window reports success, so a failed opening asks
    // for the reload again next time.
    if (arbreTr_->ActiveVisu(this, tranche_, suivi_, rechargeArbre_))
        rechargeArbre_ = false;
}

// Adds the open database and the current site to the caller's figures and leaves the stock
// movement to followup.
bool frmSuiviConso::MajStock(const QString& CodeElement, const QDate& Madate, double OldQte, double NewQte,
                             double OldPrix, double NewPrix, int ModeAction)
{
    return followup::MajStock(*base_, suivi_, CodeElement, Madate, OldQte, NewQte, OldPrix, NewPrix, ModeAction);
}

void frmSuiviConso::Retour(const QString& Ident, const QVariant& Contenair, bool)
{
    // Ident "1" brings the number of the tranche to show and "3" with the value 1 asks for a
    // reload; other answers are ignored.
    guard(" (RT)", [&] {
        if (Ident == QLatin1String("1"))
            choisitTranche(Contenair.toInt());
        else if (Ident == QLatin1String("3") && Contenair.toInt() == 1)
            choisitTranche(tranche_); // the history changed what was consumed
    });
}

void frmSuiviConso::FromZUVListe(QObject* fListe, const QString& typeListe, int indexBouton)
{
    // An object of another class casts to null, which the overload below ignores.
    FromZUVListe(qobject_cast<lists::frmZUVListe*>(fListe), typeListe, indexBouton);
}

void frmSuiviConso::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe)
        return;
    const auto est = [&](const char* type) { return TypeListe.compare(QLatin1String(type), Qt::CaseInsensitive) == 0; };
    guard(" (ZL)", [&] {
        if (est("SUIVI")) {
            if (indexBouton == 0 && FListe->EnregValide()) {
                Saisie[kCode]->SetText(FListe->GetID().toString());
                codeQuitte();
            }
        } else if (est("ELEMART")) {
            if (indexBouton == 0)
                ajouteArticles(FListe);
        } else if (est("SUIVICDE")) {
            if (indexBouton < 0)
                return;
            // Filtering keeps the order list open for a further choice. Button 1 takes in the
            // chosen lines and then closes the list; the others from 0 up close it without taking
            // anything.
            if (indexBouton == 2) {
                filtreCommandes(FListe);
                return;
            }
            if (indexBouton == 1)
                integreChoix(FListe);
            FListe->close();
        }
    });
}

void frmSuiviConso::closeEvent(QCloseEvent* e)
{
    // If unsaved work could not be saved, the close is refused and the window stays. Once
    // closing() is true the question is not asked again.
    if (!closing() && !proposeSauvegarde()) {
        e->ignore();
        return;
    }
    forms::ToolWindow::closeEvent(e);
}

void frmSuiviConso::release()
{
    // The grid's settings are stored only from a window in its normal state, neither maximized nor
    // minimized, and once they have been set up.
    if (windowState() == Qt::WindowNoState && grid_.finParamDone())
        grid_.StockerParametrage();
    // Left behind, the work would refuse every exclusive option of this
    // workstation until the program ends.
    if (std::exchange(workRegistered_, false))
        security::TravailExclusifEnCours(kDroit);
    siteHeld_.releaseAll();
}
