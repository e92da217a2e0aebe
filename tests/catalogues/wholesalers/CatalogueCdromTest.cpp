/*
 * Checks how the SONEPAR catalogue on CD-ROM is found and how the group company it belongs to is
 * identified. InitialiseCatalogueCdrom looks for the database in a forced folder or on a drive,
 * asks for confirmation, locates the consultation software through its workgroup file, and matches
 * the software's key with a row of SOCIETES. Files, drives, settings and message answers are all
 * set up by the fixture, and a fake reader stands in for the Access database. The last test leaves
 * the fixture aside and opens bad files with the real reader.
 */
#include "catalogues/wholesalers/CatalogueCdrom.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/settings/Parametres.h"
#include "platform/access/AccessReader.h"
#include "platform/dao/Engine.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "SOCIETES" as the tariff database holds it.
class FakeTariff : public accessdb::Reader {
public:
    // Rows are handed over until the callback returns false, so a caller may stop at its match.
    // All values are texts, the identifier too, though the tests expect it back as a number.
    void forEachRow(const QString& table, const std::function<bool(const QVariantMap&)>& row) override
    {
        EXPECT_EQ(table, QStringLiteral("SOCIETES"));
        const QVariantMap rows[] = {
            {{"PassWd", "NORD1"}, {"Societe", "SONEPAR Nord"}, {"Abrege", "SNORD"}, {"Id_Societe", "3"}},
            {{"PassWd", "MeDiTeRrAnEe"}, {"Societe", "SONEPAR Méditerranée"}, {"Abrege", "SMED"}, {"Id_Societe", "7"}},
        };
        for (const QVariantMap& r : rows)
            if (!row(r))
                return;
    }
};

class CatalogueCdromTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Settings written by a test land in this temporary file.
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        for (const char* folder : {"cd/BASE", "forced", "Tarif"})
            QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        put(QStringLiteral("cd/BASE/CDROM.MDB"));
        put(QStringLiteral("Tarif/Tarif.Exe"));
        put(QStringLiteral("Tarif/System.Mda"));
        // This key differs from the PassWd of the second row by its case alone, which is what the
        // matching test relies on.
        put(QStringLiteral("Tarif/Cle.Ini"), "[Divers]\r\nPasswd=mediterranee\r\n");
        // answer is read at each message, so a test can change it between two calls.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer;
        });
        modal::Seam<OpenFileRequest>::pushResponder([this](const OpenFileRequest&) { return chosen; });
        // CDROM.MDB holds a single byte and is never parsed: the opener notes the path asked for
        // and returns the fake reader.
        accessdb::setOpener([this](const QString& path) {
            opened << path;
            return std::make_unique<FakeTariff>();
        });
    }
    void TearDown() override
    {
        // The opener and both responders capture this fixture and must go before it does. Drives,
        // settings path and system database are shared state too, and would otherwise leak into
        // the next test.
        accessdb::setOpener({});
        modal::Seam<OpenFileRequest>::popResponder();
        modal::Seam<messages::MessageRequest>::popResponder();
        files::clearDriveFolders();
        setSharedSettingsPath(QString());
        dao::SetSystemDB(QString());
    }
    void put(const QString& name, const QByteArray& content = "x")
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void cdromInDriveD() { files::setDriveFolder(QLatin1Char('D'), dir.filePath(QStringLiteral("cd")), 5); }
    QString native(const QString& name) { return dir.filePath(name); }

    QTemporaryDir dir;
    QStringList texts;
    QStringList titles;
    QStringList opened;
    int answer = 1;
    QString chosen;
};

