#pragma once

#include "core/forms/ToolWindow.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/PendingEntries.h"
#include "jobs/followup/SiteHolds.h"
#include "jobs/followup/SiteOrders.h"
#include "jobs/followup/TrancheTree.h"
#include "jobs/followupwindow/SuiviCaller.h"
#include "jobs/followupwindow/frmSuiviListe.h"
#include "jobs/historywindow/HistoryCaller.h"
#include "jobs/tranchewindow/TrancheCaller.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QScrollBar;
class frmDFChercher;
class frmSuiviHisto;
class frmSuiviTr;
namespace grid {
class GridPicture;
} // namespace grid

// "Suivi des consommations": what a job site really consumed, article by
// article, beside what was planned, booked on the site or one tranche and
// validated into the site's totals, history and stock. The rules of a line
// and the writing are the follow-up engine's; the window only shows them.
class frmSuiviConso : public forms::ToolWindow,
                      public SuiviCaller,
                      public grid::GridHost,
                      public lists::ListOwner,
                      public HistoryCaller,
                      public TrancheCaller,
                      public SuiviListeCaller {
    Q_OBJECT
public:
    enum Champ : int { kCode = 0, kClient, kSupport, kLibelle, kDate, kInfo, kChamps };
    enum : int {
        kQuitter = 0, kValider, kChercher, kCommandes, kRecap, kHistorique, kTranches, kBoutonSupport, kBoutons
    };
    static constexpr int kDroit = 65;
    static constexpr int kMaxLignes = 1000;

    explicit frmSuiviConso(QWidget* parent = nullptr);
    ~frmSuiviConso() override;

    // Op 0 opens the window empty; another loads the follow-up `Code` (a
    // blank code opens nothing). The window shown, or none.
    static frmSuiviConso* CodeAGerer(QWidget* FParent, int Op, const QString& Code = QString());
    void FromSuivi(const QString& CodeSuivi, const QString& CodeSupport, const QString& Libelle,
                   const QString& TypeSup) override;

    // Loads the site `code`, first asking to save a changed one. False when
    // the site does not exist.
    bool chargeSuivi(const QString& code);
    // The tranche chosen in the tranche tree: the grid shows it.
    void choisitTranche(int tranche);
    void Bouton_Click(int Index);

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    void FromZUVListe(QObject* fListe, const QString& typeListe, int indexBouton) override;
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    // The unreferenced supplies' list: filled from the site, its choice
    // added as lines.
    bool InitListe(QListWidget* Liste) override;
    void FromZUVListe(frmSuiviListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    // Searches the search window's text in the reference or label column
    // from the line after the current one.
    void Chercher(int OpCode);
    // PrecSuiv: saves, then shows the previous (0) or next (1) site.
    void PrecSuiv_Click(int Index);
    // The history dialog's and the tranche tree's calls back.
    bool MajStock(const QString& CodeElement, const QDate& Madate, double OldQte, double NewQte, double OldPrix,
                  double NewPrix, int ModeAction) override;
    void Retour(const QString& Ident, const QVariant& Contenair, bool Modif) override;
    frmSuiviHisto* historique() const { return histo_; }
    frmSuiviTr* arbreTranches() const { return arbreTr_; }
    frmSuiviListe* listeNonReferencees() const { return listeLib_; }
    frmDFChercher* recherche() const { return chercher_; }

    const QString& suivi() const { return suivi_; }
    int trancheCourante() const { return tranche_; }
    bool modifie() const { return modifie_; }
    const QVector<followup::ConsumptionLine>& lignes() const { return lignes_; }
    grid::Scroll& grille() { return grid_; }
    QLabel* recap() const { return recap_; }

    std::array<ctl::StdSais*, kChamps> Saisie{};
    std::map<int, QPushButton*> Bouton;
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdSais* SaisScroll = nullptr;
    grid::GridPicture* PicScroll = nullptr;
    QScrollBar* BarreScroll = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void release() override;

private:
    bool workRegistered_ = false;
    // The site shown, held in the task file beside other workstations'
    // windows on it.
    followup::SiteHolds siteHeld_{kDroit};
    bool holdSite(const QString& code);
    void build();
    void prepareGrid();
    void afficheLignes();
    void afficheLigne(int index);
    bool toucheFonction(int key, Qt::KeyboardModifiers mods);
    bool referenceSaisie(int ligne, const QString& code);
    void libelleSaisi(int ligne, const QString& libelle);
    bool quantiteSaisie(int ligne, double quantite);
    void prixSaisi(int ligne, double prix);
    void uniteSaisie(int ligne, const QString& unite);
    void ajouteArticles(lists::frmZUVListe* liste);
    void ajouteCodes(const QStringList& codes);
    // An unknown code left in the code field: the record form creates it.
    void creeSuivi(const QString& code);
    // "&Support": the record form on the current site.
    void ouvreSupport();
    void ouvreRecherche();
    void ouvreListeNonReferencees();
    void insereLigne();
    void supprimeLigne();
    void codeQuitte();
    // F11 in the code field: the next free site code.
    void proposeFirstFreeCode();
    // The changes written when wanted: false when the user keeps them
    // unwritten on screen (a failed validation).
    bool proposeSauvegarde();
    bool valide();
    void vide();
    bool quitteCellule();
    void commandes();
    void integreChoix(lists::frmZUVListe* liste);
    void filtreCommandes(lists::frmZUVListe* liste);
    void afficheRecap();
    void titre();
    // F4 on the quantity: the split of the line over the sub-tranches, and
    // what the tranche keeps once it is closed.
    void repartition();
    void retourRepartition(const QString& article, double somme, bool modifie);
    void ouvreHistorique();
    void ouvreTranches();

    std::shared_ptr<dao::Database> base_;
    QString suivi_;
    followup::TrancheTree arbre_;
    followup::PendingEntries attente_;
    QVector<followup::ConsumptionLine> lignes_;
    // The unreferenced supplies typed here since the last validation.
    QStringList libellesSaisis_;
    QVector<followup::SiteOrderLine> commandes_; // of the open order list
    int tranche_ = 0;
    bool modifie_ = false;
    QString valeurCellule_; // the cell's value when entered
    QLabel* recap_ = nullptr;
    frmSuiviHisto* histo_ = nullptr;
    frmSuiviTr* arbreTr_ = nullptr;
    frmSuiviListe* listeLib_ = nullptr;
    frmDFChercher* chercher_ = nullptr;
    bool rechargeArbre_ = true; // a site (re)loaded since the tree was shown

    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
};
