#pragma once

#include "platform/dao/Forward.h"

#include <QString>

namespace followup {

class TrancheTree;

// Planned against consumed for one article over the tranches belonging to
// the current one.
struct ConsumptionRecap {
    double qtePrev = 0;
    double qteCons = 0;
    double ecart = 0;
    double ecartPct = 0;
    double montantPrev = 0;
    double montantCons = 0;
};

// Gap × 100 / planned; -100 when nothing was planned but something
// consumed, 0 when neither.
double gapPercent(double prevu, double consomme);

ConsumptionRecap recapArticle(dao::Database& db, const QString& suivi, const TrancheTree& tree, int current,
                              const QString& code);

} // namespace followup
