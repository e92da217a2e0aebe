#pragma once

#include "platform/ctl/Forward.h"

#include <QDialog>

class QLabel;

// The about box, opened modal over the main window from the help menu;
// Enter and Esc close it as its button does.
class frmAProposZUVKYB : public QDialog {
    Q_OBJECT
public:
    explicit frmAProposZUVKYB(QWidget* parent = nullptr);

    QLabel* ImgSplash = nullptr;
    QLabel* LabelApplicationName = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelLoi = nullptr;
    QLabel* LabelCopyRight = nullptr;
    ctl::StdBout* Bouton = nullptr;

    // Opens the box modal over `parent` and returns once it is closed.
    static void Ouvre(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
