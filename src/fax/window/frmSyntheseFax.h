#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

class QLabel;
class QListWidget;

// "Résultat du Mailing": the faxes of this workstation's last mailing sent
// and rejected.
class frmSyntheseFax : public QWidget {
    Q_OBJECT
public:
    explicit frmSyntheseFax(QWidget* parent = nullptr);

    // Fills and shows the window; false (nothing shown) without a result.
    bool ActiveForm();

    QLabel* TextEnvoi = nullptr;
    QLabel* TextRejet = nullptr;
    QListWidget* ListRejet = nullptr;
    ctl::StdBout* Bouton = nullptr; // "&Valider"

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
