/*
 * Handles what the window does with the site as a whole: opening the site's own form, stepping to
 * a neighbouring site, searching the lines and adding unreferenced supplies from a list. Moves
 * that leave the site first go through quitteCellule and valide, or through proposeSauvegarde, and
 * stop if one of them returns false. The search and the list windows are created on first use,
 * kept, and call back into this window. Grid lines count from 1 and lignes_ from 0, hence the
 * conversions by one.
 */
#include "jobs/consumptionwindow/frmSuiviConso.h"

#include "jobs/followup/FollowupEntry.h"
#include "jobs/followupwindow/frmSuivi.h"

#include "core/messages/AfficheMessage.h"
#include "core/tables/Navigation.h"
#include "core/tables/Tables.h"
#include "documents/searchwindow/frmDFChercher.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

// The site's own record, the moves between sites, the search and the
// unreferenced supplies' list.

namespace {

constexpr int kReference = 1; // the search window's reference column

} // namespace

void frmSuiviConso::creeSuivi(const QString& code)
{
    // The code field goes back to the loaded site before the save question, so that a refusal
    // leaves the window showing the site it still holds; the new code travels in the parameter.
    Saisie[kCode]->SetText(suivi_);
    if (!proposeSauvegarde())
        return;
    // Deleted on close; shown over this window until it is validated.
    auto* fiche = new frmSuivi(this);
    fiche->CodeAGerer(0, code, this);
}

void frmSuiviConso::ouvreSupport()
{
    if (suivi_.isEmpty() || !quitteCellule() || !valide())
        return;
    auto* fiche = new frmSuivi(this);
    fiche->CodeAGerer(1, suivi_, this);
}

void frmSuiviConso::PrecSuiv_Click(int Index)
{
    if (!quitteCellule() || !valide())
        return;
    const std::unique_ptr<dao::Recordset> suivis =
        openTableOnIndex(base_.get(), QStringLiteral("Suivi"), QStringLiteral("Code"));
    const QString champ = QStringLiteral("Code");
    // False when no site is loaded or its row is gone from the table. There is then no row to step
    // from, so previous (Index 0) starts at the last site and next at the first.
    const bool courant = !suivi_.isEmpty() && ChercheCle(suivis.get(), QStringLiteral("="), {suivi_});
    QVariant code;
    if (Index == 0)
        code = courant ? AllerPrecedent(suivis.get(), champ) : AllerDernier(suivis.get(), champ);
    else
        code = courant ? AllerSuivant(suivis.get(), champ) : AllerPremier(suivis.get(), champ);
    // A null code or the code already shown means there is nowhere to go, and the loaded site
    // stays as it is.
    if (!code.isNull() && code.toString() != suivi_)
        chargeSuivi(code.toString());
}

void frmSuiviConso::ouvreRecherche()
{
    if (!chercher_) {
        chercher_ = new frmDFChercher; // no parent: this window is disabled while it shows
        chercher_->InitForm([this](int OpCode) { Chercher(OpCode); });
    }
    // The current line proposes its reference, or its label when it has none. With the cursor
    // outside lignes_, the column and text of the previous search stay.
    const int ligne = grid_.CurLig() - 1;
    if (ligne >= 0 && ligne < lignes_.size()) {
        const bool reference = !lignes_[ligne].ref.isEmpty();
        chercher_->setColonne(reference ? kReference : 3);
        chercher_->setCherche(reference ? lignes_[ligne].ref : lignes_[ligne].lib);
    }
    chercher_->Ouvre(this);
}

void frmSuiviConso::Chercher(int)
{
    guard(" (CH)", [&] {
        if (!chercher_ || chercher_->Cherche().isEmpty())
            return;
        // The search starts after the current line, so repeating it moves on to the next match;
        // the index found gets 1 added to become a grid line.
        const int trouvee = followup::findConsumptionLine(lignes_, grid_.CurLig() - 1,
                                                          chercher_->Colonne() == kReference, chercher_->Cherche());
        if (trouvee < 0) {
            AfficheMessage(QStringLiteral("!#Texte recherché introuvable !"), QStringLiteral("Recherche"));
            return;
        }
        grid_.SetFocus();
        grid_.MoveCellule(trouvee + 1, chercher_->Colonne() == kReference ? QStringLiteral("Ref")
                                                                           : QStringLiteral("Lib"));
    });
}

void frmSuiviConso::ouvreListeNonReferencees()
{
    if (suivi_.isEmpty())
        return;
    if (!listeLib_)
        listeLib_ = new frmSuiviListe(this);
    const int ligne = grid_.CurLig() - 1;
    listeLib_->ActiveListe(this, ligne >= 0 && ligne < lignes_.size() ? lignes_[ligne].ref : QString(), tranche_);
}

bool frmSuiviConso::InitListe(QListWidget* Liste)
{
    const QVector<followup::UnreferencedSupply> fournitures = followup::unreferencedSupplies(*base_, suivi_);
    frmSuiviListe::ajouteFournitures(Liste, fournitures);
    return !fournitures.isEmpty();
}

void frmSuiviConso::FromZUVListe(frmSuiviListe* FListe, const QString&, int indexBouton)
{
    if (!FListe || indexBouton != 0)
        return;
    guard(" (ZL)", [&] {
        QStringList codes;
        // With nothing selected, the list's current row counts as the choice, provided there is
        // one.
        if (FListe->NbrSelect() == 0) {
            if (FListe->GetID() >= 0)
                codes << FListe->code(FListe->GetID());
        } else {
            // The codes are all gathered before ajouteCodes changes the grid.
            for (int i = FListe->MoveFirst(); i >= 0; i = FListe->MoveNext())
                codes << FListe->code(i);
        }
        ajouteCodes(codes);
    });
}
