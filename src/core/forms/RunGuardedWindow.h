#pragma once

#include "core/forms/ToolWindow.h"

class QCloseEvent;

namespace forms {

// A window that no close ends while its run goes on: the run keeps the
// window's fields and recordsets to its end.
class RunGuardedWindow : public ToolWindow {
    Q_OBJECT
public:
    bool enCours() const { return enCours_; }

protected:
    using ToolWindow::ToolWindow;

    // The run, from its construction to the end of its scope.
    class Run {
    public:
        explicit Run(RunGuardedWindow& window) : window_(window) { window_.enCours_ = true; }
        ~Run() { window_.enCours_ = false; }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        RunGuardedWindow& window_;
    };

    void closeEvent(QCloseEvent* e) override;

private:
    bool enCours_ = false;
};

} // namespace forms
