#include "distributor/CsoExchange.h"

#include "core/settings/Parametres.h"
#include "platform/socket/HttpGet.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace distributor {

namespace {
constexpr double kDefaultSeconds = 30;
}

int exchangeTimeOutMs()
{
    QString text = LitParametre(QStringLiteral("INTERNET"), QStringLiteral("Délai d'attente CSO")).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0)
        seconds = kDefaultSeconds;
    return int(std::lround(std::min(seconds, 3600.0) * 1000));
}

void applyExchangeLimits(platformsocket::HttpGet& get, qint64 maxBytes)
{
    get.ConnectTimeOut = exchangeTimeOutMs();
    get.IdleTimeOut = get.ConnectTimeOut;
    get.MaxBytes = maxBytes;
}

QString exchangeFailure(int code)
{
    switch (code) {
    case 200:
    case platformsocket::kFailed:
    case platformsocket::kCancelled:
        return QString();
    case platformsocket::kTimedOut:
        return QStringLiteral("Le site internet CSO ne répond plus : rien n'a été reçu@pendant %1 secondes.")
            .arg(QLocale(QLocale::French).toString(exchangeTimeOutMs() / 1000.0));
    case platformsocket::kIncomplete:
        return QStringLiteral("La réponse du site internet CSO est incomplète :@la connexion a été coupée avant la fin.");
    case platformsocket::kTooLarge:
        return QStringLiteral("La réponse du site internet CSO dépasse la taille admise.");
    default:
        return QStringLiteral("Le site internet CSO a répondu par l'erreur HTTP %1.").arg(code);
    }
}

} // namespace distributor
