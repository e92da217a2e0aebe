/*
 * Builds the lines of a site as seen from one tranche and applies the rules for typing a
 * reference, quantity or price on them. loadConsumption merges planned rows, consumed totals and
 * pending entries into one line per article, and the entry functions then change a line and its
 * pending entry together. A line's position is the link between the two. Typed quantities stay in
 * PendingEntries; the database writes made here concern the unreferenced supplies, whose codes
 * start with "(". checkPendingEntries rebuilds the lines from the database to test returns again.
 */
#include "jobs/followup/ConsumptionSite.h"

#include "jobs/followup/PendingEntries.h"
#include "jobs/followup/TrancheTree.h"

#include "core/format/Libelles.h"
#include "core/format/Numbers.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/LockedTransaction.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

#include <QHash>

#include <algorithm>

namespace followup {

namespace {

// The line of `code`, added at the end when there is none.
ConsumptionLine& lineOf(QVector<ConsumptionLine>& lines, QHash<QString, int>& index, const QString& code)
{
    // The index maps a code to its place in the vector, which avoids a scan per row. The reference
    // returned is valid until the next append, so callers use it before asking for another line.
    auto it = index.find(code);
    if (it == index.end()) {
        it = index.insert(code, int(lines.size()));
        lines.append(ConsumptionLine{});
        lines.last().ref = code;
    }
    return lines[*it];
}

// Labels of the lines: the article's, or the unreferenced supply's.
void readLabels(dao::Database& db, const QString& suivi, QVector<ConsumptionLine>& lines)
{
    QHash<QString, QString> labels;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text; SELECT CodeElem, Libelle FROM SuiviConsoLib"
                                 " WHERE CodeSuivi = [pSuivi]"),
                  [&](const dao::RowReader& row) { labels.insert(row.Text(0), row.Text(1)); }, {suivi});
    // The articles of the planned and consumed rows in two reads, so that a
    // site of thousands of articles opens without one read per line.
    QHash<QString, QString> articles;
    for (const char* table : {"SuiviConsoPrev", "SuiviConso"})
        dao::ReadRows(db,
                      QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Code, libellestd FROM ElementArt WHERE Code IN"
                                     " (SELECT CodeElem FROM %1 WHERE CodeSuivi = [pSuivi])")
                          .arg(QLatin1String(table)),
                      [&](const dao::RowReader& row) { articles.insert(row.Text(0), row.Text(1)); }, {suivi});
    for (ConsumptionLine& l : lines) {
        // An opening bracket marks an unreferenced supply, whose label is kept per site in
        // SuiviConsoLib and not among the articles.
        if (l.ref.startsWith(QLatin1Char('('))) {
            l.lib = labels.value(l.ref);
            continue;
        }
        auto it = articles.constFind(l.ref);
        if (it != articles.constEnd()) {
            l.lib = SupprimeRetourLigne(*it);
            continue;
        }
        // Reached by a code found in neither table's articles, such as one that has just been
        // typed and exists as a pending entry. If the article does not exist either, the label
        // stays empty.
        dao::ReadRows(db, QStringLiteral("PARAMETERS [pCode] Text; SELECT libellestd FROM ElementArt WHERE Code = [pCode]"),
                      [&](const dao::RowReader& row) { l.lib = SupprimeRetourLigne(row.Text(0)); }, {l.ref});
    }
}

double companyOverheads(dao::Database& db)
{
    double fg = 0;
    dao::ReadRows(db, QStringLiteral("SELECT FgF FROM DefSte"), [&](const dao::RowReader& row) { fg = row.Double(0); });
    return fg;
}

} // namespace

QVector<ConsumptionLine> loadConsumption(dao::Database& db, const QString& suivi, const TrancheTree& tree,
                                         int current, const PendingEntries& pending)
{
    QVector<ConsumptionLine> lines;
    QHash<QString, int> index;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Tranche, CodeElem, Quantite, Prix, Fg, Unite"
                                 " FROM SuiviConsoPrev WHERE CodeSuivi = [pSuivi] ORDER BY CodeElem, Tranche"),
                  [&](const dao::RowReader& row) {
                      // The rows of the whole site are read and the tree keeps those belonging to
                      // the current tranche.
                      if (!tree.belongsTo(row.Int(0), current))
                          return;
                      ConsumptionLine& l = lineOf(lines, index, row.Text(1));
                      l.qtePrev += row.Double(2);
                      // Quantities add up, but price, overheads and unit are replaced by each row.
                      // As rows come in tranche order, the highest tranche number kept decides:
                      // prices of 10 on tranche 2 and 12 on tranche 5 show 12.
                      l.prix = row.Double(3);
                      l.fg = row.Double(4);
                      l.unite = row.Text(5);
                  },
                  {suivi});
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pSuivi] Text; SELECT Tranche, CodeElem, Quantite FROM SuiviConso"
                                 " WHERE CodeSuivi = [pSuivi] ORDER BY CodeElem, Tranche"),
                  [&](const dao::RowReader& row) {
                      if (tree.belongsTo(row.Int(0), current))
                          lineOf(lines, index, row.Text(1)).qteCons += row.Double(2);
                  },
                  {suivi});
    // Entries are numbered from 1 because a line's position of 0 means that it has none.
    for (int p = 1; p <= pending.entries().size(); ++p) {
        const PendingEntry& e = pending.entry(p);
        if (e.code.isEmpty() || !tree.belongsTo(e.tranche, current))
            continue;
        ConsumptionLine& l = lineOf(lines, index, e.code);
        l.qteSais += e.quantite;
        // Entries of the tranches below count in the quantity typed, but the line links to the
        // current tranche's own entry, the one that enterQuantity and enterPrice change. Its price
        // and overheads take the place of the planned ones.
        if (e.tranche == current) {
            l.position = p;
            l.prix = e.prix;
            l.fg = e.fg;
        }
    }
    // Comes last, once the three sources have added all their lines.
    readLabels(db, suivi, lines);
    return lines;
}

