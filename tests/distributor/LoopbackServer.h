/*
 * Plays a small HTTP server inside the test process. A new connection is wired to answer(), which
 * gathers bytes until the blank line that ends the headers, notes the request line, and sends one
 * reply before closing. The status and body are read when the reply is built, so a test can set
 * them at any time before the request. The receive buffer belongs to the server, not to a socket,
 * so requests are expected one after the other.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// The distributor's server played on 127.0.0.1: it records each request
// line, serves the files of a folder under "/ftpcso/", and answers the
// status the test sets; it stops with the test.
class LoopbackServer : public QObject {
public:
    explicit LoopbackServer(QString fixtures = QString()) : fixtures_(std::move(fixtures))
    {
        // Port 0 lets the system pick a free port; host() reads back the one obtained.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }

    int status = 200;
    QByteArray body = "<html>OK</html>";
    QStringList requests;

private:
    void answer(QTcpSocket* s)
    {
        buffer_ += s->readAll();
        // Headers may arrive in several pieces; the bytes stay in the buffer until the next
        // readyRead.
        if (!buffer_.contains("\r\n\r\n"))
            return;
        const QByteArray line = buffer_.left(buffer_.indexOf("\r\n"));
        buffer_.clear();
        requests << QString::fromLatin1(line);
        const QByteArray path = line.split(' ').value(1);
        QByteArray content = body;
        int code = status;
        if (path.startsWith("/ftpcso/") && code == 200) {
            // The prefix is 8 characters long, so "/ftpcso/%21a.exe" names the file "!a.exe".
            QFile f(QDir(fixtures_).filePath(QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(8)))));
            if (f.open(QIODevice::ReadOnly))
                content = f.readAll();
            else
                code = 404;
        }
        s->write("HTTP/1.1 " + QByteArray::number(code) + " Status\r\nContent-Length: " + QByteArray::number(content.size())
                 + "\r\nConnection: close\r\n\r\n" + content);
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QString fixtures_;
    QByteArray buffer_;
};
