/*
 * Loads the tranches of one follow-up into parent, children and name maps, then answers every
 * question about the tree from those maps. Nothing is reread after the load, so a tree shows the
 * rows as they stood at that moment. Children keep the query's order, Ordre first and then Code.
 */
#include "jobs/followup/TrancheTree.h"

#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace followup {

TrancheTree TrancheTree::load(dao::Database& db, const QString& suivi)
{
    TrancheTree tree;
    QList<QPair<int, int>> links;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Code, TranchePere, Nom FROM SuiviTranche"
                                 " WHERE CodeSuivi = [pSuivi] ORDER BY Ordre, Code"),
                  [&](const dao::RowReader& row) {
                      links.append({row.Int(0), row.Int(1)});
                      tree.names_.insert(row.Int(0), row.Text(2));
                  },
                  {suivi});
    // Every code goes in before a parent is judged, since a child may sort ahead of its parent.
    // With rows (2,1), (1,0), (3,9), tranche 2 goes under 1, while 1 and 3 go under 0.
    for (const auto& [code, parent] : std::as_const(links))
        tree.parents_.insert(code, parent);
    for (const auto& [code, parent] : std::as_const(links)) {
        const int at = parent != code && tree.parents_.contains(parent) ? parent : 0;
        tree.parents_[code] = at;
        tree.children_[at].append(code);
    }
    return tree;
}

QString TrancheTree::RenvoiOrga(int tranche) const
{
    QStringList codes;
    for (int child : children_.value(tranche))
        codes << QString::number(child);
    return codes.join(QLatin1Char(';'));
}

bool TrancheTree::belongsTo(int tranche, int current) const
{
    // Bounded by the number of tranches: a loop in stored parents ends.
    for (int steps = 0; steps <= parents_.size() + 1; ++steps) {
        if (tranche == current)
            return true;
        if (tranche == 0)
            return false;
        tranche = parents_.value(tranche, 0);
    }
    return false;
}

QSet<int> TrancheTree::subtree(int current) const
{
    QSet<int> found{current};
    QList<int> pending{current};
    // A tranche already found is not queued again, so a loop in the parents ends.
    while (!pending.isEmpty())
        for (int child : children_.value(pending.takeLast()))
            if (!found.contains(child)) {
                found.insert(child);
                pending.append(child);
            }
    return found;
}

} // namespace followup
