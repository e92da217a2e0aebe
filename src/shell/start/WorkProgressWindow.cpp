/*
 * Gives the library's long works a progress window: the factory set here builds a ProgressWindow
 * per call, and each one owns its frmProgression, so the window lives exactly as long as the
 * progress object.
 */
#include "shell/start/WorkProgressWindow.h"

#include "dialogs/progress/frmProgression.h"
#include "library/works/WorkProgress.h"

#include <memory>

namespace {

class ProgressWindow : public works::Progress {
public:
    bool start(const QString& titre, int total, const QString& texte) override
    {
        // An empty text is passed as no text at all, not as a blank one.
        return window_.SetProgress(titre, total, 0, texte.isEmpty() ? std::nullopt : std::optional<QString>(texte));
    }
    bool step(int current, const QString& texte) override
    {
        return window_.DoProgress(current, std::nullopt,
                                  texte.isEmpty() ? std::nullopt : std::optional<QString>(texte));
    }
    void finish() override { window_.FinProgress(); }

private:
    frmProgression window_;
};

} // namespace

void installWorkProgressWindow()
{
    works::setProgressFactory([] { return std::make_unique<ProgressWindow>(); });
}
