/*
 * Asks the installation's host for one file and saves the reply under the same name.
 */
#include "distributor/CsoDownload.h"

#include "distributor/CsoExchange.h"
#include "distributor/CsoOrder.h"
#include "platform/socket/HttpGet.h"

#include <QDir>
#include <QUrl>

namespace distributor {

int downloadCsoFile(const QString& name, const QString& folder, qint64 maxBytes,
                    const std::function<bool(qint64)>& progress)
{
    platformsocket::HttpGet get;
    get.Host = installationHost();
    if (get.Host.isEmpty())
        return platformsocket::kFailed;
    // Encoded for the request only: "a b.dat" is asked for as "a%20b.dat" but keeps its space on
    // disk.
    get.Path = QStringLiteral("/ftpcso/") + QString::fromLatin1(QUrl::toPercentEncoding(name));
    get.progress = progress;
    applyExchangeLimits(get, maxBytes);
    QDir().mkpath(folder);
    return platformsocket::GetToFile(get, QDir(folder).filePath(name));
}

} // namespace distributor
