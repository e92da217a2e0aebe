/*
 * Ties a window that works over documents to its document row and its progress window. A derived
 * window calls addDocumentRow first, then openDocuments, which uses the field made there and
 * creates the progress window, and runWithProgress only after a true result. List answers,
 * searches and loss of focus are passed on to choice_ through guard. WindowProgress turns the
 * BatchProgress calls of a run into calls on frmProgression.
 */
#include "documents/batchwindow/BatchWindowFrame.h"

#include "core/messages/WindowHooks.h"
#include "dialogs/progress/frmProgression.h"
#include "platform/ctl/StdSais.h"

namespace documents {

namespace {

// A stop asked while the window opens is told at the first step.
class WindowProgress : public BatchProgress {
public:
    explicit WindowProgress(frmProgression& window) : window_(window) {}
    void debut(const QString& titre, int total, const QString& panneau, const QString& texte) override
    {
        stopped_ = !window_.SetProgress(titre, total, 0, panneau, texte);
    }
    bool avance(int fait, const QString& texte) override
    {
        // debut returns nothing, so a stop it saw is reported by the first avance, without
        // touching the window. The flag is then cleared, and a run that goes on anyway gets the
        // window's own answers.
        if (stopped_) {
            stopped_ = false;
            return false;
        }
        return window_.DoProgress(fait, texte);
    }
    void fin() override { window_.FinProgress(); }

private:
    frmProgression& window_;
    bool stopped_ = false;
};

} // namespace

BatchWindowFrame::BatchWindowFrame(const QString& name, const QString& title, const DocumentKind& kind,
                                   QWidget* parent)
    : forms::ToolWindow(name, title, parent), choice_(kind)
{
}

BatchWindowFrame::~BatchWindowFrame() = default;

void BatchWindowFrame::addDocumentRow(QGridLayout* grid, int row)
{
    choice_.addRow(this, grid, row);
    Code = choice_.code;
    Libelle = choice_.label;
    TxtTous = choice_.all;
}

bool BatchWindowFrame::openDocuments(const QString& vide, const QString& titre, bool refuseLocked)
{
    if (!choice_.open(vide, titre))
        return false;
    progression_ = new frmProgression({}, this);
    choice_.attach(this, this, refuseLocked);
    connect(Code, &ctl::StdSais::lostFocus, this, [this] {
        if (!closing() && loaded() && !leavingForQuit())
            guard(" (SLF)", [this] { choice_.left(); });
    });
    return true;
}

frmProgression* BatchWindowFrame::progression() const
{
    return progression_;
}

void BatchWindowFrame::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    guard(" (ZL)", [&] { choice_.FromZUVListe(FListe, TypeListe, indexBouton); });
}

void BatchWindowFrame::runWithProgress(const std::function<void(BatchProgress&)>& run)
{
    const windowhooks::BusyPointer busy;
    // This object lives only until run returns, so run must not keep the reference it is given.
    WindowProgress progress(*progression_);
    run(progress);
}

void BatchWindowFrame::searchFocused(QWidget* focus, bool)
{
    if (focus == Code)
        guard(" (SR)", [this] { choice_.search(); });
}

void BatchWindowFrame::release()
{
    choice_.release();
    // Null when openDocuments found no documents or was not called.
    if (progression_)
        progression_->FinProgress();
}

} // namespace documents
