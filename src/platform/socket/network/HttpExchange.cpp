#include "platform/socket/NetworkPlugin.h"
#include "platform/socket/network/ReplyReader.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSaveFile>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <type_traits>

namespace platformsocket {

namespace {

// How often the limits and the caller's progress are checked while no byte comes.
constexpr int kPollMs = 50;
constexpr int kMaxRedirections = 5;

bool isRedirection(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request per connection: the reply then ends with it at the latest.
QByteArray requestFor(const QUrl& url)
{
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    const QByteArray host =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
            .mid(2);
    // Identity: the body's framing is then the one checked.
    return "GET " + target + " HTTP/1.1\r\nHost: " + host
        + "\r\nAccept-Encoding: identity\r\nConnection: close\r\nUser-Agent: Velmarot\r\n\r\n";
}

// One exchange, its redirections followed: what came of it and why it
// stopped early. The body goes to `out` only for the final 200.
class Exchange {
public:
    Exchange(const HttpGet& request, QSaveFile& out) : request_(request), out_(out) { started_.start(); }

    int run(QUrl url)
    {
        for (int redirections = 0;; ++redirections) {
            const int result = fetch(url);
            if (!isRedirection(result) || redirections == kMaxRedirections)
                return result;
            const QUrl next = url.resolved(QUrl::fromEncoded(location_));
            // Never from https down to http.
            if (location_.isEmpty() || !next.isValid() || next.host().isEmpty()
                || (url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")))
                return result;
            url = next;
        }
    }

private:
    int fetch(const QUrl& url)
    {
        const bool tls = url.scheme() == QLatin1String("https");
        if (!tls && url.scheme() != QLatin1String("http"))
            return kFailed;
        if (tls && !QSslSocket::supportsSsl())
            return kFailed;
        std::unique_ptr<QTcpSocket> socket = tls ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
        ReplyReader reader(request_.MaxBytes);
        socket_ = socket.get();
        reader_ = &reader;
        stop_ = 0;
        attempt_.start();
        lastByte_.start();
        QEventLoop loop;
        loop_ = &loop;
        const QByteArray request = requestFor(url);
        auto send = [this, request] { socket_->write(request); };
        if (tls)
            QObject::connect(static_cast<QSslSocket*>(socket_), &QSslSocket::encrypted, &loop, send);
        else
            QObject::connect(socket_, &QTcpSocket::connected, &loop, send);
        QObject::connect(socket_, &QTcpSocket::readyRead, &loop, [this] { take(); });
        QObject::connect(socket_, &QTcpSocket::disconnected, &loop, [this] { ended(); });
        QObject::connect(socket_, &QTcpSocket::errorOccurred, &loop, [this](QAbstractSocket::SocketError error) {
            // The peer's close ends the reply through `disconnected`.
            if (error != QAbstractSocket::RemoteHostClosedError || socket_->state() == QAbstractSocket::UnconnectedState)
                ended();
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this] { check(); });
        poll.start(kPollMs);
        const quint16 port = quint16(url.port(tls ? 443 : 80));
        if (tls)
            static_cast<QSslSocket*>(socket_)->connectToHostEncrypted(url.host(), port);
        else
            socket_->connectToHost(url.host(), port);
        if (stop_ == 0)
            loop.exec();
        poll.stop();
        socket_->disconnect();
        socket_->abort();
        location_ = reader.header("Location");
        socket_ = nullptr;
        reader_ = nullptr;
        loop_ = nullptr;
        return stop_;
    }

    void take()
    {
        if (stop_ != 0)
            return;
        const QByteArray bytes = socket_->readAll();
        if (bytes.isEmpty())
            return;
        lastByte_.restart();
        body_.clear();
        if (const int failure = reader_->take(bytes, body_); failure != 0)
            return finish(failure);
        if (!reader_->headed())
            return;
        // Only the body of a success is kept: any other status is known from its headers.
        if (reader_->status() != 200)
            return finish(reader_->status());
        received_ += body_.size();
        if (!body_.isEmpty() && out_.write(body_) != body_.size())
            return finish(kNotWritten);
        if (request_.progress && !request_.progress(received_))
            return finish(kCancelled);
        if (reader_->whole())
            finish(200);
    }

    // The connection ended, by the peer or by an error: the reply is whole
    // only when its own framing says so.
    void ended()
    {
        if (stop_ != 0)
            return;
        take();
        if (stop_ != 0)
            return;
        const int failure = reader_->closed();
        if (failure != 0)
            return finish(failure);
        if (reader_->status() != 200)
            return finish(reader_->status());
        finish(200);
    }

    void check()
    {
        if (stop_ != 0)
            return;
        // A server that went silent is told as such, even once the whole time is up too.
        if (!reader_->headed() && request_.ConnectTimeOut > 0 && attempt_.elapsed() >= request_.ConnectTimeOut)
            return finish(kTimedOut);
        if (reader_->headed() && request_.IdleTimeOut > 0 && lastByte_.elapsed() >= request_.IdleTimeOut)
            return finish(kTimedOut);
        if (request_.TimeOut > 0 && started_.elapsed() >= request_.TimeOut)
            return finish(kOverTime);
        if (request_.progress && !request_.progress(received_))
            finish(kCancelled);
    }

    void finish(int result)
    {
        if (stop_ == 0)
            stop_ = result;
        loop_->quit();
    }

    const HttpGet& request_;
    QSaveFile& out_;
    QElapsedTimer started_;
    QElapsedTimer attempt_;
    QElapsedTimer lastByte_;
    QTcpSocket* socket_ = nullptr;
    ReplyReader* reader_ = nullptr;
    QEventLoop* loop_ = nullptr;
    QByteArray body_;
    QByteArray location_;
    qint64 received_ = 0;
    int stop_ = 0;
};

} // namespace

} // namespace platformsocket

extern "C" Q_DECL_EXPORT int velmarot_get_to_file(const platformsocket::HttpGet& request, const QString& url,
                                                  const QString& file)
{
    using namespace platformsocket;
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return kFailed;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return kNotWritten;
    const int result = Exchange(request, out).run(address);
    if (result != 200) {
        out.cancelWriting();
        return result;
    }
    return out.commit() ? result : kNotWritten;
}

// The program calls it through this type: a change on either side fails here.
static_assert(std::is_same_v<decltype(velmarot_get_to_file), platformsocket::GetToFileEntry>);
