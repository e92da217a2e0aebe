/*
 * Follows the system's printers into the settings file and on to the engine's services. A fake
 * source lists two printers, which are written to a temporary settings file and then found again
 * through the default printer, the selection by name and the forced output. The source, the two
 * settings paths and the engine services are global, so they are set first and put back at the
 * end.
 */
#include "core/settings/Parametres.h"
#include "platform/print/InstalledPrinters.h"
#include "platform/profile/Profile.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/EditionProgress.h"
#include "printing/printers/PrinterSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

TEST(InstalledOutputsTest, ThePrintersOfTheSystemBecomeTheWindowsSettingsAndSelectPrinterKnowsThem)
{
    QTemporaryDir dir;
    // Both paths lead into the temporary directory, so the test does not touch the settings of the
    // machine it runs on.
    setWindowsSettingsPath(dir.filePath(QStringLiteral("win.ini")));
    setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
    platformprint::setPrinterSource([] {
        // The last member marks the default printer. It is the second entry here, which shows that
        // the default does not simply follow the order of the list.
        return QList<platformprint::InstalledPrinter>{
            {QStringLiteral("Laser"), QStringLiteral("HP"), QStringLiteral("CUPS:"), false},
            {QStringLiteral("Epson"), QStringLiteral("ESC/P"), QStringLiteral("CUPS:"), true}};
    });
    installPrinterOutput();
    readInstalledPrinters();
    // The entry joins the second and third members with a comma, under the printer's name as key.
    EXPECT_EQ(profile::readString(windowsSettingsPath(), QStringLiteral("Devices"), QStringLiteral("Laser")),
              QStringLiteral("HP,CUPS:"));
    EXPECT_EQ(defaultPrinter().name, QStringLiteral("Epson"));
    EXPECT_EQ(currentPrinter().name, QStringLiteral("Epson"));
    // The selection ignores case, yet the current printer takes the name as it is listed.
    EXPECT_TRUE(engineServices().selectPrinter(QStringLiteral("laser")));
    EXPECT_EQ(currentPrinter().name, QStringLiteral("Laser"));
    EXPECT_FALSE(engineServices().selectPrinter(QStringLiteral("Fantôme")));
    // A selection that fails leaves the previous printer in place.
    EXPECT_EQ(currentPrinter().name, QStringLiteral("Laser"));
    EXPECT_TRUE(engineServices().drivers.contains(QLatin1Char(kOutputTextPrinter)));
    // A printer may force the text-mode output.
    EXPECT_TRUE(engineServices().device->forcedOutput().isNull());
    // The mode is stored under the name of the current printer and is looked up when asked for:
    // the same call gave a null character just before.
    EcritParametre(QStringLiteral("Modes Imprimantes"), QStringLiteral("Laser"), QStringLiteral("Rapide"));
    EXPECT_EQ(engineServices().device->forcedOutput(), QLatin1Char('R'));
    platformprint::setPrinterSource(nullptr);
    engineServices() = EngineServices();
    setWindowsSettingsPath(QString());
    setSharedSettingsPath(QString());
}
