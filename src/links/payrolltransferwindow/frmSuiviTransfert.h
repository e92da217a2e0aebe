#pragma once

#include "core/forms/ToolWindow.h"
#include "links/payroll/PayrollDossier.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QDate>

#include <array>

class QLabel;
class QLineEdit;

// "Transfert en paye": the hours of a range of months sent once into the
// payroll dossier, held exclusively while the dialog is open. Work 70.
class frmSuiviTransfert : public forms::ToolWindow, public lists::ListOwner {
    Q_OBJECT
public:
    static constexpr int kRight = 70;

    explicit frmSuiviTransfert(QWidget* parent = nullptr);
    ~frmSuiviTransfert() override;

    // Checks the right and the link, then shows the dialog; none when refused.
    static frmSuiviTransfert* ActiveForm(QWidget* parent);

    void Bouton_Click(int index);
    // F4 on the employee: one chosen fills the field, several are kept for
    // the transfer.
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    const QList<int>& chosen() const { return chosen_; }
    QDate mois(int champ) const;

    ctl::StdSais* Salarie = nullptr;
    QLabel* Nom = nullptr;
    QLabel* TxtTous = nullptr;
    std::array<QLineEdit*, 2> Mois{};
    std::array<QLabel*, 2> MoisTexte{};
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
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
    QList<int> chosen_;
};
