#pragma once

#include "jobs/tranchesplit/ConsumptionSplit.h"
#include "jobs/tranchesplitwindow/TrancheGridWindow.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <functional>

class QLabel;

// "Répartition": the quantity of the consumption window's current line,
// entered on its tranche, split over the tranche's sub-tranches. Each
// quantity typed goes into the window's pending entries at once; closing the
// window, however it is closed, hands the window the split total.
class frmSuiviRep : public TrancheGridWindow {
    Q_OBJECT
public:
    // Called with the split total and whether anything changed (the
    // window's return "2").
    using Retour = std::function<void(double somme, bool modifie)>;

    // Opens over `F` for `line` entered on `CodeTranche`; none when the
    // tranche has no sub-tranche.
    static frmSuiviRep* ActiveScroll(QWidget* F, dao::Database& db, const QString& CodeSuivi, int CodeTranche,
                                     const followup::TrancheTree& tree, followup::PendingEntries& pending,
                                     const followup::ConsumptionLine& line, Retour retour);

    void Bouton_Click();

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;
    void CelluleGotFocus(const QString& nomScroll) override;

    const tranchesplit::ConsumptionSplit& split() const { return split_; }

    QLabel* NonReparti = nullptr;
    ctl::StdBout* Bouton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void release() override;

private:
    frmSuiviRep(dao::Database& db, const followup::TrancheTree& tree,
                followup::PendingEntries& pending, Retour retour);
    grid::GridSetup gridSetup() const override;
    void showRows() override;
    bool rowLeft(int row) override;
    void showRemainder();

    tranchesplit::ConsumptionSplit split_;
    Retour retour_;
    QString cellOnEntry_;
    bool returned_ = false;
};
