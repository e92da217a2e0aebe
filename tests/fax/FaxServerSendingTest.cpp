/*
 * Puts faxes in the queue and runs one pass of the sender over them at a fixed time. A sent fax
 * must end in Journal and a failed one in Erreur, while one that may not go yet stays in ListeFax.
 * The tests steer the pass through the machine's settings, the modem's simulated answer and the
 * fields of the queued row.
 */
#include "FaxFixture.h"

#include "platform/fax/WaitingFaxSender.h"
#include "platform/profile/Profile.h"

#include <QFile>

namespace {

// Waiting faxes of workstation POSTE1 on a machine with a modem on port 1.
class FaxServerSendingTest : public FaxFixture {
protected:
    void SetUp() override
    {
        FaxFixture::SetUp();
        // Taken after the base SetUp, since the three paths have no test value before it.
        files = {sharedSettingsPath(), data(), fax::machineSettingsFile()};
        EcritParametreFax(fax::kFaxSection, QStringLiteral("PORT"), QStringLiteral("1"));
        EcritParametreFax(fax::kFaxSection, QStringLiteral("UTIL"), QStringLiteral("/POSTE1/"));
        QDir().mkpath(data() + QStringLiteral("FIC"));
        db = openFaxDb();
    }
    void TearDown() override
    {
        // The database is closed before the base resets the paths.
        db.reset();
        FaxFixture::TearDown();
    }
    // Queues a fax whose image is named after its number, so number 01 owns FIC/fax01.PCX. The
    // send time is written month first, as the date literal expects, and 'N' marks the row as not
    // being sent yet.
    void wait(const QString& number, const QString& sendAt, bool mailing = false,
              const QString& maker = QStringLiteral("POSTE1"))
    {
        const QString file = QStringLiteral("FIC/fax") + number + QStringLiteral(".PCX");
        QFile f(data() + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("page");
        db->Execute(QStringLiteral("INSERT INTO ListeFax (NumFax, DateHeureCreat, DateHeureEnv, Concepteur, FichierPCX, "
                                   "EnCours, IdTiers, NomTiers, TitreFax, Mailing) VALUES ('%1', #03/20/2024 09:00:00#, "
                                   "#%2#, '%3', '%4', 'N', 'C1', 'Dupont', 'Devis', %5)")
                        .arg(number, sendAt, maker, file, mailing ? QStringLiteral("True") : QStringLiteral("False")));
    }
    // The pass takes place at 10:00 on 20 March 2024, so a fax planned for 09:30 is due and one
    // for 11:00 is not.
    int run() { return platformfax::sendDueFaxes(files, QDateTime(QDate(2024, 3, 20), QTime(10, 0))); }

    platformfax::FaxServerFiles files;
    std::unique_ptr<dao::Database> db;
};

} // namespace

TEST_F(FaxServerSendingTest, ADueFaxGoesToTheJournalAndItsPageIsDeleted)
{
    wait(QStringLiteral("01"), QStringLiteral("03/20/2024 09:30:00"));
    wait(QStringLiteral("02"), QStringLiteral("03/20/2024 11:00:00"));
    wait(QStringLiteral("03"), QStringLiteral("03/20/2024 09:30:00"), false, QStringLiteral("POSTE9"));
    // Only the first fax qualifies: the second is planned for later, and POSTE9 is missing from
    // the UTIL setting.
    EXPECT_EQ(run(), 1);
    auto journal = db->OpenRecordset(QStringLiteral("SELECT * FROM Journal"));
    ASSERT_FALSE(journal->Eof());
    EXPECT_EQ(journal->Fields(QStringLiteral("NumFax")).Value().toString(), QStringLiteral("01"));
    EXPECT_EQ(journal->Fields(QStringLiteral("Resultat")).Value().toString(),
              QStringLiteral("Emission du document réalisée"));
    EXPECT_EQ(journal->Fields(QStringLiteral("Tentative")).Value().toInt(), 1);
    EXPECT_EQ(journal->Fields(QStringLiteral("NomTiers")).Value().toString(), QStringLiteral("Dupont"));
    EXPECT_FALSE(QFile::exists(data() + QStringLiteral("FIC/fax01.PCX")));
    // Planned later, or made by a computer not allowed on this modem: left waiting.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM ListeFax")), 2);
    // The page has left FIC, and the machine's own folder holds one file after the sending.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("machine/FaxEnvoyes"))).entryList(QDir::Files).size(), 1);
}

TEST_F(FaxServerSendingTest, ABusyLineUsesEveryAttemptThenTheFaxFails)
{
    // Allows three attempts within a single pass; the row in Erreur must show all three.
    EcritParametreFax(fax::kFaxSection, QStringLiteral("TENTATIVE"), QStringLiteral("3"));
    platformfax::FaxModem::setLineAnswer(32009);
    wait(QStringLiteral("01"), QStringLiteral("03/20/2024 09:30:00"), true);
    EcritParametre(QStringLiteral("Mailing"), QStringLiteral("NbFax"), QStringLiteral("1"));
    // The fax counts as dealt with although it failed.
    EXPECT_EQ(run(), 1);
    auto failed = db->OpenRecordset(QStringLiteral("SELECT * FROM Erreur"));
    ASSERT_FALSE(failed->Eof());
    EXPECT_EQ(failed->Fields(QStringLiteral("Tentative")).Value().toInt(), 3);
    EXPECT_EQ(failed->Fields(QStringLiteral("Resultat")).Value().toString(), QStringLiteral("Le numéro de fax est occupé"));
    EXPECT_EQ(failed->Fields(QStringLiteral("FichierPCX")).Value().toString(), QStringLiteral("FIC/fax01.PCX"));
    // Unlike a sent fax, a failed one keeps its image, since its row in Erreur still names the
    // file.
    EXPECT_TRUE(QFile::exists(data() + QStringLiteral("FIC/fax01.PCX")));
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM ListeFax")), 0);
    // A mailing fax leaves its result and frees its place in the mailing's count.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM ResultatMailing WHERE Utilisateur='POSTE1'")), 1);
    // The counter was set to 1 above, and the failed fax takes it down to 0.
    EXPECT_EQ(LitParametre(QStringLiteral("Mailing"), QStringLiteral("NbFax")), QStringLiteral("0"));
}

TEST_F(FaxServerSendingTest, AMachineWithoutPortSendsNothing)
{
    EcritParametreFax(fax::kFaxSection, QStringLiteral("PORT"), QString());
    // This fax is due and made by an allowed workstation, so the empty port is the only thing that
    // holds it back. The row must still be marked 'N', ready for a later pass.
    wait(QStringLiteral("01"), QStringLiteral("03/20/2024 09:30:00"));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM ListeFax WHERE EnCours='N'")), 1);
}
