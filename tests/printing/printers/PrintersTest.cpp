/*
 * Checks the figures a page is laid out with and the printer settings kept in ini files. The page
 * tests start from a device's raw dots, or from no device, and follow them through the conversion
 * to 96 units an inch and the deduction of margins. The settings tests point the file paths at a
 * temporary folder, then write through one function and read through another, so that the stored
 * text is checked as well.
 */
#include "core/settings/Parametres.h"
#include "platform/profile/Profile.h"
#include "printing/printers/PageMetrics.h"
#include "printing/printers/PrinterSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

using namespace printing;

namespace {

// An A4 page at 600 dots an inch, 5 mm unprintable on every side.
DeviceFigures a4()
{
    DeviceFigures f;
    f.dpiX = f.dpiY = 600;
    f.physicalWidth = 4960;
    f.physicalHeight = 7016;
    f.offsetLeft = f.offsetTop = 118;
    // The two edges leave 4724 by 6780 dots, the figures the conversion test starts from.
    f.printableWidth = 4960 - 2 * 118;
    f.printableHeight = 7016 - 2 * 118;
    return f;
}

// Rounds to whole millimetres, because margins are held in whole dots: 118 dots are 4.995 mm and
// count as 5.
int millimetres(int dots) { return int(std::lround(dots * 25.4 / 600)); }

class PrintersSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Both paths are global; TearDown resets them so that no later test uses a folder already
        // removed.
        setWindowsSettingsPath(dir.filePath(QStringLiteral("win.ini")));
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
    }
    void TearDown() override
    {
        setWindowsSettingsPath(QString());
        setSharedSettingsPath(QString());
    }
    QTemporaryDir dir;
};

} // namespace

TEST(PrintersPageMetricsTest, WithoutAPrinterThePageWidthComesFromThePrintableWidth)
{
    const PageMetrics m = deviceLessMetrics();
    EXPECT_EQ(m.physicalWidth, 1020);
    EXPECT_EQ(m.physicalHeight, 1728);
    EXPECT_EQ(m.printableWidth, 960);
    EXPECT_EQ(m.pageWidth, 960);
    EXPECT_EQ(m.pageHeight, 1602);
    // The left edge, the printable width and the right edge must add up to the sheet: 30 + 960 +
    // 30 = 1020.
    EXPECT_EQ(m.offsetLeft + m.printableWidth + m.unprintableRight, m.physicalWidth);
}

TEST(PrintersPageMetricsTest, APrinterPageIsConvertedToLayoutUnits)
{
    const PageMetrics m = measuredMetrics(a4());
    EXPECT_DOUBLE_EQ(m.ratioX, 96.0 / 600);
    EXPECT_EQ(m.unprintableRight, 118);
    EXPECT_EQ(m.unprintableBottom, 118);
    // 4724 * 0.16 = 755.84 gives 756, and 6780 * 0.16 = 1084.8 gives 1085.
    EXPECT_EQ(m.pageWidth, std::lround(4724 * 96.0 / 600));
    EXPECT_EQ(m.pageHeight, std::lround(6780 * 96.0 / 600));
}

TEST(PrintersPageMetricsTest, APrinterWithoutResolutionAndNoPrinterAtAllMeasureAsTheScreen)
{
    DeviceFigures f = a4();
    // A resolution of 0 would be a division by zero in the ratio. It is taken as 96, so the ratio
    // is 1 and the dots pass unchanged.
    f.dpiX = f.dpiY = 0;
    const PageMetrics m = measuredMetrics(f);
    EXPECT_DOUBLE_EQ(m.dpiX, 96);
    EXPECT_DOUBLE_EQ(m.ratioY, 1);
    EXPECT_EQ(m.offsetTop, 118);
    EXPECT_EQ(m.pageWidth, 4960 - 2 * 118);
    EXPECT_EQ(m.pageHeight, 7016 - 2 * 118);

    // 10 mm at 96 dots an inch is 38 dots, less the 30 unprintable.
    PageMetrics none = deviceLessMetrics();
    applyMargins(none, {10, 10, 10, 10});
    EXPECT_EQ(none.marginLeft, 8);
    EXPECT_EQ(none.marginBottom, 8);
    // Applying margins works the height out again from the sheet: 1652, no longer the 1602 of the
    // figures without margins.
    EXPECT_EQ(none.pageHeight, 1728 - 30 - 8 - 30 - 8);
}

