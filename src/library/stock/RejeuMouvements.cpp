/*
 * Takes a movement out of an article's stock history, or gives it another quantity and price, and
 * corrects the average price to match. Movement rows can keep the average and stock they were
 * applied to; from that state the later movements are replayed, their kept states rewritten and
 * the stock row adjusted. When the replay gives no average, SuppMouvement, followed by
 * AppliqueMouvement for a change, is used instead. Both entry points do their writing inside one
 * LockedTransaction and commit last.
 */
#include "library/stock/MouvementsStock.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/stock/AverageCost.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Two averages computed by the same rule agree to far below a unit price.
constexpr double kSameAverage = 1e-7;

// One row of ElementMvtStock. An empty pampAvant or stockAvant means the column is absent or Null,
// which is not the same as a kept value of 0.
struct Movement {
    qint64 numLig = 0;
    QString code;
    QString type;
    double quantite = 0;
    double prix = 0;
    std::optional<double> pampAvant;
    std::optional<double> stockAvant;
    bool knowsItsState() const { return pampAvant && stockAvant; }
};

// Positions of the columns, looked up by name once and then used for each row. Only `pamp` and
// `stock` are tested for -1 before reading, so the query must return the other five.
struct Columns {
    int numLig = -1, code = -1, type = -1, quantite = -1, prix = -1, pamp = -1, stock = -1;
    explicit Columns(const dao::RowReader& row)
    {
        for (int i = 0; i < row.Count(); ++i) {
            const QString name = row.Name(i);
            int* column = name == QLatin1String("NumLig")       ? &numLig
                          : name == QLatin1String("CodeElem")   ? &code
                          : name == QLatin1String("TypeMvt")    ? &type
                          : name == QLatin1String("Quantite")   ? &quantite
                          : name == QLatin1String("PA")         ? &prix
                          : name == QLatin1String("PAMPAvant")  ? &pamp
                          : name == QLatin1String("StockAvant") ? &stock
                                                                : nullptr;
            if (column)
                *column = i;
        }
    }
    Movement read(const dao::RowReader& row) const
    {
        Movement m{qint64(row.Value(numLig).toLongLong()), row.Text(code), row.Text(type), row.Double(quantite),
                   row.Double(prix), std::nullopt, std::nullopt};
        // A company file not reorganised since has neither column.
        if (pamp >= 0 && !row.IsNull(pamp))
            m.pampAvant = row.Double(pamp);
        if (stock >= 0 && !row.IsNull(stock))
            m.stockAvant = row.Double(stock);
        return m;
    }
};

std::vector<Movement> readMovements(dao::Database& db, const QString& sql, const QVariantList& parameters)
{
    std::vector<Movement> found;
    // Built on the first row, because the column names are reached through the reader; an empty
    // result never builds it.
    std::optional<Columns> columns;
    dao::ReadRows(
        db, sql,
        [&](const dao::RowReader& row) {
            if (!columns)
                columns.emplace(row);
            found.push_back(columns->read(row));
        },
        parameters);
    return found;
}

std::optional<Movement> readMovement(dao::Database& db, qint64 numLig)
{
    auto found = readMovements(
        db, QStringLiteral("PARAMETERS [pNum] Long; SELECT * FROM ElementMvtStock WHERE NumLig = [pNum]"), {numLig});
    if (found.empty())
        return std::nullopt;
    return found.front();
}

// The order by NumLig matters: replayedAverage checks each row against the result of the one
// before it.
std::vector<Movement> laterMovements(dao::Database& db, const Movement& m)
{
    return readMovements(db,
                         QStringLiteral("PARAMETERS [pCode] Text, [pNum] Long; SELECT * FROM ElementMvtStock"
                                        " WHERE CodeElem = [pCode] AND NumLig > [pNum] ORDER BY NumLig"),
                         {m.code, m.numLig});
}

struct NewState {
    qint64 numLig;
    double pamp;
    double stock;
};

// The article's average once `m` is taken out of its history (or given
// `change`'s quantity and price), replayed from the state `m` was applied to
// through the later movements, whose new states are collected in `states`.
// None when the history cannot be trusted: a state not kept, or an average
// moved by something else than these movements (an inventory, a change of
// currency) since `m`; `current` is the article's average now.
std::optional<double> replayedAverage(dao::Database& db, const Movement& m, const std::optional<Movement>& change,
                                      double current, std::vector<NewState>& states)
{
    // Without the state `m` was applied to there is no starting point for the replay.
    if (!m.knowsItsState())
        return std::nullopt;
    const int q = NombreDecimales("Q");
    // Two histories run side by side: `before` follows the recorded one and serves to check it,
    // `after` follows the corrected one and becomes the result.
    double before = MoyenneApres(*m.pampAvant, *m.stockAvant, m.type, m.quantite, m.prix);
    double after = *m.pampAvant;
    // If the movement's effect was +10, taking it out gives a shift of -10; changing it to an
    // effect of +6 gives -10 + 6 = -4, and a later row that saw a stock of 25 now gets 21.
    double shift = -EffetSurStock(m.type, m.quantite);
    if (change) {
        after = MoyenneApres(after, *m.stockAvant, change->type, change->quantite, change->prix);
        shift += EffetSurStock(change->type, change->quantite);
    }
    for (const Movement& l : laterMovements(db, m)) {
        // Each later row must have started from the average the previous one produced; one gap
        // ends the replay.
        if (!l.knowsItsState() || std::abs(*l.pampAvant - before) > kSameAverage)
            return std::nullopt;
        const double stock = Arrondit(*l.stockAvant + shift, q);
        states.push_back({l.numLig, after, stock});
        // `before` advances with the stock the row kept, so it stays comparable with the recorded
        // averages; `after` advances with the shifted stock.
        before = MoyenneApres(before, *l.stockAvant, l.type, l.quantite, l.prix);
        after = MoyenneApres(after, stock, l.type, l.quantite, l.prix);
    }
    // The end of the recorded chain must be the article's present average. With no later movement,
    // this checks the result of `m` itself. `states` may already be filled when none is returned,
    // so callers write it only when there is an average.
    if (std::abs(current - before) > kSameAverage)
        return std::nullopt;
    return after;
}

