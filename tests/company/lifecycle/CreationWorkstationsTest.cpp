#include "company/files/CompanyFolders.h"
#include "company/files/DataDirectory.h"
#include "company/files/NewCompanyFolder.h"
#include "company/files/Societe.h"
#include "company/lifecycle/CreationDossier.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/settings/Parametres.h"
#include "core/system/Folders.h"
#include "core/taskfile/TaskContext.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/StartTogether.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>
#include <unistd.h>

// Companies created by workstations played by this test binary: killed at
// random moments of a creation, or four creating at the same instant.
namespace {

const char* const kJob = "CREATION_JOB";

// The creating workstation: "<data directory>|<kill after µs, or -1>|<wait for go>".
QString runJob(const QString& text)
{
    const QString data = text.section(QLatin1Char('|'), 0, 0);
    const qint64 killAfter = text.section(QLatin1Char('|'), 1, 1).toLongLong();
    company::useDataDirectory(data);
    setSharedSettingsPath(data + QStringLiteral("Pradel.ini"));
    taskContext().directory = data;
    resetCompanyServices();
    resetCompanyParameters();
    if (text.section(QLatin1Char('|'), 2, 2) == QLatin1String("together"))
        readyThenWaitForGo();
    if (killAfter >= 0)
        std::thread([killAfter] {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfter));
            ::kill(::getpid(), SIGKILL);
        }).detach();
    QElapsedTimer timer;
    timer.start();
    const QString dossier = createCompanyFolder();
    return dossier + QLatin1Char(' ') + QString::number(timer.nsecsElapsed() / 1000);
}

std::unique_ptr<QProcess> startJob(const QString& data, qint64 killAfter, bool together)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kJob), QStringLiteral("%1|%2|%3")
                                              .arg(data)
                                              .arg(killAfter)
                                              .arg(together ? QStringLiteral("together") : QString()));
    p->setProcessEnvironment(env);
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments({QStringLiteral("--gtest_filter=CreationWorkstationsJobTest.Run")});
    p->start();
    return p;
}

// "Soc03 41200": the folder made and the creation's length in µs; empty
// when the workstation was killed first.
QString resultOf(QProcess& p)
{
    p.waitForFinished(120000);
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("@@"))
            return QString::fromUtf8(line.mid(2));
    return QString();
}

class CreationWorkstationsTest : public ShellTest {
protected:
    // A company with the settings and VAT rates every company starts with.
    bool whole(const QString& dossier)
    {
        auto db = dao::OpenDatabase(folder(dossier) + QStringLiteral("Pradel.mdb"));
        auto ste = db->OpenRecordset(QStringLiteral("SELECT Count(*), Max(DecQte), Max(FgF) FROM DefSte"),
                                     dao::dbOpenSnapshot);
        auto tva = db->OpenRecordset(QStringLiteral("SELECT Code, Taux FROM Tva WHERE Code IN (2, 3) ORDER BY Code"),
                                     dao::dbOpenSnapshot);
        QStringList rates;
        for (; !tva->Eof(); tva->MoveNext())
            rates << tva->Fields(0).Value().toString() + QLatin1Char('=') + tva->Fields(1).Value().toString();
        return ste->Fields(0).Value().toInt() == 1 && ste->Fields(1).Value().toInt() == 2
               && ste->Fields(2).Value().toDouble() == 12.0 && rates == QStringList({"2=10", "3=20"});
    }
    // The folders the company list shows.
    QStringList listed()
    {
        QStringList names;
        for (const QString& entry : folderEntries(data(), QString()))
            names << entry.section(QLatin1Char('\t'), 0, 0).trimmed();
        return names;
    }
    QStringList companyFolders() { return QDir(data()).entryList({"Soc*"}, QDir::Dirs, QDir::Name); }
};

} // namespace

