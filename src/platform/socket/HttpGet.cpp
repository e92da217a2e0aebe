/*
 * Builds the request's URL from host, port and path, then hands the request, URL and target file
 * to the entry found in the plugin. An empty host ends with kFailed before the plugin is asked for
 * anything.
 */
#include "platform/socket/HttpGet.h"

#include "platform/loader/LazyLibrary.h"
#include "platform/socket/NetworkPlugin.h"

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
    // The path is joined as text, outside QUrl, so its existing encoding stays as given.
    return url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::StripTrailingSlash) + path;
}

int GetToFileThrough(platformloader::LazyLibrary& plugin, const HttpGet& request, const QString& file)
{
    const QString address = urlOf(request);
    if (address.isEmpty())
        return kFailed;
    auto* get = plugin.function<GetToFileEntry>(kGetToFileEntry);
    return get ? get(request, address, file) : kFailed;
}

int GetToFile(const HttpGet& request, const QString& file)
{
    static auto network = platformloader::LazyLibrary::plugin("network");
    return GetToFileThrough(network, request, file);
}

} // namespace platformsocket
