#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>
#include <QVector>

class QLabel;

namespace security {
struct LoginPlan;
}

// "Mot de passe": the login of a company that has users or a company
// password. `GetPassWord` runs the whole login.
class frmPassWord : public QDialog {
    Q_OBJECT
public:
    explicit frmPassWord(QWidget* parent = nullptr);

    // True when the user may work in the open company; the logged-in user's
    // rights are then loaded.
    static bool GetPassWord(QWidget* parent = nullptr);

    QLabel* LblNom = nullptr;
    QLabel* LblMotPasse = nullptr;
    ctl::StdSais* TxtNom = nullptr;
    ctl::StdSais* TxtMotPasse = nullptr;
    // 0 validate, 1 give up.
    QVector<ctl::StdBout*> Bouton;

    int attempts() const { return attempts_; }
    bool loginAccepted() const { return accepted_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void prepare(const security::LoginPlan& plan);
    void nameChanged();
    bool nameLeft();
    void listUsers();
    void validate();
    void finish(bool accepted);

    QString expected_;
    QString rights_;
    QString user_;
    int attempts_ = 0;
    bool accepted_ = false;
    bool activated_ = false;
    bool checking_ = false;
    bool closed_ = false;
};
