#include "core/startup/StartState.h"
#include "core/messages/AfficheMessage.h"
#include "platform/print/InstalledPrinters.h"
#include "platform/print/PrintSupport.h"
#include "platform/print/RawPrintJob.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/EditionProgress.h"
#include "printing/printers/PageMetrics.h"
#include "printing/printers/PrinterSettings.h"
#include "printing/textmode/TextPrinterOutput.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace printing {

namespace {

// Set when the printer output is installed, cleared once the printers are
// read.
bool& printersPending()
{
    static bool pending = false;
    return pending;
}

void readPrinters();

// The printer of the editions: the one chosen, else the default one.
PrinterEntry& chosenPrinter()
{
    static PrinterEntry printer;
    if (printersPending()) {
        printersPending() = false;
        readPrinters();
    }
    return printer;
}

QList<PrinterEntry> systemPrinters()
{
    QList<PrinterEntry> out;
    for (const platformprint::InstalledPrinter& p : platformprint::installedPrinters())
        out.append({p.name, p.driver, p.port});
    return out;
}

// The Windows settings list what is installed; the default printer is the
// system's when none was chosen.
void readPrinters()
{
    printersPending() = false;
    const QList<platformprint::InstalledPrinter> installed = platformprint::installedPrinters();
    writeDevices(systemPrinters());
    PrinterEntry chosen = defaultPrinter();
    if (chosen.name.isEmpty()) {
        for (const platformprint::InstalledPrinter& p : installed)
            if (p.isDefault)
                chosen = {p.name, p.driver, p.port};
        if (!chosen.name.isEmpty())
            setDefaultPrinter(chosen);
    }
    chosenPrinter() = chosen;
}

bool installed(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const PrinterEntry& p : systemPrinters())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool choosePrinter(const QString& name)
{
    for (const PrinterEntry& p : systemPrinters())
        if (p.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            chosenPrinter() = p;
            return true;
        }
    return false;
}

// Waits the text printer's delay, letting the progress window's
// interruption through.
void waitFor(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds * 1000) && !ImpressionArretee())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

RawSink cupsSink(const TextPrinter& printer)
{
    auto job = std::make_shared<platformprint::RawPrintJob>();
    RawSink sink;
    const QString queue = printer.name;
    sink.open = [job, queue](const QString& title) {
        if (job->open(queue, title))
            return true;
        // Without cups the reason comes first.
        if (!platformprint::RawPrintJob::error().isEmpty())
            AfficheMessage(QStringLiteral("!#") + platformprint::RawPrintJob::error(), QStringLiteral("Erreur"));
        return false;
    };
    sink.write = [job](const QByteArray& bytes) { return job->write(bytes); };
    sink.close = [job] { job->close(); };
    // A queue cannot reset the printer: the job sent so far is dropped.
    sink.reset = [job] { job->cancel(); };
    return sink;
}

} // namespace

PrinterEntry editionPrinter() { return chosenPrinter(); }

std::unique_ptr<platformprint::Printer> makeEditionPrinter()
{
    platformprint::PrintSupport* support = platformprint::printSupport();
    if (!support)
        return nullptr;
    std::unique_ptr<platformprint::Printer> p = support->makePrinter(true);
    if (editionPrinterIsPdf())
        p->setPdfOutput();
    else if (!chosenPrinter().name.isEmpty())
        p->setPrinterName(chosenPrinter().name);
    return p;
}

bool editionPrinterIsPdf() { return platformprint::isPdfPrinter(chosenPrinter().name); }

void setEditionPrinter(const PrinterEntry& printer) { chosenPrinter() = printer; }

void readInstalledPrinters() { chosenPrinter(); }

void installPrinterOutput()
{
    printersPending() = true;
    // Kept to the end: its printer must not outlive the application.
    static PrinterOutput* output = new PrinterOutput(makeEditionPrinter);
    output->toFile = editionPrinterIsPdf;
    auto* pages = static_cast<PrinterPages*>(output->pageDevice());
    pages->margins = [] { return parseMargins(marginsText(chosenPrinter())); };
    pages->forced = [] { return forcedMode(chosenPrinter().name); };
    EngineServices& services = engineServices();
    services.drivers.insert(QLatin1Char(kOutputPrinter), output);
    // The screen measures with the printer, so its lines break as on paper.
    services.device = output->pageDevice();
    services.selectPrinter = choosePrinter;
    setPrinterLookup([] { return PrinterIdentity{chosenPrinter().name, chosenPrinter().port}; });

    TextPrinterOutput::Services text;
    text.printer = [pages] {
        TextPrinter p;
        p.name = chosenPrinter().name;
        p.port = chosenPrinter().port;
        if (installed(p.name)) {
            p.page = textPage(*pages);
        } else {
            const PageMetrics m = deviceLessMetrics();
            p.page = {m.pageWidth, m.printableHeight, 0, 0};
        }
        return p;
    };
    text.sequencesFile = [] { return startup::printEngine().sequenceFile; };
    text.sink = cupsSink;
    text.wait = waitFor;
    installTextPrinterOutput(text);
}

} // namespace printing
