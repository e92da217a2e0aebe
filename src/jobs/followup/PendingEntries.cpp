/*
 * Keeps entries and order shares in two in-memory lists until validation. An entry is known to
 * other code by its position, counted from 1, so entries are overwritten or zeroed here but not
 * removed one by one.
 */
#include "jobs/followup/PendingEntries.h"

#include "jobs/followup/TrancheTree.h"

#include <QSet>

namespace followup {

// The quantity given replaces the old one; a caller that wants to add must pass the sum.
int PendingEntries::AffecteTabRepart(double quantite, int position, int tranche, const QString& code, double prix,
                                     double fg)
{
    // An unknown position appends: with two entries, position 0 or 5 both give 3.
    if (position <= 0 || position > entries_.size()) {
        entries_.append(PendingEntry{});
        position = int(entries_.size());
    }
    entries_[position - 1] = {tranche, code, quantite, prix, fg};
    return position;
}

double PendingEntries::DonneQteReparti(const TrancheTree& tree, int tranche, const QString& code) const
{
    double total = 0;
    for (const PendingEntry& e : entries_)
        if (e.tranche != tranche && e.code == code && tree.belongsTo(e.tranche, tranche))
            total += e.quantite;
    return total;
}

int PendingEntries::positionOf(int tranche, const QString& code) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].tranche == tranche && entries_[i].code == code)
            return i + 1;
    return 0;
}

void PendingEntries::clearArticle(const QSet<int>& tranches, const QString& code)
{
    // Zeroing rather than erasing keeps the positions held by consumption lines valid.
    for (PendingEntry& e : entries_)
        if (e.code == code && tranches.contains(e.tranche))
            e.quantite = 0;
}

void PendingEntries::takeShare(const PendingShare& share)
{
    // A share is identified by order and line id; taking it again replaces the consumed quantity
    // instead of summing.
    for (PendingShare& s : shares_)
        if (s.commande == share.commande && s.id == share.id) {
            s.qteConso = share.qteConso;
            return;
        }
    shares_.append(share);
}

const PendingShare* PendingEntries::share(const QString& commande, int id) const
{
    for (const PendingShare& s : shares_)
        if (s.commande == commande && s.id == id)
            return &s;
    return nullptr;
}

} // namespace followup
