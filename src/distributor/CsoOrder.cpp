/*
 * Sends an order as one GET request whose query carries all its lines, then tells the user how it
 * went. TransmetCommandeCso finds the host, builds the text and the query, sets the limits, saves
 * the reply and words the code. The host given to setInstallationHost is shared with the file
 * downloads, so it must be set before either. The "Serveur CSO" setting takes its place for orders
 * only.
 */
#include "distributor/CsoOrder.h"

#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "distributor/CsoExchange.h"
#include "platform/socket/HttpGet.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace distributor {

namespace {

const QString kTitle = QStringLiteral("Envoi de commande");
constexpr int kOrderTimeOut = 600000;

QString& installation()
{
    // Built on first use, so it can be set or read at any point of start-up. Returned by reference
    // for setInstallationHost to assign.
    static QString host;
    return host;
}

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

} // namespace

int orderQuantity(double quantity, int decimals)
{
    // Rounded first: 0.1 * 3 * 10 is 3.0000000000000004 and must stay 3.
    const double q = Arrondit(quantity, decimals);
    // The first rounding can also lower the quantity: 2.3 at 0 decimals becomes 2, but at 1
    // decimal it stays 2.3 and goes up to 3.
    return int(std::ceil(q));
}

QString orderData(const QString& account, const QString& orderCode, const QList<OrderLine>& lines, int decimals)
{
    QString data;
    // Each line repeats the account and the order code. With account A, order 7, and articles X
    // for 2 and Y for 1.5 at 1 decimal, the text is A;7;0;X;2;A;7;0;Y;2.
    for (const OrderLine& l : lines)
        data += account + QLatin1Char(';') + orderCode.trimmed() + QStringLiteral(";0;") + l.article + QLatin1Char(';')
            + QString::number(orderQuantity(l.quantity, decimals)) + QLatin1Char(';');
    // Drops the last semicolon; with no lines there is nothing to drop and the text stays empty.
    data.chop(1);
    return data;
}

QString orderPath()
{
    const QString path = LitParametre(QStringLiteral("INTERNET"), QStringLiteral("Dossier commande CSO")).trimmed();
    // The setting is used as typed: no leading slash is added, and the "?" of the query follows it
    // directly.
    return path.isEmpty() ? QStringLiteral("/servlet/CSO") : path;
}

QString orderHost()
{
    const QString host = LitParametre(QStringLiteral("INTERNET"), QStringLiteral("Serveur CSO")).trimmed();
    return host.isEmpty() ? installationHost() : host;
}

void setInstallationHost(const QString& host) { installation() = host.trimmed(); }

QString installationHost() { return installation(); }

QString orderQuery(const QString& account, const QString& password, const QString& data)
{
    // The size counts the characters before encoding: "A;B" counts 3 although it travels as
    // "A%3BB".
    return QStringLiteral("?Order=ZuvKyb") + QStringLiteral("&idUser=") + encoded(account) + QStringLiteral("&password=")
        + encoded(password) + QStringLiteral("&toAgence=0") + QStringLiteral("&size=") + QString::number(data.size())
        + QStringLiteral("&file=") + encoded(data);
}

QString orderReplyMessage(int code, const QString& orderCode)
{
    const QString notSent = QStringLiteral("i#La commande n°") + orderCode + QStringLiteral(" n'a pas été transmise.");
    switch (code) {
    case platformsocket::kCancelled:
        return QStringLiteral("i#L'envoi de la commande n°") + orderCode + QStringLiteral(" a été annulé.");
    // Nobody cancelled it: the server could not be reached.
    case platformsocket::kFailed:
        // Worded here because exchangeFailure returns an empty text for this code.
        return QStringLiteral("!#La commande n°") + orderCode + QStringLiteral(" n'a pas été transmise.@@") + noConnectionText();
    case 901: return notSent + QStringLiteral("@Un des paramêtres est manquant ou incorrect.");
    case 907: return notSent + QStringLiteral("@Une erreur s'est produite.");
    case 404: return notSent + QStringLiteral("@Le site CSO permettant l'envoi de la commande@est introuvable.");
    case 502: return QStringLiteral("!#") + noConnectionText();
    // This text does not say that the order was not sent: the user is asked to compare it with the
    // confirmation e-mail.
    case 503:
        return QStringLiteral("!#Une erreur est survenue pendant le transfert de la commande.")
            + QStringLiteral("@@Veuillez vérifier la conformité de votre commande en fonction")
            + QStringLiteral("@de l'e-mail de confirmation du cso.");
    default: {
        // Success comes through here as well: 200 gives an empty text, so no message is shown.
        const QString failure = exchangeFailure(code);
        return failure.isEmpty() ? QString() : QStringLiteral("!#La commande n°") + orderCode + QStringLiteral(" n'a pas été transmise.@@") + failure;
    }
    }
}

OrderResult TransmetCommandeCso(const QString& account, const QString& password, const QString& orderCode,
                                const QList<OrderLine>& lines, int decimals, const QString& replyFile)
{
    OrderResult result;
    platformsocket::HttpGet get;
    get.Host = orderHost();
    // Leaves with code 0, which tells the caller that no request was made.
    if (get.Host.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La commande n°") + orderCode.trimmed()
                           + QStringLiteral(" n'a pas été transmise.@Aucun serveur CSO n'est renseigné :")
                           + QStringLiteral("@complétez « Serveur CSO » dans la section INTERNET des paramètres."),
                       kTitle);
        return result;
    }
    const QString data = orderData(account, orderCode, lines, decimals);
    get.Path = orderPath() + orderQuery(account, password.toUpper(), data);
    applyExchangeLimits(get, kOrderReplyMaxBytes);
    // Must follow applyExchangeLimits, which sets TimeOut. The setting can shorten an order's
    // limit but not extend it: 900 seconds still gives 600000 ms.
    get.TimeOut = std::min(get.TimeOut, kOrderTimeOut);
    result.code = platformsocket::GetToFile(get, replyFile);
    // The path is filled in only for a 200, so an empty one means there is no reply page to read.
    if (result.code == 200)
        result.replyFile = replyFile;
    const QString message = orderReplyMessage(result.code, orderCode.trimmed());
    if (!message.isEmpty())
        AfficheMessage(message, kTitle);
    return result;
}

} // namespace distributor
