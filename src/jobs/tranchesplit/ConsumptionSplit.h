#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVector>

namespace followup {
struct ConsumptionLine;
class PendingEntries;
class TrancheTree;
} // namespace followup

// One article's consumption entered on a tranche, split over the tranche's
// direct sub-tranches. What is typed goes at once into the consumption
// window's pending entries, so that the window and its validation see it.
namespace tranchesplit {

struct SplitRow {
    int tranche = 0;
    QString nom;
    double prevue = 0;    // planned under the sub-tranche
    double consommee = 0; // consumed under it so far
    double repartie = 0;  // pending on it and below it
    int position = 0;     // its own pending entry, 0 when none
};

// One row per direct sub-tranche of `tranche`, with its article's planned,
// consumed and pending quantities, each over the sub-tranche and all below.
QVector<SplitRow> InitDonneePrevueScroll(dao::Database& db, const QString& suivi, const followup::TrancheTree& tree,
                                         const followup::PendingEntries& pending, int tranche,
                                         const QString& article);

class ConsumptionSplit {
public:
    ConsumptionSplit(followup::TrancheTree const& tree, followup::PendingEntries& pending)
        : tree_(tree), pending_(pending)
    {
    }

    // The split of `line`, entered on `tranche`. False when the tranche has
    // no sub-tranche: there is nothing to split over.
    bool open(dao::Database& db, const QString& suivi, int tranche, const followup::ConsumptionLine& line);

    const QVector<SplitRow>& rows() const { return rows_; }
    // A quantity typed on a row: "" when taken (its pending entry then holds
    // it, less what its own sub-tranches hold), else the refusal, the row
    // unchanged.
    QString setQuantity(int row, double quantite);
    double total() const;
    // What stays on the tranche itself.
    double nonRepartie() const;
    bool changed() const { return changed_; }

private:
    const followup::TrancheTree& tree_;
    followup::PendingEntries& pending_;
    QVector<SplitRow> rows_;
    QString article_;
    double entered_ = 0;
    double prix_ = 0;
    double fg_ = 0;
    bool changed_ = false;
};

// What the tranche keeps once `split` went below it: the quantity entered on
// it less the split, never below zero, except that a return entered on the
// tranche stays a return. The line's pending entry and quantity follow.
void keepOnTranche(followup::PendingEntries& pending, int tranche, followup::ConsumptionLine& line, double split);

} // namespace tranchesplit
