#ifdef WINDOW_FREE_TESTS
#include <QCoreApplication>
using Application = QCoreApplication;
#else
#include <QApplication>
using Application = QApplication;
#endif
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {
const char* const kParentConfig = "TEST_PARENT_CONFIG_HOME";
}

// Every test binary owns one application object, so widget tests and logic
// tests share a main; the offscreen platform is forced when none is set.
// Binaries that reach no window module get the Core one.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the tests write in the program's configuration folder (printers,
    // the PDF folder) stays in a folder of this run, out of the user's. A
    // helper process started by a test (another workstation, one killed on
    // purpose) shares its parent's, which removes it: a killed helper could
    // not remove a folder of its own.
    std::optional<QTemporaryDir> config;
    if (!QFileInfo(qEnvironmentVariable(kParentConfig)).isDir()) {
        config.emplace();
        if (config->isValid()) {
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(config->path()));
            qputenv(kParentConfig, QFile::encodeName(config->path()));
        }
    }
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