ReferenceChoice chooseReference(dao::Database& db, const QString& suivi, const QString& code)
{
    ReferenceChoice c;
    bool found = false;
    // A bracketed code is accepted if this site already has it. Its price comes from the site's
    // own row and its overheads from the company settings.
    if (code.startsWith(QLatin1Char('('))) {
        dao::ReadRows(db,
                      QStringLiteral("PARAMETERS [pSuivi] Text, [pCode] Text; SELECT Libelle, Prix FROM SuiviConsoLib"
                                     " WHERE CodeSuivi = [pSuivi] AND CodeElem = [pCode]"),
                      [&](const dao::RowReader& row) {
                          found = true;
                          c.lib = row.Text(0);
                          c.prix = row.Double(1);
                      },
                      {suivi, code});
        if (!found)
            c.error = QStringLiteral("!#Ce code ne correspond pas@à un code article !");
        else
            c.fg = companyOverheads(db);
        return c;
    }
    QString type;
    // The LEFT JOIN keeps an article that has no stock row; its PAMP then counts as absent.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT ElementArt.Type, ElementArt.libellestd,"
                                 " ElementArt.Unite, ElementArt.PA, ElementArt.Fg, ElementStock.PAMP FROM ElementArt"
                                 " LEFT JOIN ElementStock ON ElementArt.Code = ElementStock.CodeElem"
                                 " WHERE ElementArt.Code = [pCode]"),
                  [&](const dao::RowReader& row) {
                      found = true;
                      type = row.Text(0);
                      c.lib = SupprimeRetourLigne(row.Text(1));
                      c.unite = row.Text(2);
                      // The PAMP of the stock row is preferred and the article's PA serves when it
                      // is zero: PAMP 0 and PA 7.5 give 7.5.
                      c.prix = row.Double(5) != 0 ? row.Double(5) : row.Double(3);
                      c.fg = row.Double(4);
                  },
                  {code});
    // An existing article of a wrong type still fills the label, unit and price, so callers must
    // test error before using the rest.
    if (!found)
        c.error = QStringLiteral("!#Ce code ne correspond pas@à un code article !");
    else if (type != QLatin1String("F") && type != QLatin1String("A"))
        c.error = QStringLiteral("!#Ce code ne correspond pas à un@article de type Fourniture ou Matériel !");
    return c;
}

QString newUnreferencedSupply(dao::Database& db, const QString& suivi, const QString& libelle,
                              const QString& unite, double prix)
{
    // The counter read in the transaction that raised it: read apart, two
    // workstations could read the same one and share one label.
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return {};
    int counter = 0;
    // A null counter counts as 0, so a site's first unreferenced supply gets 1 and the code "(1)".
    db.Execute(QStringLiteral("PARAMETERS [pSuivi] Text; UPDATE Suivi SET LibelleSuivi = IIf(LibelleSuivi Is Null, 0, LibelleSuivi) + 1"
                              " WHERE Code = [pSuivi]"),
               0, {suivi});
    dao::ReadRows(db, QStringLiteral("PARAMETERS [pSuivi] Text; SELECT LibelleSuivi FROM Suivi WHERE Code = [pSuivi]"),
                  [&](const dao::RowReader& row) { counter = row.Int(0); }, {suivi});
    const QString code = QStringLiteral("(%1)").arg(counter);
    writeUnreferencedSupply(db, suivi, code, libelle, unite, prix);
    // The code is returned after a successful commit; an empty string tells the caller that there
    // is no supply to put on the line.
    if (transaction.commit() != 0)
        return {};
    return code;
}

