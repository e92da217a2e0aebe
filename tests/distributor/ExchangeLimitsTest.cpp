/*
 * Puts exchanges with the distributor through silent, cut, endless, oversized and unreadable
 * replies, and checks the code, the message and the files left behind. The lower tests call
 * platformsocket::GetToFile with limits set on the HttpGet itself; the upper ones go through the
 * news, tariff and order functions, whose limits come from the settings. FaultyServer gives one
 * chosen fault per instance and counts whole requests. It lives in the test's own thread, so it
 * answers only while the call under test lets Qt events run.
 */
#include "FaultyServer.h"
#include "LoopbackServer.h"
#include "support/MessageRecorder.h"

#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "distributor/CsoDownload.h"
#include "distributor/CsoOrder.h"
#include "distributor/CsoTariffDownload.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/socket/HttpGet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using Fault = FaultyServer::Fault;

// The content depends on the count alone, so two calls with the same count can be compared byte
// for byte. 2000 lines make 107,780 bytes.
QByteArray newsOf(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "\"G\";\"Information " + QByteArray::number(i) + "\";\"http://www.cso.example/" + QByteArray::number(i) + "\";\r\n";
    return text;
}

// Missing and empty files both read as empty, so tests that care about the difference also ask
// QFile::exists.
QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the test that called it. WriteOnly truncates, so a
// second call replaces the former content.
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
        // Decimal comma: 0.3 seconds without a byte is enough to give up, which keeps the stalled
        // cases short.
        EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Délai d'attente CSO"), QStringLiteral("0,3"));
        folder = dir.filePath(QStringLiteral("Tarifs_CSO"));
        QDir().mkpath(folder);
        // An open company, so that a price list download asks for the news after it.
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            // The file is created and closed in its own block, so that OuvreBase opens a finished
            // database no other handle holds.
            auto db = dao::CreateDatabase(path);
            db->Execute(QStringLiteral("CREATE TABLE DefSte (NomSte TEXT(50))"));
            db->Execute(QStringLiteral("CREATE TABLE ElementArt (Code TEXT(20))"));
            db->Close();
        }
        base = OuvreBase({path});
        setCompanyDatabase(base);
    }
    void TearDown() override
    {
        // Detached before it is closed, so that the current company does not point at a closed
        // database.
        setCompanyDatabase(nullptr);
        FermeBase(base);
        distributor::setInstallationHost(QString());
        setSharedSettingsPath(QString());
    }

    QTemporaryDir dir;
    QString folder;
    std::shared_ptr<dao::Database> base;
};

} // namespace

// Every way a reply can fail ends the exchange with its own code and leaves
// the file that was there untouched; only a whole reply replaces it.
TEST(ExchangeLimitsHttpGetLimitsTest, AStalledCutOrOversizedReplyNeverPassesForAWholeOne)
{
    const QByteArray body = newsOf(2000);
    // Each fault is paired with the one code it must give. ChunkedWhole is the counterpart: the
    // same chunked form, but ended by its last empty chunk, and so accepted.
    const struct {
        Fault fault;
        int code;
    } cases[] = {
        {Fault::Silent, platformsocket::kTimedOut},
        {Fault::StallsInBody, platformsocket::kTimedOut},
        {Fault::ClosesEarly, platformsocket::kIncomplete},
        {Fault::ChunkedCut, platformsocket::kIncomplete},
        {Fault::ChunkedCutLater, platformsocket::kIncomplete},
        {Fault::Trickles, platformsocket::kOverTime},
        {Fault::Floods, platformsocket::kTooLarge},
        {Fault::AnnouncesTooMuch, platformsocket::kTooLarge},
        {Fault::EndlessHeaders, platformsocket::kTooLarge},
        {Fault::Garbage, platformsocket::kBadReply},
        {Fault::ChunkedWhole, 200},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("InfoCSO.dat"));
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault));
        // Written again for each case, so that "ancien" found afterwards proves this exchange left
        // the file alone.
        writeFile(file, "ancien");
        FaultyServer server(c.fault, body);
        platformsocket::HttpGet get;
        get.Host = server.host();
        get.Path = QStringLiteral("/ftpcso/InfoCSO.dat");
        get.ConnectTimeOut = 300;
        // The idle limit has to be shorter than TimeOut: a silent server is then stopped at 300 ms
        // as kTimedOut, before the 700 ms that would give kOverTime.
        get.IdleTimeOut = 300;
        // Four times the body, 431,120 bytes, lets the whole reply through and stops the flood.
        // AnnouncesTooMuch sends a byte every 5 ms, about 140 in 700 ms, so it can only be refused
        // on its announced length.
        get.MaxBytes = 4 * body.size();
        // The whole-exchange limit is what stops a trickle.
        get.TimeOut = 700;
        EXPECT_EQ(platformsocket::GetToFile(get, file), c.code);
        EXPECT_EQ(fileContent(file), c.code == 200 ? body : QByteArray("ancien"));
        // The listing must hold the target alone: a partial or temporary file left beside it would
        // fail here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("InfoCSO.dat")});
    }
}

