// The consumption window's split of a line over the sub-tranches.
#include "jobs/consumptionwindow/frmSuiviConso.h"

#include "jobs/tranchesplit/ConsumptionSplit.h"
#include "jobs/tranchesplitwindow/frmSuiviRep.h"

// Opens the split of the current line over the sub-tranches and takes its total back through a
// callback. The callback holds the article's code, not its row, since rows can move before it
// runs; retourRepartition then looks the line up again.
void frmSuiviConso::repartition()
{
    if (suivi_.isEmpty() || !quitteCellule())
        return;
    const int ligne = grid_.CurLig() - 1;
    if (ligne < 0 || ligne >= lignes_.size() || lignes_[ligne].ref.isEmpty())
        return;
    const QString article = lignes_[ligne].ref;
    frmSuiviRep::ActiveScroll(this, *base_, suivi_, tranche_, arbre_, attente_, lignes_[ligne],
                              [this, article](double somme, bool modifie) {
                                  guard(" (SR)", [&] { retourRepartition(article, somme, modifie); });
                              });
}

void frmSuiviConso::retourRepartition(const QString& article, double somme, bool modifie)
{
    if (!modifie)
        return;
    // If the article's line has gone meanwhile, the loop ends with nothing recorded.
    for (int i = 0; i < lignes_.size(); ++i)
        if (lignes_[i].ref == article) {
            tranchesplit::keepOnTranche(attente_, tranche_, lignes_[i], somme);
            modifie_ = true;
            afficheLigne(i);
            grid_.AffLigne(i + 1);
            return;
        }
}
