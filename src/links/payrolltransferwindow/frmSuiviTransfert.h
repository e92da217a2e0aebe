#pragma once

#include "core/forms/ToolWindow.h"
#include "links/payroll/PayrollDossier.h"

#include <QDate>

#include <array>

class QLabel;
class QLineEdit;

namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl

// "Transfert en paye": the hours of a range of months sent once into the
// payroll dossier, held exclusively while the dialog is open. Work 70.
class frmSuiviTransfert : public forms::ToolWindow {
    Q_OBJECT
public:
    static constexpr int kRight = 70;

    explicit frmSuiviTransfert(QWidget* parent = nullptr);
    ~frmSuiviTransfert() override;

    // Checks the right and the link, then shows the dialog; none when refused.
    static frmSuiviTransfert* ActiveForm(QWidget* parent);

    void Bouton_Click(int index);
    QDate mois(int champ) const;

    ctl::StdSais* Salarie = nullptr;
    QLabel* Nom = nullptr;
    QLabel* TxtTous = nullptr;
    std::array<QLineEdit*, 2> Mois{};
    std::array<QLabel*, 2> MoisTexte{};
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void release() override;

private:
    bool load();
    void showMonth(int champ, const QDate& month);
    void showMonthLabel(int champ);
    void employeeLeft();
    void validate();

    PayrollDossier dossier_;
    bool transferredBefore_ = false;
    QDate proposed_;
    bool workRegistered_ = false;
};
