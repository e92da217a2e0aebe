#include "estimate_tools/updatereportwindow/BatchRunWindow.h"

#include "core/forms/Feuilles.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "dialogs/progress/frmProgression.h"
#include "estimate_tools/estimateupdate/UpdateOptions.h"
#include "estimate_tools/updatereportwindow/frmDevisResultat.h"

namespace estimateupdate {

namespace {

// A stop asked while the window opens is told at the first step.
class WindowProgress : public Suivi {
public:
    explicit WindowProgress(frmProgression& window) : window_(window) {}
    void debut(const QString& titre, int total, const QString& panneau, const QString& texte) override
    {
        stopped_ = !window_.SetProgress(titre, total, 0, panneau, texte);
    }
    bool avance(int fait, const QString& texte) override
    {
        if (stopped_) {
            stopped_ = false;
            return false;
        }
        return window_.DoProgress(fait, texte);
    }
    void fin() override { window_.FinProgress(); }

private:
    frmProgression& window_;
    bool stopped_ = false;
};

class BusyPointer {
public:
    BusyPointer() { windowhooks::busyPointer(true); }
    ~BusyPointer() { windowhooks::busyPointer(false); }
};

} // namespace

Resultat lanceAvecProgression(frmProgression& progression, const std::function<Resultat(Suivi&)>& run)
{
    const BusyPointer busy;
    WindowProgress progress(progression);
    return run(progress);
}

void montreResultat(QWidget* parent, const Resultat& resultat, const QString& titreMessage,
                    const QString& titreRapport)
{
    if (resultat.actualises == 0) {
        AfficheMessage(texteAucunActualise(resultat.total), titreMessage);
        return;
    }
    auto* rapport = new frmDevisResultat;
    for (const LigneRapport& l : resultat.lignes)
        rapport->AddNewLig(l.code, l.libelle, l.avant.deb, l.avant.pr, l.avant.ht, l.avant.tva, l.avant.ttc,
                           l.apres.deb, l.apres.pr, l.apres.ht, l.apres.tva, l.apres.ttc, l.calculEuro, l.dossierEuro);
    rapport->ActiveForm(parent, titreRapport);
    AttendFermetureFeuille(rapport);
}

} // namespace estimateupdate
