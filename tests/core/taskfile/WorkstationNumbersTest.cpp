/*
 * Checks that workstations registering at the same moment do not end up with one number between
 * them. The parent hands each child process its index and the data folder in an environment
 * variable, and the child runs the Run test below as its job. It registers with InscritPoste and
 * prints its number behind the marker @@, which the parent picks out of the output. The parent
 * then compares these numbers with the shared settings file.
 */
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "platform/profile/Profile.h"
#include "support/StartTogether.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <vector>

// Workstations starting together on one data directory: this test binary
// started again as each of them, all held until every one is running, then
// released at once.
namespace {

const char* const kJobVariable = "WORKSTATION_NUMBER_JOB";
const QString kNetwork = QStringLiteral("Réseau");

QString startedWorkstation(const QString& folder, int n)
{
    TaskFileContext context;
    context.directory = folder + QLatin1Char('/');
    context.own.letter = QLatin1Char('A' + n);
    const ScopedTaskContext use(context);
    setSharedSettingsPath(folder + QStringLiteral("/Pradel.ini"));
    // The settings file is shared but the identity file is not: with a common one, the
    // workstations would overwrite each other's identity before registering.
    taskfile::setIdentityFilePath(folder + QStringLiteral("/Pradel%1.dat").arg(n));
    EcritIdentifiantPoste(QStringLiteral("POSTE%1").arg(n));
    // All preparation is done before this point, so that the registrations themselves run against
    // each other.
    readyThenWaitForGo();
    if (!InscritPoste(true))
        return QStringLiteral("refused");
    return currentStationNumber();
}

// Each workstation's number, in the order they were started.
QStringList startTogether(const QString& folder, int workstations)
{
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int n = 1; n <= workstations; ++n) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kJobVariable), QStringLiteral("%1 %2").arg(n).arg(folder));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({QStringLiteral("--gtest_filter=WorkstationNumbersJobTest.Run")});
        p->start();
        processes.push_back(std::move(p));
    }
    releaseTogether(processes);
    QStringList numbers;
    for (auto& p : processes) {
        p->waitForFinished(60000);
        QString number = QStringLiteral("no result");
        // Google Test writes its own lines to the same output, hence the marker. Without a marked
        // line the text "no result" stays and fails the checks.
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (line.startsWith("@@"))
                number = QString::fromUtf8(line.mid(2));
        numbers << number;
    }
    return numbers;
}

} // namespace

TEST(WorkstationNumbersJobTest, Run)
{
    const QString text = qEnvironmentVariable(kJobVariable);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    // The first space separates index and folder, and the rest is taken whole, so a folder with
    // spaces survives: "3 /tmp/a b" gives 3 and "/tmp/a b".
    const QString number =
        startedWorkstation(text.section(QLatin1Char(' '), 1), text.section(QLatin1Char(' '), 0, 0).toInt());
    std::cout << "@@" << number.toStdString() << std::endl;
}

// Eight workstations starting at once: each its own number, each number
// listed under its own identity. Several rounds, since the moment that two
// read the same free number is short.
TEST(WorkstationNumbersTest, EightWorkstationsStartingTogetherGetEightNumbers)
{
    constexpr int kWorkstations = 8;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("Pradel.ini"));
        profile::writeString(ini, kNetwork, QStringLiteral("00"), QStringLiteral("SERVEUR"));
        const QStringList numbers = startTogether(dir.path(), kWorkstations);
        const QSet<QString> distinct(numbers.cbegin(), numbers.cend());
        // A single "refused" would still count as a distinct value here. The loop below catches
        // it, since no key of that name holds the workstation's identity.
        EXPECT_EQ(distinct.size(), kWorkstations) << numbers.join(' ').toStdString();
        for (int n = 1; n <= kWorkstations; ++n) {
            const QString number = numbers[n - 1];
            EXPECT_EQ(profile::readString(ini, kNetwork, number).toStdString(), QStringLiteral("POSTE%1").arg(n).toStdString())
                << number.toStdString();
        }
        // Eight workstations and the server make nine keys, so nobody has left a second number
        // behind.
        EXPECT_EQ(profile::keys(ini, kNetwork).size(), kWorkstations + 1);
        EXPECT_EQ(profile::readString(ini, kNetwork, QStringLiteral("00")).toStdString(), "SERVEUR");
    }
}
