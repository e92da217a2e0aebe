/*
 * Sends orders through distributor::TransmetCommandeCso to a loopback HTTP server and checks both
 * ends: the request line that arrived, and the code, reply file and message texts that came back.
 * The fixture makes its own server the installation host and puts a responder on the message seam,
 * which answers 1 and collects the wording in texts. Settings are written under a temporary
 * directory, so a host or path chosen by one test does not reach the next. Rounding and the order
 * text are checked apart, without the network.
 */
#include "LoopbackServer.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "distributor/CsoOrder.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

class CsoOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        distributor::setInstallationHost(server.host());
        // The responder captures this and appends to a member, so it has to come off the seam
        // before the fixture is destroyed; TearDown does that.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            return 1;
        });
    }
    void TearDown() override
    {
        modal::Seam<messages::MessageRequest>::popResponder();
        distributor::setInstallationHost(QString());
        setSharedSettingsPath(QString());
    }
    // The spaces around C1 and the lower-case password are deliberate: the expectations want C1
    // trimmed and the password arriving as SECRET.
    distributor::OrderResult send(const QList<distributor::OrderLine>& lines)
    {
        return distributor::TransmetCommandeCso(QStringLiteral("123456"), QStringLiteral("secret"), QStringLiteral(" C1 "),
                                                lines, 2, dir.filePath(QStringLiteral("ZUVCSO.html")));
    }
    // The query of the last request, decoded.
    // Empty when no request came: the expectations then fail instead of the run.
    QUrlQuery lastQuery() const
    {
        if (server.requests.isEmpty()) {
            ADD_FAILURE() << "no request reached the server";
            return {};
        }
        // A request line reads "GET target HTTP/1.1", so the part between the first two spaces is
        // the target. A space left unencoded in the query would cut it short here and fail the
        // comparison.
        const QString target = server.requests.last().section(QLatin1Char(' '), 1, 1);
        return QUrlQuery(target.section(QLatin1Char('?'), 1));
    }

    QTemporaryDir dir;
    LoopbackServer server;
    QStringList texts;
};

} // namespace

