#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVector>

// The consumption of one site seen from one tranche: one line per article,
// planned, consumed and being entered, and the rules of entering a line.
namespace followup {

class PendingEntries;
class TrancheTree;

struct ConsumptionLine {
    QString ref;
    QString lib;
    double qtePrev = 0;
    double qteCons = 0;
    double qteSais = 0;
    QString unite;
    double prix = 0;
    double fg = 0;
    int position = 0; // of the pending entry of the current tranche, 0 none
};

// Planned rows summed per article, then the consumption totals, then the
// pending entries, each of the tranches belonging to `current`.
QVector<ConsumptionLine> loadConsumption(dao::Database& db, const QString& suivi, const TrancheTree& tree,
                                         int current, const PendingEntries& pending);

// What a reference typed on a line gives: an error message ("" when taken)
// and the article's label, unit, price and overheads.
struct ReferenceChoice {
    QString error;
    QString lib;
    QString unite;
    double prix = 0;
    double fg = 0;
};
ReferenceChoice chooseReference(dao::Database& db, const QString& suivi, const QString& code);

// A label typed without reference: the site's next unreferenced supply,
// its counter raised and its row written in one transaction. Empty when
// that failed (told).
QString newUnreferencedSupply(dao::Database& db, const QString& suivi, const QString& libelle,
                              const QString& unite, double prix);
// The label, unit or price of an unreferenced line changed.
void writeUnreferencedSupply(dao::Database& db, const QString& suivi, const QString& code,
                             const QString& libelle, const QString& unite, double prix);

// A quantity typed on `line` of tranche `current`: "" when taken (the
// pending entry of the tranche then holds it, less what is split below),
// else the message refusing it, the line unchanged.
QString enterQuantity(PendingEntries& pending, const TrancheTree& tree, int current, ConsumptionLine& line,
                      double quantite);
// The rule of a quantity typed on a line consumed `qteCons`: "" when
// allowed, else the message refusing a return larger than the consumption.
QString returnRefusal(double quantite, double qteCons);

// The pending entries checked again, tranche by tranche as they were typed,
// against what is consumed now: the history may have lowered it since.
struct PendingRefusal {
    int tranche = 0;
    QString code;
    QString message; // "" when every entry is still allowed
};
PendingRefusal checkPendingEntries(dao::Database& db, const QString& suivi, const TrancheTree& tree,
                                   const PendingEntries& pending);
// A price typed on `line`: its pending entry follows.
void enterPrice(PendingEntries& pending, ConsumptionLine& line, double prix);

// The first line after `current` whose reference (or label) holds `text`,
// whatever its case, then the first one from the top up to `current`; -1
// when none does.
int findConsumptionLine(const QVector<ConsumptionLine>& lines, int current, bool reference, const QString& text);

} // namespace followup
