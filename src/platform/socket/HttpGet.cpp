#include "platform/socket/HttpGet.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace platformsocket {

QString urlOf(const HttpGet& request)
{
    QString host = request.Host.trimmed();
    if (host.isEmpty())
        return QString();
    if (!host.contains(QLatin1String("://")))
        host.prepend(QStringLiteral("http://"));
    QUrl url(host);
    if (url.port() < 0 && request.Port > 0 && request.Port != (url.scheme() == QLatin1String("https") ? 443 : 80)
        && url.scheme() == QLatin1String("http"))
        url.setPort(request.Port);
    QString path = request.Path;
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::StripTrailingSlash) + path;
}

int GetToFile(const HttpGet& request, const QString& file)
{
    const QString address = urlOf(request);
    if (address.isEmpty())
        return kFailed;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return kFailed;
    QNetworkAccessManager manager;
    QNetworkRequest r{QUrl(address, QUrl::StrictMode)};
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(r);
    bool cancelled = false;
    bool writeFailed = false;
    qint64 received = 0;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (out.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        if (request.progress && !request.progress(received)) {
            cancelled = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    if (request.TimeOut > 0)
        limit.start(request.TimeOut);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray rest = reply->readAll();
    out.write(rest);
    out.close();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    int result = status > 0 ? status : kFailed;
    if (cancelled)
        result = kCancelled;
    else if (writeFailed)
        result = kFailed;
    if (result != 200)
        QFile::remove(file);
    return result;
}

} // namespace platformsocket
