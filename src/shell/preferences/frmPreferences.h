#pragma once

#include "company/preferences/CalculationSettings.h"
#include "core/forms/SingleInstance.h"
#include "dialogs/settingsheet/SettingsSheet.h"
#include "platform/ctl/Forward.h"

#include <array>

class QLabel;

// "Préférences": the company's calculation and display settings (`DefSte`).
// One instance; the work 106 is registered while it is open.
class frmPreferences : public forms::SettingsSheet, public forms::SingleInstance<frmPreferences> {
    Q_OBJECT
public:
    explicit frmPreferences(QWidget* parent = nullptr);

    // Checks the right, opens `DefSte` and fills the fields; false when
    // refused or failed (the window is then closed).
    bool Charge();
    void Bouton_Click(int index);

    // 0 `ModeCalcPVOuv` to 15 `EdtMono`, in the order of the window.
    std::array<ctl::StdSais*, 16> Saisie{};
    // 0 "&Quitter", 1 "&Valider", 2 "&Convertir le dossier en Euro".
    std::array<ctl::StdBout*, 3> Bouton{};
    QLabel* Monnaie = nullptr;
    QLabel* TxtMonnaie = nullptr;

protected:
    bool ownKey(QKeyEvent* e, int key) override;
    void release() override;

private:
    void build();
    void fill();
    void save();
    void convert();
    void fieldEntered(int index);
    void fieldLeft(int index);

    preferences::SettingsSession session_;
    preferences::CalculationSettings settings_;
    QString modeAtLoad_;
    std::array<QString, 16> former_{};
};
