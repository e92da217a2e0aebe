/*
 * Turns the exchange settings into the limits of a request, and a reply code into words for the
 * user. The settings are asked for at each call, so a time-out message quotes the limit as it
 * stands when the message is built.
 */
#include "distributor/CsoExchange.h"

#include "core/settings/Parametres.h"
#include "platform/socket/HttpGet.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace distributor {

namespace {

// A key of section INTERNET in seconds, French or point decimals, as milliseconds.
int secondsSetting(const QString& key, double byDefault, double atMost)
{
    QString text = LitParametre(QStringLiteral("INTERNET"), key).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0)
        seconds = byDefault;
    // Capped before the conversion so that the result fits an int: the highest cap, 86400 seconds,
    // gives 86400000.
    return int(std::lround(std::min(seconds, atMost) * 1000));
}

// French decimals for the messages: 2500 reads "2,5" and 30000 reads "30".
QString seconds(int ms) { return QLocale(QLocale::French).toString(ms / 1000.0); }

} // namespace

int exchangeTimeOutMs() { return secondsSetting(QStringLiteral("Délai d'attente CSO"), 30, 3600); }

// Ten minutes, as the order link always allowed: time for a full price list
// on a slow line, never a download that runs on for ever.
int exchangeDurationMs() { return secondsSetting(QStringLiteral("Durée maximale d'un échange CSO"), 600, 86400); }

void applyExchangeLimits(platformsocket::HttpGet& get, qint64 maxBytes)
{
    get.ConnectTimeOut = exchangeTimeOutMs();
    // One setting covers both the connection and the silence between bytes. A slow but steady
    // reply is ended by TimeOut instead.
    get.IdleTimeOut = get.ConnectTimeOut;
    get.TimeOut = exchangeDurationMs();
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
            .arg(seconds(exchangeTimeOutMs()));
    case platformsocket::kOverTime:
        return QStringLiteral("L'échange avec le site internet CSO n'était pas terminé@au bout de %1 secondes, sa durée maximale.")
            .arg(seconds(exchangeDurationMs()));
    case platformsocket::kIncomplete:
        return QStringLiteral("La réponse du site internet CSO est incomplète :@la connexion a été coupée avant la fin.");
    case platformsocket::kTooLarge:
        return QStringLiteral("La réponse du site internet CSO dépasse la taille admise.");
    case platformsocket::kBadReply:
        return QStringLiteral("Le site internet CSO a renvoyé une réponse illisible.");
    case platformsocket::kNotWritten:
        return QStringLiteral("La réponse du site internet CSO n'a pas pu être enregistrée sur ce poste.");
    default:
        // Also takes any code with no case above, so a new code of the socket layer needs its own
        // case or it would be shown as an HTTP error.
        return QStringLiteral("Le site internet CSO a répondu par l'erreur HTTP %1.").arg(code);
    }
}

QString noConnectionText()
{
    return QStringLiteral("Impossible d'établir une connexion avec le site internet CSO."
                          "@Vérifier que votre accès internet fonctionne normalement et"
                          "@que le site internet CSO est accessible depuis votre poste.");
}

} // namespace distributor