void writeUnreferencedSupply(dao::Database& db, const QString& suivi, const QString& code,
                             const QString& libelle, const QString& unite, double prix)
{
    // Label and unit are cut here to 50 and 3 characters, so callers may pass the text as typed.
    // Both statements share these values, which must stay in the order of the PARAMETERS clause.
    const QVariantList p{suivi, code, libelle.left(50), unite.left(3), prix};
    const QString parameters =
        QStringLiteral("PARAMETERS [pSuivi] Text, [pCode] Text, [pLib] Text, [pUnite] Text, [pPrix] Double; ");
    db.Execute(parameters + QStringLiteral("UPDATE SuiviConsoLib SET Libelle = [pLib], Unite = [pUnite],"
                                           " Prix = [pPrix] WHERE CodeSuivi = [pSuivi] AND CodeElem = [pCode]"),
               0, p);
    // No row updated means that the supply is new to this site. The same function therefore serves
    // both creation and later changes.
    if (db.RecordsAffected() == 0)
        db.Execute(parameters + QStringLiteral("INSERT INTO SuiviConsoLib (CodeSuivi, CodeElem, Libelle, Unite, Prix)"
                                               " VALUES ([pSuivi], [pCode], [pLib], [pUnite], [pPrix])"),
                   0, p);
}

QString enterQuantity(PendingEntries& pending, const TrancheTree& tree, int current, ConsumptionLine& line,
                      double quantite)
{
    // A line with neither reference nor label has nothing to attach a quantity to: it is reset to
    // 0 without a message and no pending entry is made.
    if (line.ref.isEmpty() && line.lib.isEmpty()) {
        line.qteSais = 0;
        return {};
    }
    // Both refusals come before the first change, so a refused quantity leaves the line and the
    // pending entries as they were.
    if (QString refus = returnRefusal(quantite, line.qteCons); !refus.isEmpty())
        return refus;
    // The part of this article's quantity already split over the tranches below; the typed
    // quantity is the total including it.
    const double distributed = pending.DonneQteReparti(tree, current, line.ref);
    // With 4 already split, typing 3 is refused, as it would leave -1 for the current tranche. The
    // test against 0 matters for returns: with nothing split, typing -2 would otherwise be refused
    // because 0 is greater than -2.
    if (distributed != 0 && distributed > quantite)
        return QStringLiteral("!#Vous avez déjà effectué une répartition égale@à ")
            + FormateNombre(distributed, documentSettings().DecQte)
            + QStringLiteral(" pour cette consommation.@@Pour réduire la quantité répartie, appuyez sur la"
                             "@touche F4, ou cliquez sur l'icône de recherche.");
    line.qteSais = quantite;
    // The tranche's own entry gets the remainder: 10 typed with 4 split below stores 6, while the
    // line shows 10. The position is stored back because the entry may have just been created.
    line.position = pending.AffecteTabRepart(quantite - distributed, line.position, current, line.ref, line.prix,
                                             line.fg);
    return {};
}

QString returnRefusal(double quantite, double qteCons)
{
    // Returns are negative quantities. With 5 consumed, -5 is allowed and brings the total to 0,
    // while -6 is refused.
    if (quantite + qteCons < 0)
        return QStringLiteral("!#Quantité saisie non valide !@@La quantité à déduire ne peut être"
                              "@supérieure à la quantité consommée !");
    return {};
}

PendingRefusal checkPendingEntries(dao::Database& db, const QString& suivi, const TrancheTree& tree,
                                   const PendingEntries& pending)
{
    // Only returns can break the rule, so only tranches holding a negative entry are reloaded,
    // once each.
    QVector<int> tranches;
    for (const PendingEntry& e : pending.entries())
        if (e.quantite < 0 && !tranches.contains(e.tranche))
            tranches << e.tranche;
    for (const int tranche : tranches) {
        // The lines as the window showed them when the entry was typed.
        for (const ConsumptionLine& l : loadConsumption(db, suivi, tree, tranche, pending)) {
            // Keeps the lines whose entry on this very tranche is a return; entries of tranches
            // below are judged when their own tranche comes up.
            if (l.position == 0 || pending.entry(l.position).quantite >= 0)
                continue;
            // The quantities compared include the tranches below, as in enterQuantity. A return of
            // 5 typed against 8 consumed is refused here if the consumption has since dropped to
            // 3, since -5 + 3 is below 0. The first refusal ends the check.
            if (QString refus = returnRefusal(l.qteSais, l.qteCons); !refus.isEmpty())
                return {tranche, l.ref, refus};
        }
    }
    return {};
}

void enterPrice(PendingEntries& pending, ConsumptionLine& line, double prix)
{
    line.prix = prix;
    // Without an entry the price stays on the line, and enterQuantity passes it on when a quantity
    // is typed.
    if (line.position > 0)
        pending.entry(line.position).prix = prix;
}

int findConsumptionLine(const QVector<ConsumptionLine>& lines, int current, bool reference, const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return -1;
    const int count = int(lines.size());
    for (int step = 1; step <= count; ++step) {
        // The modulo wraps the search round and the current line is tried last: with 5 lines and
        // current 3, the order is 4, 0, 1, 2, 3. The lower bound of -1 makes a search without a
        // current line start at 0 and keeps the index from going negative.
        const int i = (std::max(current, -1) + step) % count;
        const QString& field = reference ? lines[i].ref : lines[i].lib;
        if (field.contains(wanted, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace followup
