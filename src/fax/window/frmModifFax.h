#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

// "Modification": the number of a failed fax, corrected.
class frmModifFax : public QWidget {
    Q_OBJECT
public:
    explicit frmModifFax(QWidget* parent = nullptr);

    // Modal, filled with `number`; true and the new number when validated.
    bool RenvNumFax(QString& number);
    void Bouton_Click(int index);

    ctl::StdSais* SAISIE = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{}; // "&Quitter", "&Valider"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool validated_ = false;
};
