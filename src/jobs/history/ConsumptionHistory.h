#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>

// The dated consumption entries of one article on one site, corrected or
// deleted afterwards: the site's totals follow at once, and the stock
// through the consumption window's own stock update. Each write runs in one
// transaction: a failure (reported under `errorCaption`) leaves nothing
// written and no stock moved.
namespace followup {

struct HistoryEntry {
    int tranche = 0;
    QString info;
    QDate date;
    double quantite = 0; // as shown, maybe corrected
    double prix = 0;
    double oldQte = 0; // as stored
    double oldPrix = 0;
    bool changed() const { return quantite != oldQte || prix != oldPrix; }
};

// The article's entries on every tranche of the site, by information text
// then date.
QVector<HistoryEntry> loadHistory(dao::Database& db, const QString& suivi, const QString& code);

// The stock side of a stored entry changed (mode 1) or deleted (mode 9), as
// the consumption window's MajStock takes it; false when it failed (told).
using StockUpdate = std::function<bool(const QString& code, const QDate& date, double oldQte, double newQte,
                                       double oldPrix, double newPrix, int mode)>;

// Every changed entry written with its total and stock.
bool correctHistory(dao::Database& db, const QString& suivi, const QString& code,
                    const QVector<HistoryEntry>& entries, const StockUpdate& majStock, const QString& errorCaption);

// The stored entry (as read) deleted, its total lowered or removed, its
// stock movement taken back, and its information text once no entry uses it.
bool deleteHistory(dao::Database& db, const QString& suivi, const QString& code, const HistoryEntry& entry,
                   const StockUpdate& majStock, const QString& errorCaption);

} // namespace followup
