/*
 * Runs the CMake script that refuses Qt Test macros on small source trees written to a temporary
 * folder. One test expects a failure naming file, line and macro; the other expects GoogleTest
 * checks and plain QTest functions to pass.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ScanResult {
    // Stays at -1 when a file cannot be written or cmake does not finish within a minute. That
    // also differs from 0, so the refusal test relies on the places found in the output as well.
    int exitCode = -1;
    QString output;
};

// The build's check run on a tree of our own. The planted macros are split
// in two literals, so that the check of this very folder does not see them.
ScanResult scan(const QList<std::pair<QString, QByteArray>>& files)
{
    QTemporaryDir root;
    for (const auto& [name, text] : files) {
        QDir(root.path()).mkpath(QFileInfo(root.filePath(name)).path());
        QFile f(root.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(text);
    }
    QProcess cmake;
    // Brings the error stream into the output, where the refusals are looked for.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(CMAKE_PROGRAM),
                {QStringLiteral("-DROOT=") + root.path(), QStringLiteral("-P"), QStringLiteral(MACROS_SCRIPT)});
    if (!cmake.waitForFinished(60000))
        return {};
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAll())};
}

} // namespace

TEST(QtTestMacrosTest, EachOneIsRefusedWithItsPlace)
{
    const ScanResult r = scan({
        {"window/WindowTest.cpp", "TEST(A, B)\n{\n    Q" "TRY_VERIFY(w.isNull());\n    EXPECT_TRUE(x);\n}\n"},
        {"window/Fixture.h", "void open()\n{\n    if (a[0]; b)\n        Q" "COMPARE (a, b); Q" "VERIFY2(c, \"d\");\n}\n"},
        {"other/Main.cpp", "Q" "TEST_MAIN(Tests)\n"},
    });
    EXPECT_NE(r.exitCode, 0) << qPrintable(r.output);
    for (const char* place : {"window/WindowTest.cpp:3: QTRY_VERIFY", "window/Fixture.h:4: QCOMPARE",
                              "window/Fixture.h:4: QVERIFY2", "other/Main.cpp:1: QTEST_MAIN"})
        EXPECT_TRUE(r.output.contains(QLatin1String(place))) << place << "\n" << qPrintable(r.output);
}

TEST(QtTestMacrosTest, GoogleTestChecksAndQtTestFunctionsPass)
{
    // MY_QVERIFY_LIKE holds a macro's name inside a longer one and must not be taken for it.
    const ScanResult r = scan({
        {"window/WindowTest.cpp",
         "TEST(A, B)\n{\n    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));\n    QTest::keyClick(w, Qt::Key_F2);\n"
         "    ASSERT_TRUE(waitUntil([&] { return w.isNull(); }));\n    MY_QVERIFY_LIKE(x);\n}\n"},
    });
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.output);
}
