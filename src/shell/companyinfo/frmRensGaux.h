#pragma once

#include "company/information/InformationSession.h"
#include "core/forms/SingleInstance.h"
#include "dialogs/settingsheet/SettingsSheet.h"
#include "platform/ctl/Forward.h"

#include <array>
#include <functional>

class QGroupBox;
class QLabel;

namespace address {
class AddressCompletion;
}

// "Renseignements généraux": the identity of the open company, its logo and
// the name of its folder. One instance; the work 5 is registered while it is
// open.
class frmRensGaux : public forms::SettingsSheet, public forms::SingleInstance<frmRensGaux> {
    Q_OBJECT
public:
    explicit frmRensGaux(QWidget* parent = nullptr);

    // The instance open now, if any.
    // The return to the main window's menu after the save or the quit of a
    // new company (no sequence: no menu opens by itself); installed by the
    // main window.
    static std::function<void(const QString&)> openMenu;

    // Checks the right, opens the tables, fills the fields; false when
    // refused or failed (the window is then closed).
    bool Charge();
    // Op 0: a company just created (its default VAT code written). Shows the
    // window not modal over the main window.
    void CodeAGerer(int op, const QString& code);
    void Bouton_Click(int index);

    // 0 folder name, 1 to 11 `RS` to `RegCom`, 12 to 14 the distributor's
    // category, account and password.
    std::array<ctl::StdSais*, 15> Saisie{};
    std::array<ctl::StdBout*, 2> Bouton{};
    ctl::StdBout* Note = nullptr;
    QGroupBox* InfoCSO = nullptr;
    QLabel* Logo = nullptr;
    QLabel* TxtLogo = nullptr;
    std::array<QLabel*, 1> Libelle{};

    const QString& logoPath() const { return logoPath_; }
    const QString& noteText() const { return identity_.note; }

protected:
    bool ownKey(QKeyEvent* e, int key) override;
    void release() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void build();
    void fill();
    void fieldEntered(int index);
    void fieldLeft(int index);
    void folderNameLeft();
    void save();
    void quit();
    void logoClicked();
    void chooseLogo();
    void showLogo();
    void openNote();
    void finishNewCompany();

    company::InformationSession session_;
    company::CompanyIdentity identity_;
    address::AddressCompletion* adresse_ = nullptr;
    std::array<QString, 15> former_{};
    QString logoPath_;
    bool logoChanged_ = false;
    bool nouveau_ = false;
    bool distributeur_ = false;
    bool loading_ = false;
};
