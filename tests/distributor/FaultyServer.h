#pragma once

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A server on 127.0.0.1 that answers every request in one faulty way, as a
// distributor's server behind a bad line would.
class FaultyServer : public QObject {
public:
    enum class Fault {
        Silent,            // takes the request, never answers
        StallsInBody,      // headers and half the body, then nothing
        ClosesEarly,       // headers announce the body, half of it comes, then the connection closes
        ChunkedCut,        // a chunked body cut between two chunks, its last chunk never sent
        ChunkedCutLater,   // the same, the connection closed a moment after the first chunk
        ChunkedWhole,      // a chunked body, properly ended
        Trickles,          // no length, then one byte every few milliseconds, for ever
        Floods,            // no length, blocks until the client stops reading
        AnnouncesTooMuch,  // a length of a terabyte, then one byte every few milliseconds
        EndlessHeaders,    // a status line, then header lines for ever
        Garbage,           // bytes that are no HTTP reply, then the close
        Redirects,         // not a fault: 302 to the address the body holds
    };

    FaultyServer(Fault fault, QByteArray body) : fault_(fault), body_(std::move(body))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        // A client that sets no limit then fails its test instead of hanging it.
        QTimer::singleShot(10000, this, [this] {
            server_.close();
            for (QTcpSocket* s : server_.findChildren<QTcpSocket*>())
                s->abort();
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    // The requests that came whole.
    int requests = 0;

private:
    void answer(QTcpSocket* s)
    {
        if (!s->readAll().contains("\r\n\r\n") || s->property("answered").toBool())
            return;
        s->setProperty("answered", true);
        ++requests;
        const QByteArray half = body_.left(body_.size() / 2);
        const QByteArray length = "Content-Length: " + QByteArray::number(body_.size()) + "\r\n";
        switch (fault_) {
        case Fault::Silent: return;
        case Fault::StallsInBody: s->write("HTTP/1.1 200 OK\r\n" + length + "\r\n" + half); return;
        case Fault::ClosesEarly:
            s->write("HTTP/1.1 200 OK\r\n" + length + "Connection: close\r\n\r\n" + half);
            s->disconnectFromHost();
            return;
        case Fault::ChunkedCutLater:
            s->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            s->write(QByteArray::number(half.size(), 16) + "\r\n" + half + "\r\n");
            QTimer::singleShot(100, s, [s] { s->disconnectFromHost(); });
            return;
        case Fault::ChunkedCut:
        case Fault::ChunkedWhole:
            s->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            s->write(QByteArray::number(half.size(), 16) + "\r\n" + half + "\r\n");
            if (fault_ == Fault::ChunkedWhole) {
                const QByteArray rest = body_.mid(half.size());
                s->write(QByteArray::number(rest.size(), 16) + "\r\n" + rest + "\r\n0\r\n\r\n");
            }
            s->disconnectFromHost();
            return;
        case Fault::Trickles:
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            every(s, 5, [s] { s->write("x"); });
            return;
        case Fault::AnnouncesTooMuch:
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n");
            every(s, 5, [s] { s->write("x"); });
            return;
        case Fault::EndlessHeaders:
            s->write("HTTP/1.1 200 OK\r\n");
            every(s, 1, [s] {
                if (s->bytesToWrite() < (1 << 16))
                    s->write("X-Bourrage: " + QByteArray(1000, 'x') + "\r\n");
            });
            return;
        case Fault::Redirects:
            s->write("HTTP/1.1 302 Found\r\nLocation: " + body_ + "\r\nContent-Length: 0\r\n\r\n");
            return;
        case Fault::Garbage:
            s->write("<html><body>Service indisponible</body></html>\r\n\r\n" + body_);
            s->disconnectFromHost();
            return;
        case Fault::Floods:
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            every(s, 1, [s] {
                if (s->bytesToWrite() < (1 << 20))
                    s->write(QByteArray(64 * 1024, 'x'));
            });
            return;
        }
    }

    void every(QTcpSocket* s, int ms, std::function<void()> step)
    {
        auto* timer = new QTimer(s);
        connect(timer, &QTimer::timeout, s, std::move(step));
        timer->start(ms);
    }

    QTcpServer server_;
    Fault fault_;
    QByteArray body_;
};
