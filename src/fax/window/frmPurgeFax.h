#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class QLabel;
class QRadioButton;

// "Purge du journal des émissions": which journal lines to delete.
class frmPurgeFax : public QWidget {
    Q_OBJECT
public:
    explicit frmPurgeFax(QWidget* parent = nullptr);

    // Modal; true when validated, with "ANNUL" (days 0) or "DUREE" and the
    // number of days.
    bool GetStylePurge(QString& kind, int& days);
    void Bouton_Click(int index);

    std::array<QRadioButton*, 2> Suppr{}; // cancelled sendings, older lines
    ctl::StdSais* Saisie = nullptr;       // days
    QLabel* Jours = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{}; // "&Quitter", "&Valider"

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showOption();

    bool validated_ = false;
};
