#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>
#include <QVector>

// The options of the spelling checker for this workstation.
class frmDicoSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmDicoSetup(QWidget* parent = nullptr);

    // Opens the window modal over the caller.
    static void Ouvre(QWidget* parent);

    QVector<ctl::StdCoche*> Coche;  // by box number
    QVector<ctl::StdBout*> Bouton;  // 0 Annuler, 1 Valider, 2 Défaut

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Bouton_Click(int index);
    void unload();
};
