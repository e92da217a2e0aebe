#pragma once

#include "core/forms/ToolWindow.h"

#include <QString>

class QCloseEvent;

namespace security {

// A window that holds the work of its right from its loading to its closing,
// and that no close ends while its run goes on: the run keeps the window's
// fields and recordsets to its end.
class HeldWorkWindow : public forms::ToolWindow {
    Q_OBJECT
public:
    bool enCours() const { return enCours_; }

protected:
    using forms::ToolWindow::ToolWindow;

    // The run, from its construction to the end of its scope.
    class Run {
    public:
        explicit Run(HeldWorkWindow& window) : window_(window) { window_.enCours_ = true; }
        ~Run() { window_.enCours_ = false; }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        HeldWorkWindow& window_;
    };

    // The right's check against `clesConflit`; once granted, the work is held
    // until the window closes.
    bool holdWork(int droit, const QString& clesConflit);

    void closeEvent(QCloseEvent* e) override;
    // Gives the work back and clears the status line: a window that lets go
    // of more calls it last.
    void release() override;

private:
    int droit_ = 0;
    bool held_ = false;
    bool enCours_ = false;
};

} // namespace security
