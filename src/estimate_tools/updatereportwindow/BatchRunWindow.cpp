/*
 * Ends a batch run by showing its outcome: a message when no estimate was updated, otherwise a
 * report window filled with one row per estimate, opened, and held until it is closed.
 */
#include "estimate_tools/updatereportwindow/BatchRunWindow.h"

#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "estimate_tools/estimateupdate/UpdateOptions.h"
#include "estimate_tools/updatereportwindow/frmDevisResultat.h"

namespace estimateupdate {

void montreResultat(QWidget* parent, const Resultat& resultat, const QString& titreMessage,
                    const QString& titreRapport)
{
    if (resultat.actualises == 0) {
        AfficheMessage(texteAucunActualise(resultat.total), titreMessage);
        return;
    }
    auto* rapport = new frmDevisResultat;
    // The rows go in before ActiveForm, which puts the cursor on the first one.
    for (const LigneRapport& l : resultat.lignes)
        rapport->AddNewLig(l.code, l.libelle, l.avant.deb, l.avant.pr, l.avant.ht, l.avant.tva, l.avant.ttc,
                           l.apres.deb, l.apres.pr, l.apres.ht, l.apres.tva, l.apres.ttc, l.calculEuro, l.dossierEuro);
    rapport->ActiveForm(parent, titreRapport);
    AttendFermetureFeuille(rapport);
}

} // namespace estimateupdate