void writeStates(dao::Database& db, const std::vector<NewState>& states)
{
    for (const NewState& s : states)
        db.Execute(QStringLiteral("PARAMETERS [pPamp] Double, [pStock] Double, [pNum] Long; UPDATE ElementMvtStock"
                                  " SET PAMPAvant = [pPamp], StockAvant = [pStock] WHERE NumLig = [pNum]"),
                   0, {s.pamp, s.stock, s.numLig});
}

// With both values Null, knowsItsState is false, so a later replay that meets this row gives up
// and its caller takes the other path.
void forgetState(dao::Database& db, qint64 numLig)
{
    db.Execute(QStringLiteral("PARAMETERS [pNum] Long; UPDATE ElementMvtStock SET PAMPAvant = Null,"
                              " StockAvant = Null WHERE NumLig = [pNum]"),
               0, {numLig});
}

// The fields of a recordset are known even when it has no row, so an empty table answers too.
// PAMPAvant alone is looked for.
bool hasStateColumns(dao::Database& db)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT TOP 1 * FROM ElementMvtStock"), dao::dbOpenSnapshot);
    return rs->Fields().Contains(QStringLiteral("PAMPAvant"));
}

// The stock row (positioned on by the caller): the movement's quantity
// moved by `shift`, and the average replayed.
bool writeRow(dao::Recordset* stocks, const QString& type, double shift, double pamp)
{
    const int q = NombreDecimales("Q");
    // The row keeps two running totals, so the shift goes to QttAppro for type E and to QttConso
    // for any other. Taking out a consumption of 4 passes -4 and turns a QttConso of 30 into 26.
    const QString field = type == QLatin1String("E") ? QStringLiteral("QttAppro") : QStringLiteral("QttConso");
    stocks->Edit();
    const double quantity = Arrondit(stocks->Fields(field).Value().toDouble(), q);
    stocks->Fields(field).SetValue(quantity + shift);
    stocks->Fields(QStringLiteral("PAMP")).SetValue(pamp);
    if (EnregistreModif(stocks) == 0)
        return true;
    // The recordset belongs to the caller, so a failed write must not leave an edit pending on it.
    try {
        stocks->CancelUpdate();
    } catch (const runtime::RuntimeError&) {
        // Nothing was pending any more.
    }
    return false;
}

} // namespace

// True also when there was nothing to do, because the movement or the stock row is missing. False
// when the transaction did not start, a write failed or the commit reported an error.
bool RetireDuStock(dao::Database& db, dao::Recordset* stocks, qint64 numLig, bool arrondi)
{
    std::optional<Movement> m = readMovement(db, numLig);
    if (!m)
        return true;
    // The rounded figures serve both for the replay and for the quantity taken off the stock row.
    // If they move the average by more than kSameAverage from what the history recorded, the
    // replay gives none.
    if (arrondi) {
        m->quantite = Arrondit(m->quantite, NombreDecimales("Q"));
        m->prix = Arrondit(m->prix, NombreDecimales("P"));
    }
    // Also positions `stocks` on the row that the average is read from and that writeRow edits.
    if (!ChercheCle(stocks, QStringLiteral("="), {m->code}))
        return true;
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return false;
    std::vector<NewState> states;
    const double current = stocks->Fields(QStringLiteral("PAMP")).Value().toDouble();
    const std::optional<double> pamp = replayedAverage(db, *m, std::nullopt, current, states);
    if (!pamp) {
        if (!SuppMouvement(m->code, m->type, m->quantite, m->prix, stocks))
            return false;
    } else {
        writeStates(db, states);
        if (!writeRow(stocks, m->type, -m->quantite, *pamp))
            return false;
    }
    return transaction.commit() == 0;
}

bool ChangeMouvement(dao::Database& db, dao::Recordset* stocks, qint64 numLig, double quantite, double prix)
{
    const std::optional<Movement> m = readMovement(db, numLig);
    if (!m)
        return true;
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return false;
    // Code, type and kept state stay those of `m`, so the type of a movement cannot change here.
    Movement change = *m;
    change.quantite = quantite;
    change.prix = prix;
    std::vector<NewState> states;
    std::optional<double> pamp;
    // A missing stock row leaves `pamp` empty and so leads to SuppMouvement and AppliqueMouvement,
    // where RetireDuStock would return at once.
    if (ChercheCle(stocks, QStringLiteral("="), {m->code}))
        pamp = replayedAverage(db, *m, change, stocks->Fields(QStringLiteral("PAMP")).Value().toDouble(), states);
    if (!pamp) {
        // The old figures go out before the new ones come in; if the first step fails, the second
        // is not tried.
        if (!SuppMouvement(m->code, m->type, m->quantite, m->prix, stocks)
            || !AppliqueMouvement(m->code, m->type, quantite, prix, stocks))
            return false;
        // The state kept on this movement no longer describes what it was applied to. The columns
        // are looked for first, since an UPDATE naming an absent one would fail.
        if (hasStateColumns(db))
            forgetState(db, numLig);
    } else {
        // The states written are those of later rows; the one kept on `m` still holds, as nothing
        // before it changed.
        writeStates(db, states);
        if (!writeRow(stocks, m->type, quantite - m->quantite, *pamp))
            return false;
    }
    return transaction.commit() == 0;
}
