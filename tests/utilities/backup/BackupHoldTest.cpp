#include "company/support/CompanyFixture.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/Taches.h"
#include "core/taskfile/TaskContext.h"
#include "security/rights/RightsServices.h"
#include "security/rights/WorkMessage.h"
#include "utilities/backup/BackupCopy.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupZip.h"

#include <QCoreApplication>
#include <QProcess>

#include <iostream>

using namespace backup;

// Another workstation, POSTE2, is this test binary started again: it tries
// to start the accounting transfer (an exclusive work of the whole company)
// and answers how it went.
namespace {

const char* const kTransferData = "BACKUP_HOLD_TRANSFER_DATA";
const char* const kTransferCompany = "BACKUP_HOLD_TRANSFER_COMPANY";

// "started", or "refused" and the message the workstation was shown.
QString transferOnAnotherWorkstation(const QString& data, const QString& dossier)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kTransferData), data);
    env.insert(QString::fromLatin1(kTransferCompany), dossier);
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BackupHoldTransferHelperTest.Start")});
    if (!p.waitForFinished(60000))
        return QStringLiteral("no answer");
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("@@"))
            return QString::fromUtf8(line.mid(2));
    return QStringLiteral("no answer");
}

struct Method {
    const char* name;
    bool compressed;
};

// Workstation POSTE1 has the company open, registered as the program
// registers it, and runs the backup window's exclusive work.
class BackupHoldTest : public ShellTest, public ::testing::WithParamInterface<Method> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        security::installRightsServices();
        ASSERT_TRUE(InscritUtilisateur(26));
        taskfile::writeUserLog(taskContext().active().letter, QStringLiteral("POSTE1"));
        dossier = createCompany(QStringLiteral("Pradel Bâtiment"));
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        ASSERT_TRUE(InscritTache(QStringLiteral("X 94"), QStringLiteral("X ")).isEmpty());
    }
    void TearDown() override
    {
        backupHooks().progression = nullptr;
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    bool backUp()
    {
        const QString target = data() + QStringLiteral("Sauvegardes");
        if (GetParam().compressed)
            return SetZip(folder(dossier), target + QLatin1Char('/') + dossier + QStringLiteral(".zip")) == 0;
        return SauveDossier(target, false);
    }

    QString dossier;
};

TEST_P(BackupHoldTest, NoExclusiveWorkStartsDuringTheBackupAndTheCompanyComesBack)
{
    QString during;
    backupHooks().progression = [&](const QString&, int) {
        if (during.isEmpty())
            during = transferOnAnotherWorkstation(data(), dossier);
        return true;
    };
    Messages m;
    EXPECT_TRUE(backUp());
    EXPECT_TRUE(during.startsWith(QString::fromUtf8("refused Traitement non autorisé pour l'instant.")))
        << during.toStdString();
    EXPECT_TRUE(during.endsWith(QStringLiteral("sur le poste 'POSTE1'."))) << during.toStdString();
    EXPECT_EQ(m.texts.join(QLatin1Char('|')).toStdString(), "La sauvegarde est terminée");
    EXPECT_EQ(currentFolderName().toStdString(), dossier.toStdString());
    EXPECT_NE(companyDatabase(), nullptr);
    EXPECT_TRUE(transferOnAnotherWorkstation(data(), dossier).startsWith(QStringLiteral("refused ")))
        << "the company is still held after the backup";

    // Closed, the company holds nothing any more.
    FermeSociete();
    EXPECT_EQ(transferOnAnotherWorkstation(data(), dossier).toStdString(), "started");
}

INSTANTIATE_TEST_SUITE_P(Methods, BackupHoldTest,
                         ::testing::Values(Method{"Zip", true}, Method{"Copy", false}),
                         [](const ::testing::TestParamInfo<Method>& info) { return std::string(info.param.name); });

// The accounting transfer's check: an exclusive work that no entry of the
// company may meet.
TEST(BackupHoldTransferHelperTest, Start)
{
    const QString data = qEnvironmentVariable(kTransferData);
    if (data.isEmpty())
        GTEST_SKIP() << "runs only as another workstation";
    TaskFileContext there;
    there.directory = data;
    ScopedTaskContext use(there);
    if (!InscritUtilisateur(26)) {
        std::cout << "@@no letter" << std::endl;
        return;
    }
    taskfile::writeUserLog(there.own.letter, QStringLiteral("POSTE2"));
    DefinitDossierTaches(qEnvironmentVariable(kTransferCompany));
    // Once started, the transfer goes on after this process ends: its entry
    // stays, as a running transfer's does.
    const QString holder = InscritTache(QStringLiteral("X 82"), QStringLiteral("{"));
    if (holder.isEmpty())
        std::cout << "@@started" << std::endl;
    else
        std::cout << "@@refused " << security::MessageTravailEnCours(holder).toStdString() << std::endl;
}

} // namespace
