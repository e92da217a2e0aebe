/*
 * Checks how a list of source files is found in a folder or gathered from diskettes. Names joined
 * by "|" need one file present, names joined by "+" need them all. CopieFichiersSource changes its
 * source, list and diskette arguments, so the tests check these as well as the result. A plain
 * folder is used where it is, while diskette files are copied into the company folder, with a
 * question when one is missing unless the call is silent. Drive A is a temporary folder, and
 * message answers and progress callbacks come from the fixture.
 */
#include "catalogues/sourcefiles/CopieFichiersSource.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

class CopieFichiersSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("data/DOSSIER1"));
        QDir(dir.path()).mkpath(QStringLiteral("disquette"));
        QDir(dir.path()).mkpath(QStringLiteral("tarifs"));
        company::useDataDirectory(dir.filePath(QStringLiteral("data")) + QLatin1Char('/'));
        setCurrentFolderName(QStringLiteral("DOSSIER1"));
        files::setDriveFolder(QLatin1Char('A'), dir.filePath(QStringLiteral("disquette")), 2);
        // The responder looks up onMessage at each message, so a test may set it after SetUp.
        // Without one, every message is answered 1.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            return onMessage ? onMessage(r.text()) : 1;
        });
        // debut records the files in the order their copy starts. pas returning true lets the copy
        // go on; a test replaces it to stop one.
        progression.debut = [this](const QString&, const QString& fichier) { started << fichier; };
        progression.pas = [](const QString&) { return true; };
    }
    void TearDown() override
    {
        // The responder captures this fixture, so it must be removed before the fixture is
        // destroyed. The drive mapping and folder name are also shared beyond it and are reset.
        modal::Seam<messages::MessageRequest>::popResponder();
        files::clearDriveFolders();
        setCurrentFolderName(QString());
    }
    void put(const QString& folder, const QString& name, const QByteArray& content = "x")
    {
        // The file closes when f goes out of scope, so the content is on disk by the time put
        // returns.
        QFile f(dir.filePath(folder + QLatin1Char('/') + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString company(const QString& name) { return dir.filePath(QStringLiteral("data/DOSSIER1/") + name); }

    QTemporaryDir dir;
    QStringList texts;
    QStringList started;
    std::function<int(const QString&)> onMessage;
    ProgressionCopie progression;
};

TEST_F(CopieFichiersSourceTest, AFolderNeedsOneFileOfAnAnyListAndEveryFileOfAnAllList)
{
    put(QStringLiteral("tarifs"), QStringLiteral("B.TXT"));
    const QString tarifs = dir.filePath(QStringLiteral("tarifs"));
    QString source = tarifs;
    QString list = QStringLiteral("A.TXT|B.TXT");
    // Starts true on purpose: the call has to set it to false for a folder. The list is narrowed
    // to the file found, "A.TXT|B.TXT" becoming "B.TXT", and the source gains its final slash.
    bool diskette = true;
    EXPECT_TRUE(CopieFichiersSource(source, list, diskette, QStringLiteral("Tarif"), progression));
    EXPECT_EQ(list, QStringLiteral("B.TXT"));
    EXPECT_EQ(source, tarifs + QLatin1Char('/'));
    EXPECT_FALSE(diskette);
    EXPECT_TRUE(texts.isEmpty());

    // The same folder now fails, since A.TXT is missing and "+" asks for both. The source still
    // has the slash added by the first call.
    list = QStringLiteral("A.TXT+B.TXT");
    EXPECT_FALSE(CopieFichiersSource(source, list, diskette, QStringLiteral("Tarif"), progression));
    EXPECT_EQ(texts.value(0), QStringLiteral("Le répertoire spécifié ne contient pas TOUS\nles fichiers 'Tarif'."));

    list = QStringLiteral("C.TXT|D.TXT");
    EXPECT_FALSE(CopieFichiersSource(source, list, diskette, QStringLiteral("Tarif"), progression, true));
    EXPECT_TRUE(list.isEmpty());
    // The one text is that of the previous call; the silent call added none.
    EXPECT_EQ(texts.size(), 1) << "silent";
    // Nothing is copied from a folder.
    EXPECT_FALSE(QFile::exists(company(QStringLiteral("B.TXT"))));
}

TEST_F(CopieFichiersSourceTest, AnAllListIsGatheredFromSeveralDiskettes)
{
    put(QStringLiteral("disquette"), QStringLiteral("T1.DAT"), "un");
    // The second diskette goes in when the question comes.
    onMessage = [this](const QString& text) {
        // T1.DAT disappears from the diskette when the question comes, so the test passes only if
        // it was copied before the question was asked.
        if (text.contains(QStringLiteral("ne contient pas TOUS"))) {
            QFile::remove(dir.filePath(QStringLiteral("disquette/T1.DAT")));
            put(QStringLiteral("disquette"), QStringLiteral("T2.DAT"), "deux");
        }
        return 1;
    };
    // A lower-case drive letter without a backslash is accepted, and the message still names drive
    // 'A'.
    QString source = QStringLiteral("a:");
    QString list = QStringLiteral("T1.DAT+T2.DAT");
    bool diskette = false;
    EXPECT_TRUE(CopieFichiersSource(source, list, diskette, QStringLiteral("Tarif"), progression));
    EXPECT_TRUE(diskette);
    // Each file starts once: after the change of diskette only the missing one is copied.
    EXPECT_EQ(started, QStringList({"T1.DAT", "T2.DAT"}));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("La disquette dans le lecteur 'A' ne contient pas TOUS")));
    // The caller is sent to the company folder, where the files from both diskettes now lie
    // together.
    EXPECT_EQ(source, files::folderText(company::companyFolderPath(QStringLiteral("DOSSIER1"))));
    QFile t1(company(QStringLiteral("T1.DAT"))), t2(company(QStringLiteral("T2.DAT")));
    ASSERT_TRUE(t1.open(QIODevice::ReadOnly) && t2.open(QIODevice::ReadOnly));
    EXPECT_EQ(t1.readAll() + t2.readAll(), QByteArray("undeux"));
}

