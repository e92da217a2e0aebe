#pragma once

#include "core/forms/ToolWindow.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "jobs/tranchesplit/ConsumptionSplit.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <functional>
#include <memory>

class QLabel;
class QScrollBar;
namespace grid {
class GridBinding;
class GridPicture;
class ImageCanvas;
class SaisEditor;
class WidgetSurface;
} // namespace grid

// "Répartition": the quantity of the consumption window's current line,
// entered on its tranche, split over the tranche's sub-tranches. Each
// quantity typed goes into the window's pending entries at once; closing the
// window, however it is closed, hands the window the split total.
class frmSuiviRep : public forms::ToolWindow, public grid::GridHost {
    Q_OBJECT
public:
    // Called with the split total and whether anything changed (the
    // window's return "2").
    using Retour = std::function<void(double somme, bool modifie)>;

    ~frmSuiviRep() override;

    // Opens over `F` for `line` entered on `CodeTranche`; none when the
    // tranche has no sub-tranche.
    static frmSuiviRep* ActiveScroll(QWidget* F, dao::Database& db, const QString& CodeSuivi, int CodeTranche,
                                     const followup::TrancheTree& tree, followup::PendingEntries& pending,
                                     const followup::ConsumptionLine& line, Retour retour);

    void Bouton_Click();

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;

    grid::Scroll& grille() { return grid_; }
    const tranchesplit::ConsumptionSplit& split() const { return split_; }

    ctl::StdSais* SaisScroll = nullptr;
    grid::GridPicture* PicScroll = nullptr;
    QScrollBar* BarreScroll = nullptr;
    QLabel* NonReparti = nullptr;
    ctl::StdBout* Bouton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void release() override;

private:
    frmSuiviRep(dao::Database& db, const followup::TrancheTree& tree,
                followup::PendingEntries& pending, Retour retour);
    void prepareGrid();
    void showRows();
    void showRemainder();

    dao::Database& db_;
    tranchesplit::ConsumptionSplit split_;
    Retour retour_;
    QString cellOnEntry_;
    bool returned_ = false;
    std::unique_ptr<grid::ImageCanvas> canvas_;
    std::unique_ptr<grid::WidgetSurface> surface_;
    std::unique_ptr<grid::SaisEditor> editor_;
    grid::Scroll grid_;
    grid::GridBinding* binding_ = nullptr;
};
