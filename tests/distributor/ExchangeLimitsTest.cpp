#include "FaultyServer.h"
#include "support/MessageRecorder.h"

#include "core/settings/Parametres.h"
#include "distributor/CsoDownload.h"
#include "distributor/CsoOrder.h"
#include "distributor/CsoTariffDownload.h"
#include "platform/socket/HttpGet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Fault = FaultyServer::Fault;

QByteArray newsOf(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "\"G\";\"Information " + QByteArray::number(i) + "\";\"http://www.cso.example/" + QByteArray::number(i) + "\";\r\n";
    return text;
}

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class ExchangeLimitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Délai d'attente CSO"), QStringLiteral("0,3"));
        folder = dir.filePath(QStringLiteral("Tarifs_CSO"));
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        distributor::setInstallationHost(QString());
        setSharedSettingsPath(QString());
    }

    QTemporaryDir dir;
    QString folder;
};

} // namespace

// Every way a reply can fail ends the exchange with its own code and leaves
// the file that was there untouched; only a whole reply replaces it.
TEST(HttpGetLimits, AStalledCutOrOversizedReplyNeverPassesForAWholeOne)
{
    const QByteArray body = newsOf(2000);
    const struct {
        Fault fault;
        int code;
    } cases[] = {
        {Fault::Silent, platformsocket::kTimedOut},       {Fault::StallsInBody, platformsocket::kTimedOut},
        {Fault::ClosesEarly, platformsocket::kIncomplete},
        {Fault::Trickles, platformsocket::kTimedOut},     {Fault::Floods, platformsocket::kTooLarge},
        {Fault::ChunkedWhole, 200},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("InfoCSO.dat"));
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault));
        writeFile(file, "ancien");
        FaultyServer server(c.fault, body);
        platformsocket::HttpGet get;
        get.Host = server.host();
        get.Path = QStringLiteral("/ftpcso/InfoCSO.dat");
        get.ConnectTimeOut = 300;
        get.IdleTimeOut = 300;
        get.MaxBytes = 4 * body.size();
        // The whole-exchange limit is what stops a trickle.
        get.TimeOut = 700;
        EXPECT_EQ(platformsocket::GetToFile(get, file), c.code);
        EXPECT_EQ(fileContent(file), c.code == 200 ? body : QByteArray("ancien"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("InfoCSO.dat")});
    }
}

// Annuler works while nothing arrives: the caller is asked between bytes too.
TEST(HttpGetLimits, ACancelIsHeardWhileTheServerIsSilent)
{
    FaultyServer server(Fault::Silent, QByteArray());
    QTemporaryDir dir;
    platformsocket::HttpGet get;
    get.Host = server.host();
    get.Path = QStringLiteral("/ftpcso/InfoCSO.dat");
    int asked = 0;
    get.progress = [&asked](qint64 bytes) {
        EXPECT_EQ(bytes, 0);
        return ++asked < 3;
    };
    EXPECT_EQ(platformsocket::GetToFile(get, dir.filePath(QStringLiteral("InfoCSO.dat"))), platformsocket::kCancelled);
    EXPECT_EQ(asked, 3);
}

TEST_F(ExchangeLimitsTest, ANewsFileCutShortKeepsTheOneDownloadedBefore)
{
    FaultyServer server(Fault::ClosesEarly, newsOf(2000));
    distributor::setInstallationHost(server.host());
    writeFile(folder + QStringLiteral("/InfoCSO.dat"), newsOf(3));
    EXPECT_EQ(distributor::downloadCsoFile(QStringLiteral("InfoCSO.dat"), folder, 1 << 20), platformsocket::kIncomplete);
    EXPECT_EQ(fileContent(folder + QStringLiteral("/InfoCSO.dat")), newsOf(3));
}

TEST_F(ExchangeLimitsTest, AStalledTariffDownloadIsToldAndTheFormerTariffsStay)
{
    writeFile(folder + QStringLiteral("/TARIFCSO.TXT"), "REF;DESIGNATION;PRIX\r\n");
    for (const Fault fault : {Fault::Silent, Fault::StallsInBody, Fault::ClosesEarly}) {
        SCOPED_TRACE(int(fault));
        FaultyServer server(fault, QByteArray(4096, 'z'));
        distributor::setInstallationHost(server.host());
        MessageRecorder messages(1);
        const distributor::TariffDownload d = distributor::ImportTarifsInternet(QStringLiteral("!Tarif-References.exe"), folder);
        EXPECT_FALSE(d.unpacked);
        EXPECT_FALSE(d.integrate);
        ASSERT_FALSE(messages.texts.isEmpty());
        EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("Le téléchargement des tarifs n'a pas abouti.")))
            << messages.texts.last().toStdString();
        EXPECT_EQ(messages.titles.last(), QStringLiteral("Echec de connexion"));
        EXPECT_EQ(fileContent(folder + QStringLiteral("/TARIFCSO.TXT")), "REF;DESIGNATION;PRIX\r\n");
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/!Tarif-References.exe")));
    }
}

TEST_F(ExchangeLimitsTest, AnOrderWhoseReplyStallsIsToldNotSentWithinTheSetting)
{
    FaultyServer server(Fault::StallsInBody, QByteArray(2048, 'r'));
    EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Serveur CSO"), server.host());
    MessageRecorder messages(1);
    const distributor::OrderResult r = distributor::TransmetCommandeCso(
        QStringLiteral("123456"), QStringLiteral("secret"), QStringLiteral("C1"), {{QStringLiteral("X1"), 1}}, 2,
        dir.filePath(QStringLiteral("ZUVCSO.html")));
    EXPECT_EQ(r.code, platformsocket::kTimedOut);
    EXPECT_TRUE(r.replyFile.isEmpty());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("La commande n°C1 n'a pas été transmise.\n\nLe site internet CSO ne répond plus")))
        << messages.texts[0].toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ZUVCSO.html"))));
}
