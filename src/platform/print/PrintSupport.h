#pragma once

#include "platform/print/Printer.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// What the program asks of Qt's printing module, answered by the print
// plugin (velmarot-print.so). Members are pure: the plugin holds the code.
namespace platformprint {

struct SystemPrinter {
    QString name;
    QString makeAndModel;
};

class PrintSupport {
public:
    virtual ~PrintSupport() = default;
    virtual std::unique_ptr<Printer> makePrinter(bool highResolution) = 0;
    virtual QList<SystemPrinter> systemPrinters() = 0;
    virtual QString defaultPrinterName() = 0;
    // The system's settings dialog of a printer.
    virtual void settingsDialog(Printer& printer, QWidget* parent, const QString& title) = 0;
    // The preview window, modal; paint is called on each repaint. Its print
    // button calls print, then closes the window: the program's printer
    // choice is not the system's.
    virtual void preview(Printer& printer, const QString& title, const std::function<void(Printer&)>& paint,
                         const std::function<void()>& print) = 0;
};

// The plugin's, loaded at the first call; nullptr when it cannot be, and
// printSupportError() then says why, in French.
PrintSupport* printSupport();
QString printSupportError();
// Tests name another plugin ("absent" for one that is not there); nullptr
// goes back to the print plugin.
void usePrintPlugin(const char* name);

} // namespace platformprint