// Annuler works while nothing arrives: the caller is asked between bytes too.
// However the close falls after the first chunk, the body is known cut: only
// the last, empty chunk ends it.
TEST(ExchangeLimitsHttpGetLimitsTest, AChunkedBodyCutBetweenTwoChunksIsNeverTakenWhole)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("InfoCSO.dat"));
    // Whether the close is seen together with the chunk or after it varies from run to run, so one
    // pass would prove little.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        FaultyServer server(Fault::ChunkedCut, newsOf(2000));
        platformsocket::HttpGet get;
        get.Host = server.host();
        get.Path = QStringLiteral("/ftpcso/InfoCSO.dat");
        get.ConnectTimeOut = 5000;
        // Generous limits, so that a slow machine does not turn the expected kIncomplete into
        // kTimedOut.
        get.IdleTimeOut = 5000;
        ASSERT_EQ(platformsocket::GetToFile(get, file), platformsocket::kIncomplete);
        // No former file exists in this test, so a cut reply must not create one.
        EXPECT_FALSE(QFile::exists(file));
    }
}

// A file moved elsewhere on the server is fetched from there.
TEST(ExchangeLimitsHttpGetLimitsTest, ARedirectionIsFollowed)
{
    LoopbackServer target{QStringLiteral(DISTRIBUTOR_FIXTURES)};
    // For Redirects the body is not content but the address placed in the Location header.
    FaultyServer moved(Fault::Redirects, "http://" + target.host().toLatin1() + "/ftpcso/InfoCSO.dat");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("InfoCSO.dat"));
    platformsocket::HttpGet get;
    get.Host = moved.host();
    get.Path = QStringLiteral("/ailleurs");
    get.ConnectTimeOut = 5000;
    EXPECT_EQ(platformsocket::GetToFile(get, file), 200);
    // The path asked of the first server was /ailleurs, so this single request shows that the path
    // came from Location.
    EXPECT_EQ(target.requests, QStringList{QStringLiteral("GET /ftpcso/InfoCSO.dat HTTP/1.1")});
    EXPECT_EQ(fileContent(file), fileContent(QStringLiteral(DISTRIBUTOR_FIXTURES "/InfoCSO.dat")));
}

TEST(ExchangeLimitsHttpGetLimitsTest, ACancelIsHeardWhileTheServerIsSilent)
{
    FaultyServer server(Fault::Silent, QByteArray());
    QTemporaryDir dir;
    platformsocket::HttpGet get;
    get.Host = server.host();
    get.Path = QStringLiteral("/ftpcso/InfoCSO.dat");
    int asked = 0;
    // Called with 0 bytes since nothing has arrived. It returns true for calls 1 and 2 and false
    // for call 3, which cancels; the count of 3 below shows it is not asked again after that.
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
    // The former news has 3 lines and the cut reply about half of 2000, so any of the new bytes
    // reaching the file would show.
    writeFile(folder + QStringLiteral("/InfoCSO.dat"), newsOf(3));
    EXPECT_EQ(distributor::downloadCsoFile(QStringLiteral("InfoCSO.dat"), folder, 1 << 20), platformsocket::kIncomplete);
    EXPECT_EQ(fileContent(folder + QStringLiteral("/InfoCSO.dat")), newsOf(3));
}

