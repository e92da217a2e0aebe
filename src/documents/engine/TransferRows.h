#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace transfer {

// Conversion factors between the source document and the new invoice.
struct Coefficients {
    double prix = 1;  // prices: the source's currency to the invoice's
    double cout = 1;  // costs: the company's currency then to now
    bool convertit() const { return prix != 1 || cout != 1; }
};
Coefficients coefficients(dao::Recordset& source, bool factureEuro);

// Copies the columns of `from` that `to` also has, but `Code`.
void copyByName(dao::Recordset& from, dao::Recordset& to);

// Adds, for each row of `fromTable` whose `Code` is `fromCode` (in line
// order), a row of `toTable` under `toCode`, copied by name; `adjust` then
// changes the new row (the source row beside it) before it is saved.
void copyRows(dao::Database& db, const QString& fromTable, const QString& fromCode, const QString& toTable,
              const QString& toCode, const std::function<void(dao::Recordset& from, dao::Recordset& to)>& adjust);

// The invoice header standing on `code`, being added or edited.
std::unique_ptr<dao::Recordset> editInvoice(dao::Database& db, const QString& code);

// Deb and Pr of a line converted by the cost coefficient.
void convertCosts(dao::Recordset& line, const Coefficients& c);

// The totals recomputed on the new invoice, written with it; throws when
// they could not be.
void recomputeTotals(dao::Database& db, const QString& code);

// A real date a year after today, for the retention's release.
QDate retentionRelease();

} // namespace transfer
