#include "platform/socket/NetworkPlugin.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <type_traits>

namespace platformsocket {

namespace {

// How often the limits and the caller's progress are checked while no byte comes.
constexpr int kPollMs = 50;

// One exchange: the reply, what came of it, and why it stopped early.
class Exchange {
public:
    Exchange(const HttpGet& request, QNetworkReply* reply, QSaveFile& out)
        : request_(request), reply_(reply), out_(out)
    {
        started_.start();
        lastByte_.start();
    }

    int run()
    {
        QEventLoop loop;
        QObject::connect(reply_, &QNetworkReply::metaDataChanged, &loop, [this] { headers_ = true; });
        QObject::connect(reply_, &QNetworkReply::readyRead, &loop, [this] { take(); });
        QObject::connect(reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this] { check(); });
        poll.start(kPollMs);
        if (!reply_->isFinished())
            loop.exec();
        poll.stop();
        if (stop_ == 0 && reply_->bytesAvailable() > 0)
            take();
        return result();
    }

private:
    void take()
    {
        headers_ = true;
        const QByteArray chunk = reply_->readAll();
        if (chunk.isEmpty())
            return;
        received_ += chunk.size();
        lastByte_.restart();
        if (request_.MaxBytes > 0 && received_ > request_.MaxBytes)
            return abort(kTooLarge);
        if (out_.write(chunk) != chunk.size())
            return abort(kFailed);
        if (request_.progress && !request_.progress(received_))
            abort(kCancelled);
    }

    void check()
    {
        if (stop_ != 0 || reply_->isFinished())
            return;
        if (request_.TimeOut > 0 && started_.elapsed() >= request_.TimeOut)
            return abort(kTimedOut);
        if (!headers_ && request_.ConnectTimeOut > 0 && started_.elapsed() >= request_.ConnectTimeOut)
            return abort(kTimedOut);
        if (headers_ && request_.IdleTimeOut > 0 && lastByte_.elapsed() >= request_.IdleTimeOut)
            return abort(kTimedOut);
        if (request_.progress && !request_.progress(received_))
            abort(kCancelled);
    }

    void abort(int why)
    {
        if (stop_ == 0)
            stop_ = why;
        reply_->abort();
    }

    int result() const
    {
        if (stop_ != 0)
            return stop_;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status <= 0)
            return kFailed;
        // A status came, then the connection broke: Qt reports it as an error
        // of the reply while the status stays 200.
        const QNetworkReply::NetworkError error = reply_->error();
        if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
            return kIncomplete;
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() != received_ && status == 200)
            return kIncomplete;
        return status;
    }

    const HttpGet& request_;
    QNetworkReply* reply_;
    QSaveFile& out_;
    QElapsedTimer started_;
    QElapsedTimer lastByte_;
    qint64 received_ = 0;
    bool headers_ = false;
    int stop_ = 0;
};

} // namespace

} // namespace platformsocket

extern "C" Q_DECL_EXPORT int velmarot_get_to_file(const platformsocket::HttpGet& request, const QString& url,
                                                  const QString& file)
{
    using namespace platformsocket;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return kFailed;
    QNetworkAccessManager manager;
    QNetworkRequest r{QUrl(url, QUrl::StrictMode)};
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The body's length is then the one announced, which is checked.
    r.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = manager.get(r);
    const int result = Exchange(request, reply, out).run();
    reply->deleteLater();
    if (result != 200) {
        out.cancelWriting();
        return result;
    }
    return out.commit() ? result : kFailed;
}

// The program calls it through this type: a change on either side fails here.
static_assert(std::is_same_v<decltype(velmarot_get_to_file), platformsocket::GetToFileEntry>);
