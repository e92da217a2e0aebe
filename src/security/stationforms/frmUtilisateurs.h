#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>
#include <QVector>

class QFrame;
class QListWidget;

// "Identification Ordinateur": this workstation chooses or creates its
// identifier. Accepted once an identifier was validated.
class frmUtilisateurs : public QDialog {
    Q_OBJECT
public:
    explicit frmUtilisateurs(QWidget* parent = nullptr);

    // Shows the window modally; true when an identifier was validated.
    static bool InitUtil(QWidget* parent = nullptr);

    QListWidget* LstUtil = nullptr;
    QFrame* FraSaisie = nullptr;
    ctl::StdSais* TxtIdent = nullptr;
    // 0 create, 1 delete, 2 validate.
    QVector<ctl::StdBout*> Bouton;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void activate();
    void Bouton_Click(int index);
    void openPanel();
    void hidePanel();
    bool fieldLeft();
    void validate();
    void removeSelected();
    void giveUp();
    QStringList listed() const;

    bool m_activated = false;
    bool m_checking = false;
    bool m_closed = false;
};
