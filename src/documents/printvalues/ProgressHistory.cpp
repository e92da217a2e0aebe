// The progress invoices before the one being printed.
#include "documents/printvalues/Fields.h"

#include "documents/engine/StoredDocument.h"
#include "documents/printvalues/CacheEdition.h"
#include "platform/dao/Recordset.h"

#include <QSet>

namespace printvalues {

namespace {

// Moves the caller's recordset. An empty code is refused before the Seek and leaves the current
// record where it was.
bool seek(dao::Recordset& entetes, const QString& code)
{
    if (code.isEmpty())
        return false;
    entetes.Seek(QStringLiteral("="), {code});
    return !entetes.NoMatch();
}

QString text(dao::Recordset& rs, const char* column)
{
    return readColumn(rs, QString::fromLatin1(column), QString()).toString().trimmed();
}

double number(dao::Recordset& rs, const char* column)
{
    return readColumn(rs, QString::fromLatin1(column), 0.0).toDouble();
}

HistoryEntry entryOf(dao::Recordset& entetes, const Money& money)
{
    HistoryEntry e;
    e.code = text(entetes, "Code");
    e.date = readColumn(entetes, QStringLiteral("Date"));
    const bool euro = readColumn(entetes, QStringLiteral("CalculEuro"), false).toBool();
    // Carries the currency this invoice was kept in, which can differ from that of the printed one
    // in `money`; the rate and decimals are shared.
    const Money own{euro, money.rate, money.decimals};
    const double net = number(entetes, "TotalHTNet");
    const double ttc = number(entetes, "TotalTTC");
    e.net = money.fromOther(net, euro);
    e.netEuro = own.inEuros(net);
    e.netFranc = own.inFrancs(net);
    e.ttc = money.fromOther(ttc, euro);
    e.ttcEuro = own.inEuros(ttc);
    e.ttcFranc = own.inFrancs(ttc);
    return e;
}

} // namespace

// The header must stand on `code` at the call, since the walk starts from its FacPrec.
void readHistory(dao::Recordset& entetes, const QString& code, const Money& money)
{
    CacheEdition& cache = cacheEdition();
    if (cache.historyRead)
        return;
    cache.historyRead = true;
    cache.history.clear();
    cache.before = ChainBefore();
    // Back to the first invoice of the chain, adding up each one on the
    // way; a chain that loops stops where it meets itself.
    QString first = code;
    // The printed invoice counts as seen from the start, so a chain leading back to it is not
    // added to its own past.
    QSet<QString> seen{code};
    for (QString previous = text(entetes, "FacPrec"); seek(entetes, previous) && !seen.contains(previous);
         previous = text(entetes, "FacPrec")) {
        seen.insert(previous);
        first = previous;
        const HistoryEntry e = entryOf(entetes, money);
        ++cache.before.count;
        cache.before.net += e.net;
        cache.before.ttc += e.ttc;
    }
    seen.clear();
    // Forward again from the oldest, so the entries come in chain order: printing C after A and B
    // adds up B then A, but lists A then B. The limit on entries cuts this list, not the totals
    // above. Without a previous invoice, `first` is still `code` and nothing is listed.
    for (QString at = first; at != code && !seen.contains(at) && cache.history.size() < kMostHistoryEntries
                             && seek(entetes, at);
         at = text(entetes, "facsuiv")) {
        seen.insert(at);
        cache.history << entryOf(entetes, money);
    }
    // Both walks moved the header; it goes back to the printed document, whose fields are read
    // from the current record.
    seek(entetes, code);
}

} // namespace printvalues
