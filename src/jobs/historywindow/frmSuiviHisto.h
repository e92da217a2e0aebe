#pragma once

#include "core/forms/ReusedWindow.h"
#include "jobs/history/ConsumptionHistory.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <memory>

class HistoryCaller;
class QTableWidget;

// "Historique": the dated consumption entries of one article on one site,
// whose quantity or unit price may be corrected, or which may be deleted;
// the site's totals and the stock follow. Created once by its caller and
// hidden between uses.
class frmSuiviHisto : public forms::ReusedWindow {
    Q_OBJECT
public:
    enum Colonne : int { kDate = 0, kInfo, kQuantite, kPrix, kTranche, kColonnes };
    enum : int { kValider = 0, kSupprimer };
    static constexpr int kLongueurTitre = 40;

    explicit frmSuiviHisto(QWidget* parent = nullptr);
    ~frmSuiviHisto() override;

    // Shows the entries of `CodeElem` on `CodeSuivi` over `F`; false, after
    // telling so, when the article has none.
    bool ActiveHisto(HistoryCaller* F, const QString& CodeSuivi, const QString& CodeElem, const QString& Libelle);
    void Bouton_Click(int Index) override;

    const QVector<followup::HistoryEntry>& lignes() const { return lignes_; }
    // The cell the edit field stands over; -1 when none is edited.
    int ligneSaisie() const { return ligneSaisie_; }

    QTableWidget* Grille = nullptr;
    ctl::StdSais* Saisie = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool touche(int key) override;

private:
    void build();
    void afficheLignes();
    void afficheLigne(int ligne);
    void commenceSaisie(int ligne, int colonne);
    // The edited value taken; false when refused (the field stays).
    bool termineSaisie();
    bool toucheSaisie(int key);
    void valide();
    void supprime();
    void masque();

    std::shared_ptr<dao::Database> base_;
    HistoryCaller* appelant_ = nullptr;
    QString suivi_;
    QString code_;
    QVector<followup::HistoryEntry> lignes_;
    bool supprime_ = false; // an entry deleted since the dialog opened
    int ligneSaisie_ = -1;
    int colonneSaisie_ = -1;
    bool refus_ = false; // a refused value is being told
};
