#include <QApplication>
#include <gtest/gtest.h>

// Every test binary owns one QApplication, so widget tests and logic tests
// share a main; the offscreen platform is forced when none is set.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
