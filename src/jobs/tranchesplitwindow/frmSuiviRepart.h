#pragma once

#include "jobs/tranchesplit/HoursSplit.h"
#include "jobs/tranchesplitwindow/TrancheGridWindow.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <functional>

// "Répartition": the hours of one column of a labour window's line (an
// employee on a site over the period) split over the site's tranches, one
// row per tranche in tree order. Validation writes them at once, the
// tranche-0 rows keeping what no tranche takes.
class frmSuiviRepart : public TrancheGridWindow {
    Q_OBJECT
public:
    enum : int { kQuitter = 0, kValider, kBoutons };
    // Called once the split is written, with its total and the column's code.
    using Retour = std::function<void(double QteRepartie, const QString& CodeRub)>;

    // Opens over `F` for line `row`, column `column` of `sheet`, titled
    // after `Libelle`; none when the site has no tranche (told).
    static frmSuiviRepart* ActiveScroll(QWidget* F, dao::Database& db, labour::LabourSheet& sheet, int row,
                                        int column, const QString& Libelle, Retour retour);

    void Bouton_Click(int index);

    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;

    const tranchesplit::HoursSplit& split() const { return split_; }

    std::array<ctl::StdBout*, kBoutons> Bouton{};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    frmSuiviRepart(dao::Database& db, labour::LabourSheet& sheet, int column, Retour retour);
    grid::GridSetup gridSetup() const override;
    void showRows() override;
    bool rowLeft(int row) override;
    bool functionKey(int key);

    labour::LabourSheet& sheet_;
    int column_;
    tranchesplit::HoursSplit split_;
    Retour retour_;
};
