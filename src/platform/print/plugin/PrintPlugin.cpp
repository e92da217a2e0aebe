#include "platform/print/PrintSupport.h"
#include "platform/print/QtPrinter.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>

namespace {

using namespace platformprint;

class QtPrintSupport : public PrintSupport {
public:
    std::unique_ptr<Printer> makePrinter(bool highResolution) override
    {
        return wrap(std::make_unique<QPrinter>(highResolution ? QPrinter::HighResolution : QPrinter::ScreenResolution));
    }

    QList<SystemPrinter> systemPrinters() override
    {
        QList<SystemPrinter> out;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            out.append({info.printerName(), info.makeAndModel()});
        return out;
    }

    QString defaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

    void settingsDialog(Printer& printer, QWidget* parent, const QString& title) override
    {
        QPrintDialog dialog(printer.qtPrinter(), parent);
        dialog.setWindowTitle(title);
        dialog.exec();
    }

    void preview(Printer& printer, const QString& title, const std::function<void(Printer&)>& paint) override
    {
        QPrintPreviewDialog dialog(printer.qtPrinter());
        dialog.setWindowTitle(title);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) {
            QtPrinter shown(p);
            paint(shown);
        });
        dialog.exec();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platformprint::PrintSupport* velmarotPrintSupport()
{
    static QtPrintSupport support;
    return &support;
}
