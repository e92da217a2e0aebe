#include "LoopbackServer.h"
#include "support/MessageRecorder.h"

#include "distributor/CsoOrder.h"
#include "distributor/CsoTariffDownload.h"

#include <QDir>
#include <QFile>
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
        QFile old(folder + QStringLiteral("/ancien.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    void TearDown() override { distributor::setInstallationHost(QString()); }

    QTemporaryDir dir;
    QString folder;
    LoopbackServer server{QStringLiteral(DISTRIBUTOR_FIXTURES)};
};

const QString kFile = QStringLiteral("!Tarif-References.exe");

TEST_F(CsoTariffDownloadTest, ADownloadedListIsKeptUnrunAndTheUserChoosesTheIntegration)
{
    MessageRecorder messages(1);
    const distributor::TariffDownload d = distributor::ImportTarifsInternet(kFile, folder);
    EXPECT_EQ(d.code, 200);
    EXPECT_TRUE(d.integrate);
    EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + kFile));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/ancien.txt")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.titles.value(0), QStringLiteral("Traitement terminé"));
    EXPECT_TRUE(messages.texts.value(0).startsWith(QStringLiteral("Téléchargement des fichiers terminé.")));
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
    const Case cases[] = {
        {200, true, -2, "Téléchargement des fichiers annulé.", "Traitement terminé"},
        {404, false, 404, "Impossible d'établir une connexion avec le site internet CSO.", "Echec de connexion"},
        {502, false, 502, "Impossible d'établir une connexion avec le site internet CSO.", "Echec de connexion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        MessageRecorder messages(1);
        server.status = c.status;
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