// Each way a price list can fail is told for what it is, the former
// tariffs stay, and a server that did not answer is not asked for the news
// after it, which would keep the user waiting as long again.
TEST_F(ExchangeLimitsTest, AFailedTariffDownloadSaysWhatHappenedAndTheFormerTariffsStay)
{
    // delay is the longest silence and duration the longest exchange, both in seconds. The trickle
    // needs them the other way round, 30 and 0,5, because it is never silent for long. requests is
    // 1 when the server was too slow and the news is skipped, and 2 when it did reply, however
    // badly, and the news is asked for too.
    const struct {
        Fault fault;
        const char* delay;
        const char* duration;
        const char* told;
        int requests;
    } cases[] = {
        {Fault::Silent, "0,3", "30", "Le site internet CSO ne répond plus : rien n'a été reçu\npendant 0,3 secondes.", 1},
        {Fault::StallsInBody, "0,3", "30", "Le site internet CSO ne répond plus : rien n'a été reçu\npendant 0,3 secondes.", 1},
        {Fault::Trickles, "30", "0,5",
         "L'échange avec le site internet CSO n'était pas terminé\nau bout de 0,5 secondes, sa durée maximale.", 1},
        {Fault::ClosesEarly, "0,3", "30", "La réponse du site internet CSO est incomplète :\nla connexion a été coupée avant la fin.", 2},
        {Fault::ChunkedCut, "0,3", "30", "La réponse du site internet CSO est incomplète :\nla connexion a été coupée avant la fin.", 2},
        {Fault::Garbage, "0,3", "30", "Le site internet CSO a renvoyé une réponse illisible.", 2},
        {Fault::AnnouncesTooMuch, "0,3", "30", "La réponse du site internet CSO dépasse la taille admise.", 2},
        {Fault::EndlessHeaders, "0,3", "30", "La réponse du site internet CSO dépasse la taille admise.", 2},
    };
    // Written once, before the loop, so the same file has to outlive all the failures in turn.
    writeFile(folder + QStringLiteral("/TARIFCSO.TXT"), "REF;DESIGNATION;PRIX\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault));
        EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Délai d'attente CSO"), QString::fromLatin1(c.delay));
        EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Durée maximale d'un échange CSO"), QString::fromLatin1(c.duration));
        FaultyServer server(c.fault, QByteArray(4096, 'z'));
        distributor::setInstallationHost(server.host());
        MessageRecorder messages(1);
        const distributor::TariffDownload d = distributor::ImportTarifsInternet(QStringLiteral("!Tarif-References.exe"), folder);
        EXPECT_FALSE(d.unpacked);
        EXPECT_FALSE(d.integrate);
        // One message even where two requests are made: the news request meets the same fault, but
        // its failure is not told on top of the first.
        ASSERT_EQ(messages.texts.size(), 1);
        // Compared whole, so the figure quoted to the user has to be the setting just written,
        // with its decimal comma.
        EXPECT_EQ(messages.texts[0], QStringLiteral("Le téléchargement des tarifs n'a pas abouti.\n\n") + QString::fromUtf8(c.told));
        EXPECT_EQ(messages.titles[0], QStringLiteral("Echec de connexion"));
        EXPECT_EQ(server.requests, c.requests);
        EXPECT_EQ(fileContent(folder + QStringLiteral("/TARIFCSO.TXT")), "REF;DESIGNATION;PRIX\r\n");
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/!Tarif-References.exe")));
    }
}

// An order that did not go is never told cancelled: the user did not cancel it.
TEST_F(ExchangeLimitsTest, AnOrderThatFailsIsToldNotSentAndWhy)
{
    const QString notSent = QStringLiteral("La commande n°C1 n'a pas été transmise.\n\n");
    const struct {
        std::optional<Fault> fault; // none: nothing listens
        int code;
        QString told;
    } cases[] = {
        {Fault::StallsInBody, platformsocket::kTimedOut, notSent + QStringLiteral("Le site internet CSO ne répond plus")},
        {Fault::Trickles, platformsocket::kOverTime, notSent + QStringLiteral("L'échange avec le site internet CSO n'était pas terminé")},
        {Fault::Garbage, platformsocket::kBadReply, notSent + QStringLiteral("Le site internet CSO a renvoyé une réponse illisible.")},
        {Fault::ChunkedCut, platformsocket::kIncomplete, notSent + QStringLiteral("La réponse du site internet CSO est incomplète")},
        {std::nullopt, platformsocket::kFailed, notSent + QStringLiteral("Impossible d'établir une connexion avec le site internet CSO.")},
    };
    // The fixture leaves the idle limit at 0,3, below this one. A stall therefore ends as
    // kTimedOut at 0.3 seconds, and a trickle runs on to 0.6 and ends as kOverTime.
    EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Durée maximale d'un échange CSO"), QStringLiteral("0,6"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Declared outside the branch so that the server outlives the order sent below. It stays
        // null in the case where nothing listens.
        std::unique_ptr<FaultyServer> server;
        QString host;
        if (c.fault) {
            server = std::make_unique<FaultyServer>(*c.fault, QByteArray(2048, 'r'));
            host = server->host();
        } else {
            // Port 0 lets the system pick a free port. The listener is destroyed at the end of
            // this block, so the address kept in host is one where the connection is refused.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        }
        EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Serveur CSO"), host);
        MessageRecorder messages(1);
        const distributor::OrderResult r = distributor::TransmetCommandeCso(
            QStringLiteral("123456"), QStringLiteral("secret"), QStringLiteral("C1"), {{QStringLiteral("X1"), 1}}, 2,
            dir.filePath(QStringLiteral("ZUVCSO.html")));
        EXPECT_EQ(r.code, c.code);
        // An empty replyFile tells the caller there is no reply to show. The check on ZUVCSO.html
        // below makes sure nothing was left on disk either.
        EXPECT_TRUE(r.replyFile.isEmpty());
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].startsWith(c.told)) << messages.texts[0].toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ZUVCSO.html"))));
    }
}
