/*
 * Tests the line protocol of FaxServerClient against a small local server. A call goes out as one
 * line, its name and arguments separated by tabs, and the reply line decides between true and
 * false. Covered are replies in pieces, refused calls, the naming of the socket, and a server that
 * is absent or hangs up.
 */
#include "platform/fax/FaxServerLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A server of this same process: the client must turn the event loop while
// it waits, or this one never answers. `reply` answers each call line.
class LineServer {
public:
    explicit LineServer(std::function<void(QLocalSocket*, const QByteArray&)> reply) : reply_(std::move(reply))
    {
        // A fresh name per server, so that parallel runs, or a socket file left behind by a crash,
        // do not collide.
        name_ = QStringLiteral("faxlink-") + QUuid::createUuid().toString(QUuid::Id128);
        // EXPECT, because the fatal ASSERT of googletest cannot be used in a constructor.
        EXPECT_TRUE(server_.listen(name_)) << server_.errorString().toStdString();
        QObject::connect(&server_, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] {
                    // One readyRead may bring several lines or half of one; a half line stays in
                    // the socket until its end arrives.
                    while (socket->canReadLine()) {
                        const QByteArray line = socket->readLine();
                        // Recorded before the reply is sent, so the line is in the list by the
                        // time the client's call returns.
                        calls << line;
                        reply_(socket, line);
                    }
                });
            }
        });
    }

    const QString& name() const { return name_; }
    QList<QByteArray> calls;

private:
    QLocalServer server_;
    QString name_;
    std::function<void(QLocalSocket*, const QByteArray&)> reply_;
};

} // namespace

TEST(FaxServerLinkTest, ACallIsOneLineAndItsAnswerMayComeInPieces)
{
    LineServer server([](QLocalSocket* socket, const QByteArray& line) {
        if (line.startsWith("Inconnue")) {
            socket->write("ERR\n");
            return;
        }
        socket->write("O");
        // Pushes the O out on its own: the client may see it first and must wait for the line end
        // before judging the answer.
        socket->flush();
        socket->write("K\n");
    });
    platformfax::FaxServerClient client;
    ASSERT_TRUE(client.connectTo(server.name()));
    EXPECT_TRUE(client.connected());
    // A tab separates arguments and a line feed ends the call, so inside an argument both are sent
    // as blanks.
    EXPECT_TRUE(client.call(QStringLiteral("InitDonneeFax"), {QStringLiteral("a\tb"), QStringLiteral("c\nd")}));
    EXPECT_FALSE(client.call(QStringLiteral("Inconnue")));
    // An "ERR" leaves the line open for the next call.
    EXPECT_TRUE(client.connected());
    EXPECT_TRUE(client.call(QStringLiteral("LanceTimer")));
    EXPECT_EQ(server.calls,
              (QList<QByteArray>{"InitDonneeFax\ta b\tc d\n", "Inconnue\n", "LanceTimer\n"}));
}

TEST(FaxServerLinkTest, AnAbsoluteNameIsTheSocketFileItself)
{
    LineServer server([](QLocalSocket* socket, const QByteArray&) { socket->write("OK\n"); });
    platformfax::FaxServerClient client;
    // On Unix, Qt puts a server with a plain name under the temporary directory, so this path
    // leads to the same socket.
    ASSERT_TRUE(client.connectTo(QDir::tempPath() + QLatin1Char('/') + server.name()));
    EXPECT_TRUE(client.call(QStringLiteral("ActiveFax")));
}

TEST(FaxServerLinkTest, NoServerOrAClosedLineAnswersFalseAtOnce)
{
    platformfax::FaxServerClient client;
    EXPECT_FALSE(client.connectTo(QStringLiteral("faxlink-nobody-") + QUuid::createUuid().toString(QUuid::Id128)));
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(client.call(QStringLiteral("ActiveFax")));

    LineServer server([](QLocalSocket* socket, const QByteArray&) { socket->disconnectFromServer(); });
    // The client object is reused here, so its earlier failed attempt must not stop it from
    // connecting.
    ASSERT_TRUE(client.connectTo(server.name()));
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(client.call(QStringLiteral("Quit")));
    EXPECT_FALSE(client.connected());
    // Well inside the five seconds an answer is awaited.
    EXPECT_LT(took.elapsed(), 4000);
}
