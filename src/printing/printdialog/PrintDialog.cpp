#include "printing/printdialog/PrintDialog.h"

#include "core/forms/OpenerWindow.h"
#include "core/messages/ModalSeam.h"
#include "platform/print/PrintSupport.h"
#include "printing/Edition.h"
#include "printing/engine/EditionProgress.h"
#include "printing/printdialog/frmEdtParam.h"

#include <QApplication>
#include <QPointer>

namespace printing {

namespace {

PrintDialogRequest::Choice askPrintDialog(const PrintDialogRequest& r)
{
    frmEdtParam dialog;
    dialog.setRcsVue(r.rcsVue);
    dialog.setHelpTopic(r.helpTopic);
    const bool validated = dialog.Saisie(QApplication::activeWindow(), r.typeParam, r.numero, r.mode, r.exemplaires);
    return {validated, dialog.Mode(), dialog.Numero(), dialog.Exemplaires()};
}

// The dialog's progress face, over the active window while an edition runs.
class ProgressFace : public EditionProgress {
public:
    void show(const QString& text, bool gauge) override
    {
        if (!window_) {
            // Right after the print dialog closed no window may be active
            // yet: the one it was asked from owns the progress, which hands
            // the preview on to it.
            window_ = new frmEdtParam(forms::openerWindow());
            forms::givesWayToOwner(window_);
        }
        window_->showProgress(text, gauge);
    }
    void setProgress(int percent) override
    {
        if (window_)
            window_->setProgress(percent);
    }
    void poll() override
    {
        if (window_)
            window_->pollInterruption();
    }
    void close() override
    {
        if (!window_)
            return;
        window_->unload();
        window_->deleteLater();
        window_ = nullptr;
    }

private:
    QPointer<frmEdtParam> window_;
};

} // namespace

void installPrintDialog()
{
    modal::Seam<PrintDialogRequest>::installWindow(&askPrintDialog);
    static ProgressFace face;
    setEditionProgress(&face);
    // The printer output names the printer it chose; without it, the
    // system's default.
    if (std::function<PrinterIdentity()> chosen =
            setPrinterLookup([] {
                platformprint::PrintSupport* support = platformprint::printSupport();
                return PrinterIdentity{support ? support->defaultPrinterName() : QString(), QString()};
            }))
        setPrinterLookup(std::move(chosen));
}

} // namespace printing
