#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>

class QLabel;

// The window of the tip of the day. The tip operations fill it and close it;
// its buttons call them.
class Astuces : public QDialog {
    Q_OBJECT
public:
    explicit Astuces(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* TexteTips = nullptr;
    ctl::StdCoche* Coche = nullptr;
    ctl::StdBout* Bouton[2] = {nullptr, nullptr}; // 0 "&Suivante;F2", 1 "&Fermer;Ech"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Bouton_Click(int index);
};

// Shows the tip window over `parent`; at start-up, only when the
// workstation shows tips at start. Nothing without "Astuces.dat".
void AfficheAstuce(QWidget* parent, bool demarrage);
void AstuceSuivante();
// Stores the next tip's number and the box, and closes the window.
void FermeAstuces();
bool OuvreFichierAstuces();
void AfficheTexteAstuce();

namespace tips {
// The tip window while it is up (tests).
Astuces* tipWindow();
} // namespace tips
