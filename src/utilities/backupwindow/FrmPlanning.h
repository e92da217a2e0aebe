#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"

#include <array>

class QComboBox;

// "Planning": the method run on each weekday.
class FrmPlanning : public forms::ToolWindow {
    Q_OBJECT
public:
    static FrmPlanning* Ouvre(QWidget* parent);

    // Every chosen name is a saved method; tells the first that is not.
    bool TestOk();

    std::array<QComboBox*, 7> Jour{};     // Monday first
    ctl::StdBout* Bouton[3] = {};         // "&Valider;F2", "&Méthode;F3", "&Quitter;Ech"

private:
    explicit FrmPlanning(QWidget* parent);
    bool charge();
    void remplitListes();
    void Bouton_Click(int index);
    void Valider_Click();
};

// The backup windows' part of the engine: the folder name asked in
// "Autre dossier".
void installBackupWindows();
