#include "core/messages/AfficheMessage.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"

// Which output the engine draws on: the spool of the screen and the
// archive, or a driver, and the change of printer in the middle of an edition.
namespace printing {

// The edition's own output, not the silent stretch, chooses the metrics:
// pages keep their size through the edition.
const PageDevice& PrintEngine::device() const
{
    if (OutputDriver* driver = engineServices().drivers.value(edition_.Sortie))
        if (PageDevice* own = driver->pageDevice())
            return *own;
    return engineServices().device ? *engineServices().device : defaultPageDevice();
}

void PrintEngine::releaseDevices()
{
    LibereContexteImprimante();
    if (OutputDriver* driver = engineServices().drivers.value(edition_.Sortie))
        if (PageDevice* own = driver->pageDevice())
            own->release();
}

bool PrintEngine::usesDriver() const
{
    return output_ != QLatin1Char(kOutputScreen) && output_ != QLatin1Char(kOutputSilent)
           && output_ != QLatin1Char(kOutputArchive);
}

// The screen and the archive record their pages into the spool.
bool PrintEngine::recording() const
{
    return output_ == QLatin1Char(kOutputScreen) || output_ == QLatin1Char(kOutputArchive);
}

bool PrintEngine::available(QChar output) const
{
    if (output == QLatin1Char(kOutputScreen) || output == QLatin1Char(kOutputSilent))
        return true;
    if (output == QLatin1Char(kOutputArchive))
        return archiving_;
    return engineServices().drivers.value(output) != nullptr;
}

void PrintEngine::selectPrinter(const QString& name)
{
    // The screen and the archive keep their spool.
    if (!usesDriver())
        return;
    OutputDriver* driver = engineServices().drivers.value(output_);
    FinPage();
    if (stop_)
        return;
    driver->endDocument(*this);
    releaseDevices();
    const bool known = engineServices().selectPrinter && engineServices().selectPrinter(name);
    if (known)
        driver = applyForcedOutput(driver);
    if (!known || !driver->startDocument(*this)) {
        AfficheMessage(QStringLiteral("!#L'imprimante \"") + name + QStringLiteral("\" ne peut être initialisée."),
                       QStringLiteral("Nouvelle Imprimante"));
        stop_ = stopped_ = true;
    }
}

// The new printer's forced mode replaces the old one's; a printer left to
// "Auto" gives back the output the edition asked for.
OutputDriver* PrintEngine::applyForcedOutput(OutputDriver* current)
{
    const auto printerOutput = [](QChar o) {
        return o == QLatin1Char(kOutputPrinter) || o == QLatin1Char(kOutputTextPrinter);
    };
    if (!printerOutput(output_) || !printerOutput(requestedOutput_))
        return current;
    const QChar forced = device().forcedOutput();
    const QChar wanted = forced.isNull() ? requestedOutput_ : forced;
    OutputDriver* driver = engineServices().drivers.value(wanted);
    if (wanted == output_ || !driver)
        return current;
    output_ = edition_.Sortie = wanted;
    return driver;
}

void LibereContexteImprimante()
{
    if (engineServices().device)
        engineServices().device->release();
}

bool TelecopieDisponible() { return engineServices().drivers.value(QLatin1Char(kOutputFax)) != nullptr; }

} // namespace printing
