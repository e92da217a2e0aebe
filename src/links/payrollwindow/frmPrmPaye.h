#pragma once

#include "core/forms/ToolWindow.h"
#include "links/payroll/PayrollDossier.h"

#include <array>

class QVBoxLayout;

namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl

// "Paramétrage Paye": which payroll folder and dossier receive the hours of
// the labour follow-up. One instance; work 22 is registered while it is open.
class frmPrmPaye : public forms::ToolWindow {
    Q_OBJECT
public:
    explicit frmPrmPaye(QWidget* parent = nullptr);
    ~frmPrmPaye() override;

    // Checks the right, shows the window over `parent` and opens the dossier
    // of the saved settings; none when refused or failed.
    static frmPrmPaye* ActiveForm(QWidget* parent);
    static frmPrmPaye* current();

    void Bouton_Click(int index);

    const PayrollDossier& dossier() const { return dossier_; }
    QString baseName() const { return baseName_; }
    QString dossierNumber() const { return number_; }

    // 0 the folder, 1 the dossier.
    std::array<ctl::StdSais*, 2> Saisie{};
    // 0 "&Quitter", 1 "&Valider", 2 "&Parcourir".
    std::array<ctl::StdBout*, 3> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool load();
    void fieldEntered(int index);
    void fieldLeft(int index);
    void checkFolder(ctl::StdSais* field, bool leftForward);
    void checkDossier(ctl::StdSais* field);
    void refuse(ctl::StdSais* field, const QString& message, bool restore);
    void openDossier(bool messages);
    void browse();
    void listDossiers();
    void save();

    PayrollDossier dossier_;
    QString baseName_;
    QString number_;
    // The value each field had on entry; the window's first focus gives none.
    std::array<QString, 2> former_{};
    bool browsed_ = false;
    bool workRegistered_ = false;
};
