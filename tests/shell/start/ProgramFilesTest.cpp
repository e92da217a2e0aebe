/*
 * Runs the two installers against temporary template and data directories and compares the files
 * left afterwards. Both return true even when they copy nothing, so the tests read the contents to
 * learn which copy won. The headings file is replaced by age, the postcode file only when absent.
 */
#include "shell/start/ProgramFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.flush(); // a write left for the close would date the file now
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

TEST(ProgramFilesHeadingsFileInstallTest, TheDataDirectoryGetsTheDeliveredFileWhenItsOwnIsMissingOrOlder)
{
    // A day back, so that the "newer" case, 60 seconds later, is still in the past.
    const QDateTime delivered = QDateTime::currentDateTime().addDays(-1);
    struct Case {
        const char* what;
        std::optional<QDateTime> present; // the data directory's own file
        QByteArray expected;
    };
    // Only a strictly older file gives way: 60 seconds behind yields "new", while an equal date
    // keeps "own".
    const QList<Case> cases = {
        {"missing", std::nullopt, "new"},
        {"older", delivered.addSecs(-60), "new"},
        {"newer", delivered.addSecs(60), "own"},
        {"same age", delivered, "own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir templates, data;
        writeFile(templates.filePath("ParamRub.Dat"), "new", delivered);
        if (c.present)
            writeFile(data.filePath("ParamRub.Dat"), "own", *c.present);
        EXPECT_TRUE(shell::installHeadingsFile(templates.path() + "/", data.path() + "/"));
        EXPECT_EQ(contents(data.filePath("ParamRub.Dat")), c.expected);
        // The exact listing also catches a backup or temporary file left beside the installed one.
        EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList({"ParamRub.Dat"}));
    }
}

TEST(ProgramFilesHeadingsFileInstallTest, NothingDeliveredLeavesTheDataDirectoryAlone)
{
    QTemporaryDir templates, data;
    EXPECT_TRUE(shell::installHeadingsFile(templates.path() + "/", data.path() + "/"));
    EXPECT_TRUE(QDir(data.path()).isEmpty());
}

} // namespace

namespace {

TEST(ProgramFilesPostcodeFileInstallTest, OnlyADataDirectoryWithoutPostcodesGetsTheDeliveredOnes)
{
    // The directory's own list is dated 400 days earlier and still stays: age does not count here,
    // unlike for the headings file.
    const QDateTime delivered = QDateTime::currentDateTime();
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "own list" : "none");
        QTemporaryDir templates, data;
        writeFile(templates.filePath("Cedex.MDB"), "delivered", delivered);
        if (present)
            writeFile(data.filePath("Cedex.MDB"), "own", delivered.addDays(-400));
        EXPECT_TRUE(shell::installPostcodeFile(templates.path() + "/", data.path() + "/"));
        EXPECT_EQ(contents(data.filePath("Cedex.MDB")), present ? "own" : "delivered");
        EXPECT_EQ(QDir(data.path()).entryList(QDir::Files), QStringList({"Cedex.MDB"}));
    }
}

} // namespace
