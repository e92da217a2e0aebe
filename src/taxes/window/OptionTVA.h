#pragma once

#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;

// "Déclaration TVA": whether one document's VAT is declared on receipts and
// payments (box 0) or on debits and credits (box 1). The caller keeps the
// instance; closing only hides it.
class OptionTVA : public QWidget {
    Q_OBJECT
public:
    explicit OptionTVA(QWidget* parent = nullptr);

    // `IndexLib` 0 to 2 picks the label pair; any other keeps the design's.
    void ActiveForm(QWidget* F, int IndexLib, bool TypeTVA, bool Disabled = false);
    // True for receipts and payments; also closes the window.
    bool GetTypeTva();
    // 1 "&Valider" takes the type from box 0; 0 "&Quitter" leaves it as given.
    Q_INVOKABLE void Bouton_Click(int Index);

    // Opens the window over `F`, waits until it is closed and answers the type.
    static bool demande(QWidget* F, int IndexLib, bool TypeTVA, bool Disabled = false);

    std::array<QCheckBox*, 2> TVA{};
    std::array<QLabel*, 2> Texte{};
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ticked(int index, bool on);

    bool typeTva_ = false;
};
