#pragma once

#include "core/forms/RunGuardedWindow.h"
#include "platform/ctl/Forward.h"

class DriveChoice;
class QLabel;
class QListWidget;
class QProgressBar;

// "Sauvegarde" or "Restauration": a method, a drive for the standard one,
// and the run with its progress per file.
class FrmSauveResto2 : public forms::RunGuardedWindow {
    Q_OBJECT
public:
    // `typeSR` "1" backup, "2" restore.
    static FrmSauveResto2* Ouvre(QWidget* parent, const QString& typeSR);

    const QString& TypeSR() const { return typeSR_; }
    bool TraitementEnCours() const { return enCours(); }

    QListWidget* ListeMethode = nullptr;
    QLabel* LabelUnite = nullptr;
    DriveChoice* Drive1 = nullptr;
    QLabel* TxtOrigine = nullptr;
    ctl::StdCoche* Defaut = nullptr;
    QLabel* NomFichier = nullptr;
    QProgressBar* Progress = nullptr;
    ctl::StdBout* Bouton[2] = {};   // 0 "&Valider;F2", 1 "&Quitter;Ech"

private:
    FrmSauveResto2(QWidget* parent, QString typeSR);
    bool charge();
    void ListeMethode_Click();
    void Valider_Click();
    bool lance(int position);

    QString typeSR_;
    int total_ = 0;
};