TEST(PrintersPageMetricsTest, MarginsAreReducedByWhatThePrinterCannotPrintAndNeverNegative)
{
    struct Case {
        const char* text;
        std::array<int, 4> expectedMillimetres;
    };
    // Order is left, top, right, bottom. Of 20 mm asked, the 5 mm the printer leaves blank anyway
    // are taken off, so 15 remain; 3 mm would give -2 and becomes 0.
    const Case cases[] = {
        {"10,10,10,10", {5, 5, 5, 5}},
        {"3,20,0,15", {0, 15, 0, 10}},
        {"0,0,0,0", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        PageMetrics m = measuredMetrics(a4());
        const auto mm = parseMargins(QString::fromLatin1(c.text));
        ASSERT_TRUE(mm) << c.text;
        applyMargins(m, *mm);
        EXPECT_EQ((std::array<int, 4>{millimetres(m.marginLeft), millimetres(m.marginTop), millimetres(m.marginRight),
                                      millimetres(m.marginBottom)}),
                  c.expectedMillimetres)
            << c.text;
        // 236 is the unprintable 118 at top and bottom together.
        EXPECT_EQ(m.printableHeight, 7016 - 236 - m.marginTop - m.marginBottom) << c.text;
        EXPECT_EQ(m.pageHeight, std::lround(m.printableHeight * 96.0 / 600)) << c.text;
    }
    // Anything but four numbers gives no value at all, not a partly filled one.
    EXPECT_FALSE(parseMargins(QStringLiteral("10,10,10")));
    EXPECT_FALSE(parseMargins(QStringLiteral("10,a,10,10")));
}

TEST_F(PrintersSettingsTest, MarginsAreReadUnderThePrinterAndItsPortWithoutTheColon)
{
    const PrinterEntry printer{QStringLiteral("HP LaserJet"), QStringLiteral("HPPCL5"), QStringLiteral("LPT1:")};
    EXPECT_EQ(marginsKey(printer), QStringLiteral("HP LaserJet,LPT1"));
    profile::writeString(windowsSettingsPath(), QStringLiteral("Marges ZUV"), QStringLiteral("HP LaserJet,LPT1"),
                         QStringLiteral("10,10,10,10"));
    EXPECT_EQ(marginsText(printer), QStringLiteral("10,10,10,10"));
}

TEST_F(PrintersSettingsTest, TheDefaultPrinterAndTheInstalledOnesAreWindowsSettings)
{
    EXPECT_EQ(defaultPrinter(), (PrinterEntry{}));
    const QList<PrinterEntry> installed{{QStringLiteral("PDF"), QStringLiteral("CUPS-PDF"), QStringLiteral("cups:")},
                                        {QStringLiteral("Epson"), QStringLiteral("ESC/P"), QStringLiteral("usb:")}};
    writeDevices(installed);
    EXPECT_EQ(devices(), installed);
    // A file replaced by a new one gets another inode, so an equal inode shows that the second
    // call did not replace it.
    const auto inode = [] {
        struct stat s = {};
        ::stat(QFile::encodeName(windowsSettingsPath()).constData(), &s);
        return s.st_ino;
    };
    const auto before = inode();
    writeDevices(installed);
    EXPECT_EQ(inode(), before) << "the same printers rewrote the file";
    // Writing a shorter list has to remove the printer left out, not just update the one given.
    writeDevices({installed[1]});
    EXPECT_EQ(devices(), QList<PrinterEntry>{installed[1]});
    writeDevices(installed);
    // Under Devices the name is the key and the value is driver and port; the default printer's
    // value carries the name as well.
    EXPECT_EQ(profile::readString(windowsSettingsPath(), QStringLiteral("Devices"), QStringLiteral("Epson")),
              QStringLiteral("ESC/P,usb:"));
    setDefaultPrinter(installed[1]);
    EXPECT_EQ(profile::readString(windowsSettingsPath(), QStringLiteral("Windows"), QStringLiteral("device")),
              QStringLiteral("Epson,ESC/P,usb:"));
    EXPECT_EQ(defaultPrinter(), installed[1]);
}

TEST_F(PrintersSettingsTest, AForcedModeIsReadAndAutoWrittenWhenMissing)
{
    // The first reading finds nothing, returns no mode and writes Auto, which the next line reads
    // back.
    EXPECT_TRUE(forcedMode(QStringLiteral("Epson")).isNull());
    EXPECT_EQ(LitParametre(QStringLiteral("Modes Imprimantes"), QStringLiteral("Epson")), QStringLiteral("Auto"));
    // Leading blanks and case do not matter: " rapide" gives R. Auto and unknown texts both give
    // the null character.
    for (const auto& [stored, mode] : {std::pair{"Imprimante", 'I'}, {" rapide", 'R'}, {"AUTO", '\0'}, {"x", '\0'}}) {
        EcritParametre(QStringLiteral("Modes Imprimantes"), QStringLiteral("Epson"), QString::fromLatin1(stored));
        const QChar got = forcedMode(QStringLiteral("Epson"));
        EXPECT_EQ(got.isNull() ? '\0' : char(got.unicode()), mode) << stored;
    }
}
