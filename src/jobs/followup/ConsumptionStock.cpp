/*
 * Keeps the stock in step with the consumption history. A positive quantity is booked as an exit
 * and a negative one as an entry. History rows hold no movement number, so movementOf finds the
 * movement again from the values it was booked with, and MajStock then adjusts it, takes it back
 * or books a new one. The texts built here are part of that search, so changing their wording
 * would cut existing movements off from their history rows.
 */
#include "jobs/followup/ConsumptionStock.h"

#include "core/format/SqlText.h"
#include "library/stock/MouvementsStock.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/dao/RowReader.h"

#include <QDateTime>

namespace followup {

namespace {

// Written on the movements booked here and required by movementOf, which keeps movements of
// another provenance out of the search.
const QString kProvenance = QStringLiteral("S");

// The tables that a booking needs, opened together and released when book returns.
struct StockTables {
    explicit StockTables(dao::Database& db)
        : articles(db.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"))),
          stocks(db.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"))),
          mouvements(db.OpenRecordset(QStringLiteral("ElementMvtStock"), dao::dbOpenTable))
    {
    }
    std::unique_ptr<dao::Recordset> articles;
    std::unique_ptr<dao::Recordset> stocks;
    std::unique_ptr<dao::Recordset> mouvements;
};

// An exit for a quantity consumed, an entry for a quantity returned.
bool book(dao::Database& db, const QString& suivi, const QString& code, const QDate& date, double quantite,
          double prix)
{
    StockTables t(db);
    if (quantite > 0)
        return SortieStock(t.articles.get(), t.stocks.get(), t.mouvements.get(), kProvenance, code, date, quantite,
                           prix, consumptionText(suivi));
    // Movements hold positive quantities and their type gives the direction, so a return of -3 is
    // booked as an entry of 3.
    if (quantite < 0)
        return EntreeStock(t.articles.get(), t.stocks.get(), t.mouvements.get(), kProvenance, QString(), code, date,
                           -quantite, prix, returnText(suivi));
    // A quantity of zero moves nothing and counts as success.
    return true;
}

// The movement a history row of `quantite` at `prix` made: its number, 0
// when there is none.
int movementOf(dao::Database& db, const QString& suivi, const QString& code, const QDate& date, double quantite,
               double prix)
{
    // The sign selects the type, the text and the positive quantity to look for, mirroring what
    // book wrote.
    const bool retour = quantite < 0;
    int numLig = 0;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pType] Text, [pProv] Text, [pCode] Text, [pInfo] Text, [pDate] DateTime,"
                                 " [pQte] Double, [pPrix] Double; SELECT NumLig FROM ElementMvtStock"
                                 " WHERE TypeMvt = [pType] AND Provenance = [pProv] AND CodeElem = [pCode]"
                                 " AND Info = [pInfo] AND Date = [pDate] AND Quantite = [pQte] AND PA = [pPrix]"
                                 " ORDER BY NumLig"),
                  [&](const dao::RowReader& row) {
                      // Identical movements can exist, for instance the same quantity typed twice
                      // on one day. The lowest number is taken, and any of them would do since
                      // their values are equal.
                      if (numLig == 0)
                          numLig = row.Int(0);
                  },
                  {retour ? QStringLiteral("E") : QStringLiteral("S"), kProvenance, code,
                   retour ? returnText(suivi) : consumptionText(suivi), QDateTime(date, QTime(0, 0)),
                   retour ? -quantite : quantite, prix});
    return numLig;
}

// Takes the old movement back out of the stock and deletes it, by the
// stock's one rule for taking a movement back.
bool takeBack(dao::Database& db, const QString& code, int numLig)
{
    auto stocks = db.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
    return AnnuleMouvements(db, stocks.get(), QStringLiteral("NumLig = ") + QString::number(numLig)
                                                  + QStringLiteral(" AND CodeElem = ") + sqlText(code));
}

} // namespace

QString consumptionText(const QString& suivi)
{
    return QStringLiteral("Suivi Consommations [") + suivi + QLatin1Char(']');
}

QString returnText(const QString& suivi)
{
    return QStringLiteral("Retour ") + consumptionText(suivi);
}

bool MajStock(dao::Database& db, const QString& suivi, const QString& code, const QDate& date, double oldQte,
              double newQte, double oldPrix, double newPrix, int mode)
{
    // Unreferenced supplies and empty codes have no stock, so callers can pass every history row
    // without sorting them first.
    if (code.startsWith(QLatin1Char('(')) || code.isEmpty())
        return true;
    if (mode == StockNewRow)
        return book(db, suivi, code, date, newQte, newPrix);
    // The old values must be those of the history row before its change, since they are the search
    // key. An old quantity of 0 made no movement.
    const int numLig = oldQte != 0 ? movementOf(db, suivi, code, date, oldQte, oldPrix) : 0;
    if (mode == StockDeletedRow) {
        // No movement left to undo: the deletion of the history row may go ahead.
        if (numLig == 0)
            return true;
        return takeBack(db, code, numLig);
    }
    if (mode != StockChangedRow)
        return true;
    // False as soon as either quantity is 0, which sends changes from or to zero to the last
    // lines.
    const bool sameSign = (oldQte > 0 && newQte > 0) || (oldQte < 0 && newQte < 0);
    // A movement purged since: booking the new quantity anew would count
    // the consumption twice, and the part purged cannot be told.
    if (numLig == 0 && sameSign)
        return true;
    if (numLig != 0 && sameSign) {
        auto stocks = db.OpenTable(QStringLiteral("ElementStock"), QStringLiteral("CodeElem"));
        const bool retour = oldQte < 0;
        // The direction is unchanged, so the movement keeps its number and takes the new positive
        // quantity: a return going from -3 to -5 passes 5.
        if (!ChangeMouvement(db, stocks.get(), numLig, retour ? -newQte : newQte, newPrix))
            return false;
        db.Execute(QStringLiteral("PARAMETERS [pQte] Double, [pPrix] Double, [pNum] Long; UPDATE ElementMvtStock"
                                  " SET Quantite = [pQte], PA = [pPrix] WHERE NumLig = [pNum]"),
                   0, {retour ? -newQte : newQte, newPrix, numLig});
        return true;
    }
    // The direction changed or one quantity is 0: the old movement is undone, then the new one
    // booked. Going from 4 to -2 removes the exit of 4 and books an entry of 2; going to 0 removes
    // the exit and books nothing.
    if (numLig != 0 && !takeBack(db, code, numLig))
        return false;
    return book(db, suivi, code, date, newQte, newPrix);
}

} // namespace followup
