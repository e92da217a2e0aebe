#pragma once

#include "jobs/followup/ConsumptionSite.h"
#include "platform/dao/Forward.h"

#include <QDate>
#include <QString>
#include <QStringList>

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
    // The unreferenced supplies ("(n)") this workstation typed: only those
    // are removed once unused. Another workstation's, typed and not yet
    // validated, are used by nothing yet.
    QStringList libelles = {};
};

// The site's label and date, the consumption totals, one information row,
// one dated history row per entry with its stock movement, the order shares
// taken in, and the unreferenced supplies of `v.libelles` no longer used
// removed. With
// `tree`, a return now larger than what is consumed (a history corrected
// since it was typed) is refused inside the same transaction: nothing is
// written and `refus` says which line.
bool valideConsommation(dao::Database& db, const ConsumptionValidation& v, const PendingEntries& pending,
                        const QString& errorCaption, const TrancheTree* tree = nullptr,
                        PendingRefusal* refus = nullptr);

// The article's planned rows, totals and history (its stock movements
// reversed) on `current` and every tranche below it; its pending entries
// there emptied.
bool supprimeArticle(dao::Database& db, const QString& suivi, const TrancheTree& tree, int current,
                     const QString& code, PendingEntries& pending, const QString& errorCaption);

} // namespace followup
