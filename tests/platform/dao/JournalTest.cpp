#include "Fixture.h"
#include "OtherWorkstation.h"

#include <QFile>
#include <QTemporaryDir>

using namespace dao;

namespace {

// These tests choose the journal themselves.
class JournalChoiceTest : public ::testing::Test {
private:
    UnforcedJournal unforced_;
};

} // namespace

// A folder reached over the network gets the rollback journal and the mark;
// a local folder carrying the mark gets it too; a local folder without it
// keeps WAL. The layouts, calendar and archives are opened by the same
// layer: each follows the mark of its own folder.
TEST_F(JournalChoiceTest, TheJournalFollowsWhereTheFolderLivesAndItsMark)
{
    struct Case {
        const char* name;
        bool network;
        bool marked;
        int journal; // header byte: 1 rollback, 2 WAL
    };
    const Case cases[] = {
        {"local", false, false, 2},
        {"network", true, false, 1},
        {"local marked", false, true, 1},
        {"network marked", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PrmEdt.mdb"));
        QString asked;
        SetNetworkFolderProbe([&](const QString& folder) {
            asked = folder;
            return false;
        });
        CreateDatabase(path).reset();
        ASSERT_EQ(journalOf(path), 2);
        if (c.marked) {
            QFile mark(dir.filePath(QString::fromLatin1(kNetworkMarkName)));
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        }
        SetNetworkFolderProbe([&](const QString& folder) {
            asked = folder;
            return c.network;
        });
        auto db = OpenDatabase(path);
        db->Execute(QStringLiteral("CREATE TABLE T (X INTEGER)"));
        EXPECT_EQ(journalOf(path), c.journal);
        EXPECT_EQ(asked, dir.path());
        EXPECT_EQ(HasNetworkMark(dir.path()), c.network || c.marked);
        // Read-only opens change nothing.
        db.reset();
        OpenDatabase(path, false, true).reset();
        EXPECT_EQ(journalOf(path), c.journal);
    }
}

// The mark is found whatever the case its name came in from Windows.
TEST_F(JournalChoiceTest, AMarkCopiedFromWindowsInCapitalsCounts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
    SetNetworkFolderProbe([](const QString&) { return false; });
    CreateDatabase(path).reset();
    QFile mark(dir.filePath(QString::fromLatin1(kNetworkMarkName).toUpper()));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    OpenDatabase(path).reset();
    EXPECT_EQ(journalOf(path), 1);
}

// The FUSE mounts that reach another computer, told by their kind in
// /proc/self/mountinfo; the deepest mount holding the path decides.
TEST(JournalMountsTest, NetworkFuseMountsAreToldFromLocalOnes)
{
    const QByteArray mountinfo =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:40 / /mnt/serveur rw,nosuid shared:20 - fuse.sshfs compta@serveur:/partage rw,user_id=0\n"
        "41 22 0:41 / /home/julie/Mes\\040dossiers rw - fuse.rclone distant: rw\n"
        "42 22 0:42 / /media/cle rw - fuse.exfat /dev/sdb1 rw\n"
        "43 40 0:43 / /mnt/serveur/local rw - fuse.ntfs-3g /dev/sdc1 rw\n"
        "44 22 0:44 / /mnt/bad rw -\n";
    struct Case {
        const char* path;
        bool network;
    };
    const Case cases[] = {
        {"/mnt/serveur/Velmarot/Soc1", true},
        {"/mnt/serveur", true},
        {"/mnt/serveurs/Soc1", false},
        {"/home/julie/Mes dossiers/Soc2", true},
        {"/media/cle/Soc3", false},
        {"/mnt/serveur/local/Soc4", false},
        {"/home/julie/Soc5", false},
        {"/mnt/bad/Soc6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(detail::networkFuseMount(mountinfo, QString::fromLatin1(c.path)), c.network);
    }
}

// The real answer for the temporary folder of this machine, a local disk.
TEST(JournalMountsTest, ALocalFolderIsNoNetworkOne)
{
    QTemporaryDir dir;
    EXPECT_FALSE(detail::onNetworkFileSystem(dir.path()));
    EXPECT_FALSE(IsNetworkFolder(dir.path()));
}
