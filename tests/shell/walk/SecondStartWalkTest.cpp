#include "WalkFixture.h"

#include "core/messages/MessageRequest.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>
#include <string>

namespace {

constexpr const char* kHolderVariable = "INSTANCE_LOCK_HOLDER";

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The copy of the program already running: this binary started again,
// holding the instance lock until its input closes.
class RunningCopy {
public:
    explicit RunningCopy(const QString& lockPath)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHolderVariable), lockPath);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SecondStartWalkRunningCopyTest.HoldsTheLock")});
    }
    ~RunningCopy() { end(); }
    bool holds()
    {
        while (!seen_.contains("@@held") && process_.waitForReadyRead(30000))
            seen_ += process_.readAllStandardOutput();
        return seen_.contains("@@held");
    }
    void end()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        process_.waitForFinished(30000);
    }

private:
    QProcess process_;
    QByteArray seen_;
};

} // namespace

TEST(SecondStartWalkRunningCopyTest, HoldsTheLock)
{
    const QString path = qEnvironmentVariable(kHolderVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the copy already running";
    startup::setInstanceLockPath(path);
    ASSERT_TRUE(startup::takeInstanceLock());
    std::cout << "@@held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    startup::setInstanceLockPath(QString());
}

// A second start while a copy runs is refused before it writes a file: the
// empty folder stays empty, and once the first copy has gone, the next start
// makes the whole demonstration folder. The refused start had begun it, and
// every later start found a folder without a company.
using SecondStartWalkTest = WalkTest;

TEST_F(SecondStartWalkTest, ASecondStartLeavesTheEmptyFolderForTheNextOne)
{
    RunningCopy other(root.filePath(QStringLiteral("run.lock")));
    ASSERT_TRUE(other.holds());
    QStringList boxes;
    {
        modal::ScopedResponder<messages::PlainBoxRequest> box([&](const messages::PlainBoxRequest& r) {
            boxes << r.text;
            return 1;
        });
        EscapeAnswers answers;
        bool shown = false;
        EXPECT_FALSE(Main([&] { shown = true; }));
        EXPECT_FALSE(shown);
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(QLatin1Char('|')).toStdString();
    }
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Application encore active !"))) << boxes[0].toStdString();
    EXPECT_TRUE(entriesOf(data).isEmpty()) << entriesOf(data).join(QLatin1Char(',')).toStdString();

    other.end();
    start();
    EXPECT_EQ(currentFolderName().toUpper(), QStringLiteral("SOC01"));
    EXPECT_EQ(currentCompanyName(), QStringLiteral("Société Démonstration"));
    const QStringList made = entriesOf(data);
    for (const char* f : {"Soc01", "Cedex.MDB", "Pradel.ini", "Pradel.mdb"})
        EXPECT_TRUE(made.contains(QString::fromLatin1(f))) << f << " not in " << made.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(made.contains(QStringLiteral("demo-unfinished")));
}

// A start stopped between the first file of the demonstration folder and its
// company (killed, or left at a question) leaves the folder marked: the next
// start makes it again, whole.
TEST_F(SecondStartWalkTest, ADemonstrationFolderLeftUnfinishedIsMadeAgainWhole)
{
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(data + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("demo-unfinished"), {});
    write(QStringLiteral("Pradel.ini"), "[Confirmation]\r\n");
    write(QStringLiteral("Pradel.mdb"), "half a copy");
    ASSERT_TRUE(QDir(data).mkpath(QStringLiteral("RefExemple")));

    EscapeAnswers answers;
    start();
    EXPECT_EQ(currentFolderName().toUpper(), QStringLiteral("SOC01"));
    EXPECT_EQ(currentCompanyName(), QStringLiteral("Société Démonstration"));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("demo-unfinished")));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("Soc01")).isDir());
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}
