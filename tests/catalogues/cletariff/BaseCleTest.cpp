/*
 * Checks how localiseBaseCle() finds the folder of the tariff database: on the CD-ROM drive, in a
 * folder forced by the settings, or not at all. The fixture works in a temporary directory that
 * holds the settings file, a fake drive D and the forced folder. Messages go to a responder that
 * records them and returns a scripted answer, so the tests compare both the folder returned and
 * what the user was told.
 */
#include "catalogues/cletariff/BaseCle.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using cletariff::localiseBaseCle;

namespace {

// A CD-ROM drive D, empty until a test puts the database on it; every
// message recorded and answered in turn from `answers` (1 when none is left).
class BaseCleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setSharedSettingsPath(dir.filePath("Pradel.ini"));
        QDir(dir.path()).mkpath("cd/BASE");
        QDir(dir.path()).mkpath("forced");
        files::setDriveFolder(QLatin1Char('D'), dir.filePath("cd"), 5);
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            // Runs before the answer is returned, so a test can change the drive while the message
            // is still pending.
            if (onMessage)
                onMessage();
            return answers.isEmpty() ? 1 : answers.takeFirst();
        });
    }
    // The responder, the drive table and the settings path outlive the fixture, so the next test
    // would inherit them if they were not put back.
    void TearDown() override
    {
        modal::Seam<messages::MessageRequest>::popResponder();
        files::clearDriveFolders();
        setSharedSettingsPath(QString());
    }
    // The file is left empty: the lookup succeeds on its presence alone.
    void insertCd()
    {
        QFile f(dir.filePath("cd/BASE/CDROM.MDB"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QStringList texts;
    QStringList titles;
    QList<int> answers;
    std::function<void()> onMessage;
};

} // namespace

TEST_F(BaseCleTest, TheCdInTheDriveIsFoundWithoutAWord)
{
    insertCd();
    EXPECT_EQ(localiseBaseCle(3, "SONEPAR Sud-Est"), files::folderText(dir.filePath("cd/BASE")));
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(BaseCleTest, WithoutTheCdTheUserInsertsItOrGivesUp)
{
    answers = {2};
    EXPECT_EQ(localiseBaseCle(3, "SONEPAR Sud-Est"), QString());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Veuillez insérer le CD contenant les tarifs\ndu groupe SONEPAR Sud-Est."));
    EXPECT_EQ(titles[0], QStringLiteral("Tarif SONEPAR Sud-Est"));

    // "Recommencer" once the CD is in.
    texts.clear();
    answers = {1};
    // The first look fails and the message appears, the hook puts the file in place, and answer 1
    // leads to a second look that succeeds. That makes one message in total.
    onMessage = [this] { insertCd(); };
    EXPECT_EQ(localiseBaseCle(3, "SONEPAR Sud-Est"), files::folderText(dir.filePath("cd/BASE")));
    EXPECT_EQ(texts.size(), 1);
}

TEST_F(BaseCleTest, AForcedFolderIsUsedEvenWithoutTheDatabaseAfterAWarning)
{
    // The disc is in the drive too, so getting the forced folder back shows that the setting wins
    // even when that folder lacks CDROM.MDB.
    insertCd();
    EcritParametre(QStringLiteral("Grossistes"), QStringLiteral("SONEPAR.ForceRepertoire"), dir.filePath("forced"));
    EXPECT_EQ(localiseBaseCle(3, "SONEPAR Sud-Est"), files::folderText(dir.filePath("forced")));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Le répertoire précisé dans le fichier suivant :\n") + sharedSettingsPath()));
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Ne contient pas le fichier 'CDROM.MDB'")));
}

TEST_F(BaseCleTest, NoCdromDriveOrNoSetUpStopsAtOnce)
{
    EXPECT_EQ(localiseBaseCle(0, "SONEPAR Sud-Est"), QString());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Velmarot n'a pas été paramétré")));

    texts.clear();
    // With the drive mapping gone, the number 3 that worked in the tests above ends on the missing
    // drive message.
    files::clearDriveFolders();
    EXPECT_EQ(localiseBaseCle(3, "SONEPAR Sud-Est"), QString());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("L'import de cette bibliothèque nécessite qu'un\nlecteur de CD-ROM soit installé sur "
                                       "votre machine."));
}
