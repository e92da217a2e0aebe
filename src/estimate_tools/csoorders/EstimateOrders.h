#pragma once

#include "estimate_tools/csoorders/CsoLink.h"
#include "platform/dao/Forward.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace consumption {
class MainSuppliers;
}

// The orders sent to the distributor from estimates: each estimate's
// supplies outside subcontracted parts, grouped by article, as one order
// whose code is the estimate's.
namespace csoorders {

inline constexpr int kMaxOrderLines = 80;

struct CsoAccount {
    QString categorie;
    QString account;
    QString password;
};

// The company's distributor account; "" when complete, else the message
// that tells the user what misses.
QString readCsoAccount(dao::Database& db, CsoAccount& account);

// The order lines of estimate `code`, exploded into the work table `table`
// first; in article code order when `classement` is 'C', else by label.
QList<SupplyLine> estimateOrderLines(dao::Database& db, const QString& table, const QString& code, QChar classement,
                                    consumption::MainSuppliers& suppliers);

// "i#n commande(s) transmise(s) avec succès.@...Traitement terminé."
QString ordersSentMessage(int sent);

struct OrderRunHooks {
    std::function<void(int done, int total)> progress;
    std::function<void(const QString& replyFile)> reply; // each page the distributor answered
    QString newsFolder;                                  // where the news are refreshed to
};

// Asks, then sends one order per estimate of `codes` and tells how it
// went; the number of orders sent.
int sendEstimateOrders(dao::Database& db, const QString& table, const QStringList& codes, QChar classement,
                       const QString& caption, const QString& replyFile, const OrderRunHooks& hooks);

} // namespace csoorders
