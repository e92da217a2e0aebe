#pragma once

#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>

// The stock side of a consumption history row: supplies leave the stock
// when consumed on a site and come back when returned. Unreferenced
// supplies ("(n)") and articles other than supplies move nothing.
namespace followup {

enum StockMode {
    StockNewRow = 0,     // a history row added: newQte at newPrix
    StockChangedRow = 1, // a history row changed from oldQte/oldPrix
    StockDeletedRow = 9, // a history row deleted: oldQte at oldPrix
};

// "Suivi Consommations [" + suivi + "]", and the return's text.
QString consumptionText(const QString& suivi);
QString returnText(const QString& suivi);

// False when a write failed (reported); inside the caller's transaction.
bool MajStock(dao::Database& db, const QString& suivi, const QString& code, const QDate& date, double oldQte,
              double newQte, double oldPrix, double newPrix, int mode);

} // namespace followup