TEST_F(CopieFichiersSourceTest, SilentlyAnIncompleteDisketteEndsFalseAndKeepsWhatWasCopied)
{
    put(QStringLiteral("disquette"), QStringLiteral("T1.DAT"));
    QString source = QStringLiteral("A:\\");
    QString list = QStringLiteral("T1.DAT+T2.DAT");
    bool diskette = false;
    // The last argument makes the call silent: no second diskette can be asked for, so it ends
    // after T1.DAT.
    EXPECT_FALSE(CopieFichiersSource(source, list, diskette, QStringLiteral("Tarif"), progression, true));
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(QFile::exists(company(QStringLiteral("T1.DAT"))));
    EXPECT_EQ(source, QStringLiteral("A:\\")) << "the source stays the diskette";
}

TEST_F(CopieFichiersSourceTest, AMissingDisketteIsAskedForAndStoppingIsFalse)
{
    // The mapped folder does not exist, which stands for a drive without a diskette. Answer 2 to
    // the request gives up.
    files::setDriveFolder(QLatin1Char('A'), dir.filePath(QStringLiteral("absente")), 2);
    onMessage = [](const QString&) { return 2; };
    QString source = QStringLiteral("A:");
    QString list = QStringLiteral("T1.DAT");
    bool diskette = false;
    EXPECT_FALSE(CopieFichiersSource(source, list, diskette, QStringLiteral("Tarif"), progression));
    EXPECT_EQ(texts.value(0), QStringLiteral("Insérez une disquette dans le lecteur 'A'.'"));

    // The user stops the copy from the progress window.
    files::setDriveFolder(QLatin1Char('A'), dir.filePath(QStringLiteral("disquette")), 2);
    put(QStringLiteral("disquette"), QStringLiteral("T1.DAT"));
    // Diskette and file are both there this time, so the false result comes from the progress
    // callback alone.
    progression.pas = [](const QString&) { return false; };
    EXPECT_FALSE(CopieFichiersSource(source, list, diskette, QStringLiteral("Tarif"), progression));
}

} // namespace
