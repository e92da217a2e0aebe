#pragma once

#include "core/forms/ToolWindow.h"
#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/PendingEntries.h"
#include "jobs/followup/TrancheTree.h"
#include "jobs/followupwindow/SuiviCaller.h"

#include <array>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace dao {
class Database;
}

// "Suivi des consommations": what a job site really consumed, article by
// article, beside what was planned, booked on the site or one tranche and
// validated into the site's totals, history and stock. The rules of a line
// and the writing are the follow-up engine's; the window only shows them.
class frmSuiviConso : public forms::ToolWindow, public SuiviCaller {
    Q_OBJECT
public:
    enum Champ : int { kCode = 0, kClient, kSupport, kLibelle, kDate, kInfo, kChamps };
    enum Colonne : int { kRef = 0, kLib, kQtePrev, kQteCons, kQteSais, kUnite, kPrix, kColonnes };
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
    void Bouton_Click(int Index);

    const QString& suivi() const { return suivi_; }
    int trancheCourante() const { return tranche_; }
    bool modifie() const { return modifie_; }
    const QVector<followup::ConsumptionLine>& lignes() const { return lignes_; }

    std::array<QLineEdit*, kChamps> Saisie{};
    std::map<int, QPushButton*> Bouton;
    QTableWidget* Grille = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void afficheEntete();
    void rafraichitGrille();
    void celluleChangee(int ligne, int col);
    void referenceSaisie(int ligne, const QString& code);
    void libelleSaisi(int ligne, const QString& libelle);
    void quantiteSaisie(int ligne, double quantite);
    void prixSaisi(int ligne, double prix);
    void insereLigne();
    void supprimeLigne();
    void codeQuitte();
    // The changes written when wanted: false when the user keeps them
    // unwritten on screen (a failed validation).
    bool proposeSauvegarde();
    bool valide();
    void vide();
    void commandes();
    void afficheRecap();

    std::shared_ptr<dao::Database> base_;
    QString suivi_;
    followup::TrancheTree arbre_;
    followup::PendingEntries attente_;
    QVector<followup::ConsumptionLine> lignes_;
    int tranche_ = 0;
    bool modifie_ = false;
    bool remplit_ = false; // the grid being filled by the window
    QLabel* recap_ = nullptr;
};
