/*
 * Finds the page device whose width the designer measures against, lets it go again, and decides
 * when a layout's width differs enough to warn.
 */
#include "printing/designer/DesignerStart.h"

#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"

#include <cstdlib>

namespace printing::designer {

PageDevice& printerPageDevice()
{
    // The printer driver's own device comes first, then the engine's; the default page makes sure
    // there is one to return.
    if (OutputDriver* driver = engineServices().drivers.value(QLatin1Char(kOutputPrinter)))
        if (PageDevice* device = driver->pageDevice())
            return *device;
    if (PageDevice* device = engineServices().device)
        return *device;
    return defaultPageDevice();
}

int printerPageWidth() { return printerPageDevice().pageWidth(); }

void releasePrinterPage()
{
    // A running print may still need the device, so nothing is released then.
    if (printEngine().running())
        return;
    if (OutputDriver* driver = engineServices().drivers.value(QLatin1Char(kOutputPrinter)))
        if (PageDevice* device = driver->pageDevice())
            device->release();
}

bool pageWidthWarns(int printerWidth, int layoutWidth)
{
    // With a tolerance of 100, widths 800 and 900 pass; 800 and 901 warn, whichever is the larger.
    return std::abs(printerWidth - layoutWidth) > kPageWidthTolerance;
}

QString pageWidthWarning()
{
    return QStringLiteral(
        "i#Les paramètres actuels de l'imprimante ne correspondent pas@au format défini pour ce paramétrage (marges, "
        "mode...).@Si vous sauvegardez votre paramétrage, celui-ci sera retaillé@fonction des paramamètres de votre "
        "imprimante.@@Configurez auparavant votre imprimante par défaut si vous désirez@positionner un mode "
        "particulier d'édition (portrait/paysage par exemple).");
}

} // namespace printing::designer