TEST(CsoOrderTextTest, QuantitiesAreRoundedBeforeGoingUp)
{
    // Rounding to the decimals comes first, then any remainder goes up. 0.1 * 3 * 10 is a hair
    // above 3 in binary, so going up directly would order 4. 0.001 is 0 at two decimals and orders
    // nothing, while 2.001 at three decimals keeps its remainder and orders 3.
    const struct {
        double quantity;
        int decimals;
        int ordered;
    } cases[] = {{2.3, 2, 3}, {5, 2, 5}, {0.1 * 3 * 10, 2, 3}, {0.001, 2, 0}, {2.001, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(distributor::orderQuantity(c.quantity, c.decimals), c.ordered) << c.quantity;
    EXPECT_EQ(distributor::orderData(QStringLiteral("123456"), QStringLiteral("C1 "),
                                     {{QStringLiteral("X1"), 2.3}, {QStringLiteral("X2"), 5}}, 2),
              QStringLiteral("123456;C1;0;X1;3;123456;C1;0;X2;5"));
}

TEST_F(CsoOrderTest, TheOrderReachesTheServerWithItsSizeAndText)
{
    const distributor::OrderResult r = send({{QStringLiteral("X1"), 2.3}, {QStringLiteral("X2"), 5}});
    EXPECT_EQ(r.code, 200);
    EXPECT_TRUE(texts.isEmpty());
    ASSERT_EQ(server.requests.size(), 1);
    // size is the length of the order text before encoding: each line, such as 123456;C1;0;X1;3,
    // has 16 characters, and 16 + 1 separator + 16 = 33.
    EXPECT_TRUE(server.requests[0].startsWith(QStringLiteral("GET /servlet/CSO?Order=ZuvKyb&idUser=123456&password=SECRET"
                                                             "&toAgence=0&size=33&file=")));
    const QUrlQuery q = lastQuery();
    EXPECT_EQ(q.queryItemValue(QStringLiteral("size")), QStringLiteral("33"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("file"), QUrl::FullyDecoded),
              QStringLiteral("123456;C1;0;X1;3;123456;C1;0;X2;5"));
    EXPECT_TRUE(QFile::exists(r.replyFile));
}

TEST_F(CsoOrderTest, ArticleCodesWithReservedCharactersArriveIntact)
{
    // Unencoded, & would end the file parameter, # would start a fragment that is not sent, + may
    // be read as a space and % would begin an escape.
    for (const QString& code : {QStringLiteral("A&B"), QStringLiteral("A#B"), QStringLiteral("A+B C%")}) {
        send({{code, 1}});
        const QUrlQuery q = lastQuery();
        EXPECT_EQ(q.queryItemValue(QStringLiteral("file"), QUrl::FullyDecoded),
                  QStringLiteral("123456;C1;0;") + code + QStringLiteral(";1"))
            << code.toStdString();
        EXPECT_EQ(q.queryItemValue(QStringLiteral("toAgence")), QStringLiteral("0"));
    }
}

TEST_F(CsoOrderTest, ReplyCodesGiveTheirMessages)
{
    const struct {
        int status;
        const char* start;
    } cases[] = {
        {502, "Impossible d'établir une connexion avec le site internet CSO.\nVérifier que votre accès"},
        {503, "Une erreur est survenue pendant le transfert de la commande."},
        {404, "La commande n°C1 n'a pas été transmise.\nLe site CSO permettant l'envoi de la commande\nest introuvable."},
        {901, "La commande n°C1 n'a pas été transmise.\nUn des paramêtres est manquant ou incorrect."},
        {907, "La commande n°C1 n'a pas été transmise.\nUne erreur s'est produite."},
        // Any other status is told with its number, never taken in silence.
        {500, "La commande n°C1 n'a pas été transmise.\n\nLe site internet CSO a répondu par l'erreur HTTP 500."},
        {403, "La commande n°C1 n'a pas été transmise.\n\nLe site internet CSO a répondu par l'erreur HTTP 403."},
    };
    for (const auto& c : cases) {
        server.status = c.status;
        // The responder keeps appending, so without this the count of one message would fail from
        // the second status on.
        texts.clear();
        EXPECT_EQ(send({{QStringLiteral("X1"), 1}}).code, c.status);
        ASSERT_EQ(texts.size(), 1) << c.status;
        EXPECT_TRUE(texts[0].startsWith(QString::fromUtf8(c.start))) << texts[0].toStdString();
        // The directory is new for this test, so a file found here could only come from one of
        // these refused orders.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ZUVCSO.html"))));
    }
}

TEST_F(CsoOrderTest, SettingsChooseTheHostAndPathAndWithoutHostNothingIsSent)
{
    EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Dossier commande CSO"), QStringLiteral("/cmd/recoit"));
    send({{QStringLiteral("X1"), 1}});
    EXPECT_TRUE(server.requests.last().startsWith(QStringLiteral("GET /cmd/recoit?Order=ZuvKyb&")));

    LoopbackServer other;
    // The setting must win over the installation host, which still names the first server. That
    // server's count therefore stays at 1.
    EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Serveur CSO"), other.host());
    send({{QStringLiteral("X1"), 1}});
    EXPECT_EQ(other.requests.size(), 1);
    EXPECT_EQ(server.requests.size(), 1);

    // Both sources of a host have to be emptied; with only the setting cleared, the installation
    // host would still be there to send to.
    EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("Serveur CSO"), QString());
    distributor::setInstallationHost(QString());
    texts.clear();
    EXPECT_EQ(send({{QStringLiteral("X1"), 1}}).code, 0);
    EXPECT_EQ(server.requests.size(), 1);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Aucun serveur CSO n'est renseigné")));
}
