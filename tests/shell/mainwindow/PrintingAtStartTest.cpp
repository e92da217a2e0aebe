/*
 * Checks that a start of the main window reads the printers only once the window is up, and maps
 * none of the printing libraries into the process. One test runs this same test program again with
 * an environment variable set and a filter that picks the other test; that other test does the
 * real start and looks at its own memory map. The variable decides which of the two skips itself,
 * so the child cannot launch a further child.
 */
#include "MainWindowFixture.h"

#include "platform/print/InstalledPrinters.h"
#include "printing/printers/PrinterSettings.h"

#include <QFile>
#include <QProcess>

namespace {

const char* const kChild = "PRINTING_AT_START_CHILD";

// Searches the text of the memory map, so a library is found whatever its directory or version
// suffix. An unreadable map gives a non-empty list: the comparison with an empty one then fails
// instead of passing unseen.
QStringList printingLibrariesLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps unreadable")};
    const QString text = QString::fromLocal8Bit(maps.readAll());
    QStringList found;
    for (const char* name : {"libQt6PrintSupport", "libcups", "velmarot-print"})
        if (text.contains(QLatin1String(name)))
            found << QLatin1String(name);
    return found;
}

} // namespace

// Run in a process of its own (below): the libraries a process loaded stay.
// The printers are read once the main window shows its company, and the
// start loads neither Qt's printing module nor cups.
using PrintingAtStartMainWindowTest = MainWindowTest;

TEST_F(PrintingAtStartMainWindowTest, PrintersAreReadAfterTheWindowIsShownWithoutLoadingPrinting)
{
    if (!qEnvironmentVariableIsSet(kChild))
        GTEST_SKIP() << "run by PrintingStaysOutOfTheStart";
    int reads = 0;
    bool shownWhenRead = false;
    platformprint::setPrinterSource([&] {
        if (reads++ == 0)
            shownWhenRead = window && window->isVisible() && currentFolderName() == dossier;
        return QList<platformprint::InstalledPrinter>{
            {QStringLiteral("Epson"), QStringLiteral("ESC/P"), QStringLiteral("CUPS:"), true}};
    });
    start();
    // A read that is still queued when start() returns gets up to 20 rounds of events; the loop
    // ends at the first one.
    for (int i = 0; i < 20 && reads == 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(shownWhenRead);
    // Taken before printing::devices() is called below, so the result speaks of the start alone.
    EXPECT_EQ(printingLibrariesLoaded(), QStringList());
    const QList<printing::PrinterEntry> listed = printing::devices();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first().name, QStringLiteral("Epson"));
    platformprint::setPrinterSource(nullptr);
}

TEST(PrintingAtStartTest, PrintingStaysOutOfTheStart)
{
    if (qEnvironmentVariableIsSet(kChild))
        GTEST_SKIP();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("--gtest_filter=PrintingAtStartMainWindowTest.PrintersAreReadAfterTheWindowIsShownWithoutLoadingPrinting")});
    p.start();
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    // A skipped test also leaves exit code 0, so the code alone would not prove that the child did
    // its work: the summary must count one passed test.
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("SKIPPED"))) << out.toStdString();
}
