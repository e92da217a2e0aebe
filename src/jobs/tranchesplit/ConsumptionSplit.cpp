/*
 * Splits the quantity of one consumption line over the direct children of its tranche. Planned and
 * consumed quantities are read when the split opens and summed over each child's branch, while the
 * pending part is read from and written to the shared pending entries. open has to come first,
 * since setQuantity writes with the article, price and fg kept there. The remainder during the
 * split and the final amount put on the tranche both go through keptOnTranche, so they follow the
 * same arithmetic.
 */
#include "jobs/tranchesplit/ConsumptionSplit.h"

#include "jobs/followup/ConsumptionSite.h"
#include "jobs/followup/PendingEntries.h"
#include "jobs/followup/TrancheTree.h"

#include "platform/dao/RowReader.h"
#include "platform/runtime/Format.h"

#include <QHash>

#include <algorithm>

namespace tranchesplit {

namespace {

const QString kQuantityFormat = QStringLiteral("### ### ##0.00;;#");

// The article's quantities of `table` per tranche of the site.
QHash<int, double> perTranche(dao::Database& db, const char* table, const QString& suivi, const QString& article)
{
    // Several records may name the same tranche, so their quantities are added up.
    QHash<int, double> found;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text, [pCode] Text; SELECT Tranche, Quantite FROM %1"
                                 " WHERE CodeSuivi = [pSuivi] AND CodeElem = [pCode]")
                      .arg(QLatin1String(table)),
                  [&](const dao::RowReader& row) { found[row.Int(0)] += row.Double(1); }, {suivi, article});
    return found;
}

// Never below zero, except that a return entered on the tranche is not
// wiped out by a split made below it.
double keptOnTranche(double entered, double split)
{
    // 10 entered and 4 split keeps 6; 10 entered and 12 split keeps 0; a return of -5 with 3 split
    // stays -5 instead of becoming -8.
    return entered - split >= 0 ? entered - split : std::min(entered, 0.0);
}

double under(const followup::TrancheTree& tree, const QHash<int, double>& quantities, int tranche)
{
    double sum = 0;
    for (auto it = quantities.begin(); it != quantities.end(); ++it)
        if (tree.belongsTo(it.key(), tranche))
            sum += it.value();
    return sum;
}

} // namespace

QVector<SplitRow> InitDonneePrevueScroll(dao::Database& db, const QString& suivi, const followup::TrancheTree& tree,
                                         const followup::PendingEntries& pending, int tranche,
                                         const QString& article)
{
    const QHash<int, double> prevues = perTranche(db, "SuiviConsoPrev", suivi, article);
    const QHash<int, double> consommees = perTranche(db, "SuiviConso", suivi, article);
    QVector<SplitRow> rows;
    for (int child : tree.children(tranche)) {
        SplitRow r;
        r.tranche = child;
        r.nom = tree.name(child);
        r.prevue = under(tree, prevues, child);
        r.consommee = under(tree, consommees, child);
        r.position = pending.positionOf(child, article);
        // DonneQteReparti covers what is pending below the child; the child's own entry is added
        // to it, and position 0 means there is none to read.
        r.repartie = pending.DonneQteReparti(tree, child, article)
                     + (r.position ? pending.entry(r.position).quantite : 0);
        rows.append(r);
    }
    return rows;
}

bool ConsumptionSplit::open(dao::Database& db, const QString& suivi, int tranche,
                            const followup::ConsumptionLine& line)
{
    // Cleared before the test, so a refused open leaves no rows of an earlier line.
    rows_.clear();
    changed_ = false;
    if (line.ref.isEmpty() || tree_.children(tranche).isEmpty())
        return false;
    article_ = line.ref;
    entered_ = line.qteSais;
    prix_ = line.prix;
    fg_ = line.fg;
    rows_ = InitDonneePrevueScroll(db, suivi, tree_, pending_, tranche, article_);
    return true;
}

QString ConsumptionSplit::setQuantity(int row, double quantite)
{
    SplitRow& r = rows_[row];
    if (quantite == r.repartie)
        return {};
    // A return may take back no more than was consumed: with 5 consumed, -5 passes and -6 is
    // refused.
    if (quantite + r.consommee < 0)
        return QStringLiteral("!#Quantité répartie non valide !");
    const double below = pending_.DonneQteReparti(tree_, r.tranche, article_);
    // The row's total cannot fall under what its own sub-tranches hold: with 4 below, 3 is refused
    // and 4 passes.
    if (below != 0 && below > quantite)
        return QStringLiteral("!#Vous avez une répartition de ") + runtime::Format(below, kQuantityFormat).trimmed()
               + QStringLiteral(" @ ")
               + (quantite == 0 ? QStringLiteral("Vous ne pouvez pas déclarer une quantité nulle !")
                                : QStringLiteral("Vous ne pouvez pas déclarer une quantité de ")
                                      + runtime::Format(quantite, kQuantityFormat).trimmed() + QStringLiteral(" !"));
    // Only the part above the sub-tranches goes on the row's own entry: 10 typed with 4 below
    // stores 6. The returned position is kept so that the next change reaches the same entry.
    r.position = pending_.AffecteTabRepart(quantite - below, r.position, r.tranche, article_, prix_, fg_);
    r.repartie = quantite;
    changed_ = true;
    return {};
}

double ConsumptionSplit::total() const
{
    double sum = 0;
    for (const SplitRow& r : rows_)
        sum += r.repartie;
    return sum;
}

double ConsumptionSplit::nonRepartie() const
{
    return keptOnTranche(entered_, total());
}

void keepOnTranche(followup::PendingEntries& pending, int tranche, followup::ConsumptionLine& line, double split)
{
    const double own = keptOnTranche(line.qteSais, split);
    // An existing entry is overwritten even with zero, whereas a new one is made only for a
    // quantity other than zero.
    if (line.position > 0)
        pending.entry(line.position).quantite = own;
    else if (own != 0)
        line.position = pending.AffecteTabRepart(own, 0, tranche, line.ref, line.prix, line.fg);
    // 10 entered and 12 split gives 0 + 12, so the line rises to 12.
    line.qteSais = own + split;
}

} // namespace tranchesplit
