#pragma once

#include "core/forms/RunGuardedWindow.h"

#include <QString>

namespace security {

// A window that holds the work of its right from its loading to its closing,
// and that no close ends while its run goes on.
class HeldWorkWindow : public forms::RunGuardedWindow {
    Q_OBJECT
protected:
    using forms::RunGuardedWindow::RunGuardedWindow;

    // The right's check against `clesConflit`; once granted, the work is held
    // until the window closes.
    bool holdWork(int droit, const QString& clesConflit);

    // Gives the work back and clears the status line: a window that lets go
    // of more calls it last.
    void release() override;

private:
    int droit_ = 0;
    bool held_ = false;
};

} // namespace security
