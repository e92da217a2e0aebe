#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

// "Etats des devis": the labels of the ten estimate states, offered by the
// estimate header as its state choice.
class frmEtatsDevis : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStates = 10;

    explicit frmEtatsDevis(QWidget* parent = nullptr);
    ~frmEtatsDevis() override;

    // Checks the right (no other work of the company in progress), reads
    // the labels and shows the window over the caller; false when refused.
    bool Charge(QWidget* caller);
    // 0 "&Valider;F2", 1 "&Quitter;Ech".
    Q_INVOKABLE void Bouton_Click(int Index);

    std::array<ctl::StdSais*, kStates> Etat{};
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void valider();
    void unload();

    bool loaded_ = false;
};