TEST(CreationWorkstationsJobTest, Run)
{
    const QString text = qEnvironmentVariable(kJob);
    if (text.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    Messages silent(1);
    const QString result = runJob(text);
    std::cout << "@@" << result.toStdString() << std::endl;
}

// A workstation killed at a random moment of its creation leaves a whole
// company or a folder that no list shows, and the next creation takes that
// folder's number again. CREATION_KILLS sets the number of kills.
TEST_F(CreationWorkstationsTest, AKilledCreationLeavesAWholeCompanyOrNone)
{
    const int kills = qEnvironmentVariableIsSet("CREATION_KILLS") ? qEnvironmentVariableIntValue("CREATION_KILLS") : 30;
    // The length of a creation, so that the kills fall across all of it.
    auto first = startJob(data(), -1, false);
    const QString measured = resultOf(*first);
    ASSERT_EQ(measured.section(' ', 0, 0), "Soc01");
    const qint64 length = measured.section(' ', 1, 1).toLongLong();
    ASSERT_GT(length, 0);

    QSet<QString> checked{"Soc01"};
    int killedMidway = 0, listedWithoutSettings = 0;
    for (int k = 0; k < kills; ++k) {
        auto p = startJob(data(), QRandomGenerator::global()->bounded(length + length / 5), false);
        const bool finished = !resultOf(*p).isEmpty();
        killedMidway += finished ? 0 : 1;
        const QStringList shown = listed();
        for (const QString& dossier : companyFolders()) {
            if (checked.contains(dossier) || !(shown.contains(dossier) || company::folderIsComplete(dossier)))
                continue;
            checked << dossier;
            if (!whole(dossier)) {
                ++listedWithoutSettings;
                ADD_FAILURE() << dossier.toStdString() << " is listed without its settings";
            }
        }
    }
    // The last creation takes the number a killed one may have left.
    auto last = startJob(data(), -1, false);
    EXPECT_FALSE(resultOf(*last).isEmpty());
    const QStringList folders = companyFolders();
    QStringList expected;
    for (int n = 1; n <= folders.size(); ++n)
        expected << company::numberedFolderName(n);
    const QStringList shown = listed();
    int unlisted = 0;
    for (const QString& dossier : folders)
        unlisted += shown.contains(dossier) ? 0 : 1;
    std::cout << kills << " kills over a creation of " << length / 1000 << " ms, " << killedMidway << " inside a creation: " << listedWithoutSettings
              << " listed without settings, " << unlisted << " unlisted folders left" << std::endl;
    EXPECT_GT(killedMidway, 0);
    EXPECT_EQ(listedWithoutSettings, 0);
    EXPECT_EQ(unlisted, 0) << folders.join(' ').toStdString();
    EXPECT_EQ(QStringList(folders).join(' '), expected.join(' ')) << "no number used up";
    for (const QString& dossier : folders)
        EXPECT_FALSE(QFile::exists(folder(dossier) + company::kUnfinishedMark)) << dossier.toStdString();
}

// Four workstations creating at the same instant, beside a folder a killed
// creation left: four whole and distinct companies, that folder's number
// among them.
TEST_F(CreationWorkstationsTest, FourAtTheSameInstantMakeFourWholeCompanies)
{
    createCompany("Existante");
    QDir(data()).mkdir("Soc02");
    for (const char* file : {company::kUnfinishedMark, "Pradel.mdb"}) {
        QFile f(folder("Soc02") + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("partiel");
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int n = 0; n < 4; ++n)
            processes.push_back(startJob(data(), -1, true));
        releaseTogether(processes);
        QStringList made;
        for (auto& p : processes)
            made << resultOf(*p).section(' ', 0, 0);
        made.sort();
        QStringList expected;
        for (int n = 2 + 4 * round; n < 6 + 4 * round; ++n)
            expected << company::numberedFolderName(n);
        expected.sort();
        EXPECT_EQ(made.join(' ').toStdString(), expected.join(' ').toStdString());
        const QStringList shown = listed();
        for (const QString& dossier : made) {
            EXPECT_TRUE(shown.contains(dossier)) << dossier.toStdString();
            EXPECT_TRUE(whole(dossier)) << dossier.toStdString();
        }
    }
}
