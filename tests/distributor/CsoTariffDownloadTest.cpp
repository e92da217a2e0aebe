/*
 * Runs distributor::ImportTarifsInternet against a loopback server that serves a folder of
 * fixtures, then compares the returned result, the message shown and the files left in the tariff
 * folder. The fixture seeds that folder with two files of a former list, so a test can tell
 * whether they were cleared. MessageRecorder plays the user: it gives the answer passed to its
 * constructor and keeps titles and texts. The cases go from a list that unpacks, through a
 * download that is no archive, to cancelled and refused transfers.
 */
#include "LoopbackServer.h"
#include "support/MessageRecorder.h"

#include "distributor/CsoOrder.h"
#include "distributor/CsoTariffDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CsoTariffDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        distributor::setInstallationHost(server.host());
        folder = dir.filePath(QStringLiteral("Tarifs_CSO"));
        QDir().mkpath(folder);
        // One name is in lower case and one in upper case, so that clearing the former list is
        // checked for both spellings.
        for (const char* name : {"ancien.txt", "ANCIEN.DAT"}) {
            QFile old(folder + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { distributor::setInstallationHost(QString()); }

    QTemporaryDir dir;
    QString folder;
    LoopbackServer server{QStringLiteral(DISTRIBUTOR_FIXTURES)};
};

const QString kFile = QStringLiteral("!Tarif-References.exe");

// A file that cannot be opened reads as empty, so a missing file fails any comparison with real
// content.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(CsoTariffDownloadTest, ADownloadedListIsUnpackedAndTheUserChoosesTheIntegration)
{
    // The second round runs in the folder the first one filled, so it also checks that a list can
    // be unpacked over an earlier one.
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        MessageRecorder messages(answer);
        const distributor::TariffDownload d = distributor::ImportTarifsInternet(kFile, folder);
        EXPECT_EQ(d.code, 200);
        EXPECT_TRUE(d.unpacked);
        // Only answer 1 asks for the integration. With answer 2 the files are unpacked just the
        // same, but integrate stays false.
        EXPECT_EQ(d.integrate, answer == 1);
        EXPECT_TRUE(contentOf(folder + QStringLiteral("/TARIFCSO.TXT")).startsWith("REF;DESIGNATION;PRIX\r\nX1;"));
        EXPECT_EQ(contentOf(folder + QStringLiteral("/FAMILLES.DAT")), "01;Cables\r\n02;Protection\r\n");
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/ancien.txt")));
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/ANCIEN.DAT")));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.titles.value(0), QStringLiteral("Traitement terminé"));
        EXPECT_TRUE(messages.texts.value(0).startsWith(QStringLiteral("Téléchargement des fichiers terminé.")));
    }
}

// The defective fixture is a shell script that leaves a marker beside it
// when it runs.
TEST_F(CsoTariffDownloadTest, ADownloadThatIsNoArchiveIsReportedAndNeverRun)
{
    LoopbackServer defective{QStringLiteral(DISTRIBUTOR_FIXTURES "/defective")};
    distributor::setInstallationHost(defective.host());
    MessageRecorder messages(1);
    const distributor::TariffDownload d = distributor::ImportTarifsInternet(kFile, folder);
    // The code speaks for the transfer alone: it is 200 because the bytes arrived whole. unpacked
    // is what tells that they were no usable list.
    EXPECT_EQ(d.code, 200);
    EXPECT_FALSE(d.unpacked);
    EXPECT_FALSE(d.integrate);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.texts.value(0), QStringLiteral("Le fichier contenant les tarifs du CSO est défectueux!\n"
                                                      "Veuillez recommencer le téléchargement, afin d'obtenir\nun nouveau fichier."));
    const QString kept = folder + QLatin1Char('/') + kFile;
    ASSERT_TRUE(QFile::exists(kept));
    // The name ends in .exe and the content is a script, so the kept file must carry no execute
    // bit for owner, group or others.
    EXPECT_FALSE(QFileInfo(kept).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/RUN-MARKER")));
    // The exact listing also shows that the former list is already gone here, although the new one
    // could not be unpacked.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{kFile});
}

TEST_F(CsoTariffDownloadTest, CancelledOrFailedDownloadsSayWhy)
{
    struct Case {
        int status;
        bool cancel;
        int code;
        const char* text;
        const char* title;
    };
    // A cancel has its own code, -2, even though the server answers 200, and its title is that of
    // a finished job rather than of a failed connection.
    const Case cases[] = {
        {200, true, -2, "Téléchargement des fichiers annulé.", "Traitement terminé"},
        {404, false, 404, "Le téléchargement des tarifs n'a pas abouti.\n\nLe site internet CSO a répondu par l'erreur HTTP 404.",
         "Echec de connexion"},
        {500, false, 500, "Le téléchargement des tarifs n'a pas abouti.\n\nLe site internet CSO a répondu par l'erreur HTTP 500.",
         "Echec de connexion"},
        {502, false, 502, "Impossible d'établir une connexion avec le site internet CSO.", "Echec de connexion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        MessageRecorder messages(1);
        server.status = c.status;
        // The progress callback returns whether to go on, so false from the first call cancels. It
        // holds c by reference, which is enough because it is used during this call.
        const distributor::TariffDownload d = distributor::ImportTarifsInternet(
            kFile, folder, [&c](qint64) { return !c.cancel; });
        EXPECT_EQ(d.code, c.code);
        EXPECT_FALSE(d.integrate);
        EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + kFile));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.texts.value(0).startsWith(QString::fromUtf8(c.text)));
        EXPECT_EQ(messages.titles.value(0), QString::fromUtf8(c.title));
    }
}

} // namespace
