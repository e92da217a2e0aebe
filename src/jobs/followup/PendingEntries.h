#pragma once

#include <QSet>
#include <QString>
#include <QVector>

// What the consumption window has entered and not yet validated.
namespace followup {

class TrancheTree;

struct PendingEntry {
    int tranche = 0;
    QString code;
    double quantite = 0;
    double prix = 0;
    double fg = 0;
};

// The share of an order line taken in: written with the entries at
// validation, so that abandoned entries leave the share available.
struct PendingShare {
    QString commande;
    int id = 0;
    double qteConso = 0; // the share's consumed quantity once validated
};

class PendingEntries {
public:
    // Position 0 creates an entry; another overwrites that one. Positions
    // count from 1. Gives the entry's position.
    int AffecteTabRepart(double quantite, int position, int tranche, const QString& code, double prix, double fg);
    // What pending entries give the descendants of `tranche` (not the
    // tranche itself) for the article.
    double DonneQteReparti(const TrancheTree& tree, int tranche, const QString& code) const;
    // The entry of `tranche` for the article: its position, 0 when none.
    int positionOf(int tranche, const QString& code) const;
    const PendingEntry& entry(int position) const { return entries_.at(position - 1); }
    PendingEntry& entry(int position) { return entries_[position - 1]; }
    const QVector<PendingEntry>& entries() const { return entries_; }
    void clearArticle(const QSet<int>& tranches, const QString& code);

    void takeShare(const PendingShare& share);
    // The quantity of the share already taken in by a pending entry.
    const PendingShare* share(const QString& commande, int id) const;
    const QVector<PendingShare>& shares() const { return shares_; }

    bool isEmpty() const { return entries_.isEmpty() && shares_.isEmpty(); }
    void clear()
    {
        entries_.clear();
        shares_.clear();
    }

private:
    QVector<PendingEntry> entries_;
    QVector<PendingShare> shares_;
};

} // namespace followup
