#pragma once

#include <QList>
#include <QString>

// The order request sent to the distributor: the order text of its lines,
// the query that carries it, where it goes, and the reply codes read back.
namespace distributor {

struct OrderLine {
    QString article;
    double quantity = 0;
};

// The quantity ordered: the line's quantity rounded to the quantity
// decimals, then up to a whole number.
int orderQuantity(double quantity, int decimals);

// account;order;0;article;quantity for each line, joined by ";".
QString orderData(const QString& account, const QString& orderCode, const QList<OrderLine>& lines, int decimals);

// "Dossier commande CSO" when set, else "/servlet/CSO".
QString orderPath();
// "Serveur CSO" when set, else the installation's host; "" for none.
QString orderHost();
// The installation's distributor host (empty as delivered).
void setInstallationHost(const QString& host);
QString installationHost();

// "?Order=ZuvKyb&idUser=...&password=...&toAgence=0&size=n&file=data",
// each value percent-encoded.
QString orderQuery(const QString& account, const QString& password, const QString& data);

// The message of a reply code, "" for success and for codes that fail
// silently.
QString orderReplyMessage(int code, const QString& orderCode);

struct OrderResult {
    int code = 0;        // the HTTP status, or -1 failed, -2 cancelled, 0 not sent
    QString replyFile;   // the reply page when the code is 200
};

// Sends the order; nothing is sent without a host, and the user is told.
// The password travels upper-cased and is never written anywhere else.
OrderResult TransmetCommandeCso(const QString& account, const QString& password, const QString& orderCode,
                                const QList<OrderLine>& lines, int decimals, const QString& replyFile);

} // namespace distributor
