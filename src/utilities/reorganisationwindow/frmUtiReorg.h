#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"
#include "utilities/reorganisation/ReorganisationRun.h"

class QLabel;
class QProgressBar;

// "Réorganisation des fichiers": the options of the run, its progress and
// how it ended. The company stays closed while it runs.
class frmUtiReorg : public forms::ToolWindow {
    Q_OBJECT
public:
    explicit frmUtiReorg(QWidget* parent);

    // Right 97 checked, then (automatic) the window shown with both boxes
    // imposed, or the user asked first. The window, or null when refused.
    static frmUtiReorg* Reorganisation(QWidget* parent, bool automatic = false);

    ctl::StdCoche* Secu = nullptr;
    ctl::StdCoche* Coche = nullptr;
    QLabel* Avancement = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* TimeRest = nullptr;
    ctl::StdBout* Bouton[2] = {};

    bool advanced() const { return advanced_; }
    bool running() const { return running_; }

    // The databases other than the company's own, closed and reopened around
    // the run: the fax database and the financial links, which the start
    // fills in (their subsystems sit beside this one).
    static reorg::RunHooks& otherBases();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Valider();
    void toggleAdvanced();
    void run();
    void showEnd(reorg::RunEnd end);
    void enableControls(bool on);

    bool automatic_ = false;
    bool advanced_ = false;
    bool running_ = false;
};

// The reorganisation the company openings ask for when their version check
// found the data older than the program: automatic, in the main window.
void installReorganisationWindow();
