#pragma once

#include <QDate>
#include <QString>

namespace dao {
class Database;
}

// Writing what the consumption window entered, and taking an article off
// a part of the site. Each runs in one transaction: a failure (reported
// under `errorCaption`) leaves nothing written and no stock moved.
namespace followup {

class PendingEntries;
class TrancheTree;

struct ConsumptionValidation {
    QString suivi;
    QString libelle;
    QString info;
    QDate date;
};

// The site's label and date, the consumption totals, one information row,
// one dated history row per entry with its stock movement, the order shares
// taken in, and the unreferenced supplies no longer used removed.
bool valideConsommation(dao::Database& db, const ConsumptionValidation& v, const PendingEntries& pending,
                        const QString& errorCaption);

// The article's planned rows, totals and history (its stock movements
// reversed) on `current` and every tranche below it; its pending entries
// there emptied.
bool supprimeArticle(dao::Database& db, const QString& suivi, const TrancheTree& tree, int current,
                     const QString& code, PendingEntries& pending, const QString& errorCaption);

} // namespace followup
