#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The distributor's side of the estimate orders, filled at start by the
// distributor link; without it nothing is sent.
namespace csoorders {

struct SupplyLine {
    QString article;
    double quantity = 0;
};

struct CsoLink {
    // Sends one order; the HTTP status (200 when it went) and, then, the
    // reply page in `replyFile`. Failures are told to the user there.
    std::function<int(const QString& account, const QString& password, const QString& orderCode,
                      const QList<SupplyLine>& lines, int decimals, const QString& replyFile)>
        send;
    // Refreshes the distributor's news into `folder`.
    std::function<void(const QString& folder)> refreshNews;
    // Shows the page the distributor answered with over `parent`.
    std::function<void(QWidget* parent, const QString& page)> showReply;
};

CsoLink& csoLink();

} // namespace csoorders
