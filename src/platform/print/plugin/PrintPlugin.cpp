/*
 * Answers the PrintSupport interface with Qt's printer, printer list and dialogs. Callers take the
 * instance from velmarotPrintSupport, get a Printer from makePrinter and pass it to settingsDialog
 * or preview, which work on the QPrinter inside it. Both dialogs are modal: the calls return once
 * the user is done.
 */
#include "platform/print/PrintSupport.h"
#include "platform/print/QtPrinter.h"

#include <QAction>
#include <QCoreApplication>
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

    void preview(Printer& printer, const QString& title, const std::function<void(Printer&)>& paint,
                 const std::function<void()>& print) override
    {
        QPrintPreviewDialog dialog(printer.qtPrinter());
        dialog.setWindowTitle(title);
        // The dialog asks for its pages on opening and again when a setting such as the
        // orientation changes, so paint can run several times and has to draw the whole document
        // each time.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) {
            QtPrinter shown(p);
            paint(shown);
        });
        // The dialog names no action: its print one is known by its text.
        const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : dialog.findChildren<QAction*>()) {
            if (!print || action->text() != printText)
                continue;
            // Drops the dialog's own handler, which would otherwise run beside the caller's print.
            // With an empty print the loop never gets here and that handler stays.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &print] {
                dialog.accept();
                print();
            });
        }
        dialog.exec();
    }
};

} // namespace

// The instance is static and stays owned here: callers must not delete it.
extern "C" Q_DECL_EXPORT platformprint::PrintSupport* velmarotPrintSupport()
{
    static QtPrintSupport support;
    return &support;
}
