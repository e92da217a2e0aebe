#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>
#include <map>

class QEventLoop;
class QLabel;
class frmCdeFour;

// "Pied de la commande ": the totals of the saved order, its printing and
// its entry into stock. Hidden between uses, so "Mise à jour du stock"
// keeps its last answer for the life of the order window.
class frmPiedCdeFour : public QWidget {
    Q_OBJECT
public:
    enum : int { kQuitter = 0, kValider = 1, kImprimer = 2 };
    enum : int { kHT = 0, kTVA = 1, kTTC = 2, kStock = 3 };

    explicit frmPiedCdeFour(QWidget* parent = nullptr);

    // Shows the totals of `FCde` and waits for a button; false only when
    // left by "&Quitter" (or closed).
    bool AffichPied(frmCdeFour* FCde);
    void Bouton_Click(int Index);

    std::array<ctl::StdSais*, 4> Saisie{};
    std::array<QLabel*, 3> LblMonnaie{};
    std::map<int, ctl::StdBout*> Bouton;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void termine(bool resultat);

    frmCdeFour* commande_ = nullptr;
    QEventLoop* attente_ = nullptr;
    bool resultat_ = false;
};