TEST_F(CatalogueCdromTest, WithoutACdromOrAForcedFolderNothingIsShown)
{
    // The CD drive is present but its folder is empty, so it does not count as a catalogue.
    files::setDriveFolder(QLatin1Char('E'), dir.filePath(QStringLiteral("forced")), 5);
    EXPECT_FALSE(InitialiseCatalogueCdrom());
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(CatalogueCdromTest, AForcedFolderWithoutTheDatabaseWarnsAndNoDriveIsSearched)
{
    // Drive D holds a valid catalogue, yet the result is false with a single message: the forced
    // folder takes precedence even when it is wrong.
    cdromInDriveD();
    EcritParametre(QStringLiteral("Grossistes"), QStringLiteral("SONEPAR.ForceRepertoire"), native("forced"));
    EXPECT_FALSE(InitialiseCatalogueCdrom());
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Le répertoire précisé dans le fichier Pradel.ini\nne contient pas")));
    EXPECT_EQ(titles[0], QStringLiteral("Tarif SONEPAR Sud-Est"));
}

TEST_F(CatalogueCdromTest, AKeyMatchingWhateverTheCaseIdentifiesTheGroupCompany)
{
    cdromInDriveD();
    // This is the only setting that leads to the Tarif folder, where the key file lies too.
    EcritParametre(QStringLiteral("Grossistes"), QStringLiteral("SONEPAR.SystemDB"), native("Tarif/System.Mda"));
    EXPECT_TRUE(InitialiseCatalogueCdrom());
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Votre lecteur de CD-ROM contient un CD")));
    EXPECT_EQ(texts[1], QStringLiteral("Velmarot a été correctement initialisé pour \nle tarif SONEPAR Méditerranée."));
    const wholesalers::ValeursGrossiste& v = wholesalers::valeursGrossiste();
    EXPECT_EQ(v.nomSociete, QStringLiteral("SONEPAR Méditerranée"));
    EXPECT_EQ(v.abrege, QStringLiteral("SMED"));
    // The logo's name is built from the short name: "SMED" gives "SMED-logo.bmp".
    EXPECT_EQ(v.logo, QStringLiteral("SMED-logo.bmp"));
    EXPECT_EQ(v.idSociete, 7);
    // Only the database on the CD is opened, and only once.
    EXPECT_EQ(opened, QStringList({files::folderText(native("cd/BASE")) + QStringLiteral("CDROM.MDB")}));
    EXPECT_EQ(dao::SystemDB(), native("Tarif/System.Mda"));

    // Answering "Non" leaves the values reset and asks nothing more.
    texts.clear();
    // The values outlive a call, so without the reset identifier 7 from the success above would
    // still be there.
    answer = 2;
    EXPECT_FALSE(InitialiseCatalogueCdrom());
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(wholesalers::valeursGrossiste().idSociete, 0);
    EXPECT_EQ(wholesalers::valeursGrossiste().nomSociete, QStringLiteral("SONEPAR Sud-Est"));
}

TEST_F(CatalogueCdromTest, AWorkgroupFileGoneIsLookedForThroughTheSoftwaresFolder)
{
    cdromInDriveD();
    EcritParametre(QStringLiteral("Grossistes"), QStringLiteral("SONEPAR.SystemDB"), native("gone/System.Mda"));
    // The user points at the software: the path found is written back.
    chosen = native("Tarif/Tarif.Exe");
    // The first message is the question about the CD; the request to locate the software is the
    // second, hence index 1 below.
    EXPECT_TRUE(InitialiseCatalogueCdrom());
    EXPECT_TRUE(texts.value(1).startsWith(QStringLiteral("Velmarot n'a pas pu localiser le logiciel de consultation")));
    EXPECT_EQ(LitParametre(QStringLiteral("Grossistes"), QStringLiteral("SONEPAR.SystemDB")),
              files::folderText(native("Tarif")) + QStringLiteral("System.Mda"));

    // A folder with the software but without its workgroup file: abandon.
    texts.clear();
    titles.clear();
    // The setting now names this very file, so removing it starts the search again. chosen still
    // points at the software, and the messages run: CD question, locating request, incomplete
    // software, "Abandon".
    QFile::remove(native("Tarif/System.Mda"));
    EXPECT_FALSE(InitialiseCatalogueCdrom());
    EXPECT_EQ(texts.value(2), QStringLiteral("Le logiciel de consultation est incomplet.\nVeuillez le réinstaller et réessayer."));
    EXPECT_EQ(titles.value(3), QStringLiteral("Abandon"));

    // Cancelling the locating message abandons too.
    texts.clear();
    titles.clear();
    answer = 1;
    int asked = 0;
    // This responder takes the place of the fixture's until it is popped. It answers 1 to the CD
    // question and 2 to the second message, the locating request. It captures local variables, so
    // it must be popped before the test returns.
    modal::Seam<messages::MessageRequest>::pushResponder([&](const messages::MessageRequest& r) {
        titles << r.title;
        return ++asked == 2 ? 2 : 1;
    });
    EXPECT_FALSE(InitialiseCatalogueCdrom());
    modal::Seam<messages::MessageRequest>::popResponder();
    EXPECT_EQ(titles, QStringList({"Tarif SONEPAR Sud-Est", "Tarif SONEPAR Sud-Est", "Abandon"}));
}

TEST(CatalogueCdromAccessReaderTest, AFileThatIsMissingOrNotAnAccessFileIsRefused)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("faux.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'z'));
    // Closing writes the content out, so that the reader meets a full 4096-byte file that is not
    // an Access database.
    f.close();
    for (const QString& path : {dir.filePath(QStringLiteral("absent.mdb")), f.fileName()}) {
        try {
            accessdb::open(path);
            // Reached only when open did not throw. Either error number is accepted for either
            // file.
            ADD_FAILURE() << qPrintable(path);
        } catch (const runtime::RuntimeError& e) {
            EXPECT_TRUE(e.number() == 3024 || e.number() == 3343) << e.number();
        }
    }
}

} // namespace
