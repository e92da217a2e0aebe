/*
 * Records stock movements of supplies and keeps each article's quantities and average price in
 * step with them. EntreeStock and SortieStock write the movement and the stock row in one
 * LockedTransaction, whereas AppliqueMouvement and SuppMouvement touch only the stock row. All
 * four reach applyToRow, which needs the row already in edit or add mode. The state before a
 * movement is noted on its own row, so it must be read before the stock changes. AnnuleMouvements
 * undoes a set of movements, latest first, through RetireDuStock.
 */
#include "library/stock/MouvementsStock.h"

#include "company/settings/DecimalSettings.h"
#include "core/format/Arrondit.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "library/stock/AverageCost.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>

#include <vector>

namespace {

bool isSupply(dao::Recordset* articles, const QString& code)
{
    // The type is read from the row the search has just reached, so an unknown code stops at the
    // first test and is not a supply.
    return ChercheCle(articles, QStringLiteral("="), {code})
        && articles->Fields(QStringLiteral("Type")).Value().toString() == QLatin1String("F");
}

double number(dao::Recordset* rs, const char* field)
{
    return rs->Fields(QString::fromLatin1(field)).Value().toDouble();
}

// A write that failed leaves no edit pending in the caller's recordset.
bool save(dao::Recordset* rs)
{
    // EnregistreModif returns 0 on success; any other result has the pending edit cancelled, so
    // the caller can use the recordset again.
    if (EnregistreModif(rs) == 0)
        return true;
    try {
        rs->CancelUpdate();
    } catch (const runtime::RuntimeError&) {
        // Nothing was pending any more.
    }
    return false;
}

bool addMovement(dao::Recordset* mouvements, dao::Recordset* stocks, const QString& code, const QString& type,
                 const QDate& date, double quantite, double prix, const QString& fournisseur,
                 const QString& provenance, const QString& info)
{
    mouvements->AddNew();
    // Comes after AddNew, since it sets fields of the new row, and before the caller changes the
    // stock row, whose old values it copies.
    NoteEtatAvant(mouvements, stocks, code, type == QLatin1String("E"));
    mouvements->Fields(QStringLiteral("CodeElem")).SetValue(code);
    mouvements->Fields(QStringLiteral("TypeMvt")).SetValue(type);
    mouvements->Fields(QStringLiteral("Date")).SetValue(QDateTime(date, QTime(0, 0)));
    mouvements->Fields(QStringLiteral("Quantite")).SetValue(quantite);
    mouvements->Fields(QStringLiteral("PA")).SetValue(prix);
    mouvements->Fields(QStringLiteral("Fournisseur")).SetValue(fournisseur);
    mouvements->Fields(QStringLiteral("Provenance")).SetValue(provenance);
    mouvements->Fields(QStringLiteral("Info")).SetValue(info);
    return save(mouvements);
}

// The row being edited takes the movement; exits leave the average.
// A negative quantity takes the movement back out.
void applyToRow(dao::Recordset* stocks, const QString& type, double quantite, double prix, bool average)
{
    const int q = NombreDecimales("Q");
    // Both totals are rounded to the quantity decimals before use, so that floating point residue
    // does not build up from one movement to the next.
    const double appro = Arrondit(number(stocks, "QttAppro"), q);
    const double conso = Arrondit(number(stocks, "QttConso"), q);
    if (type != QLatin1String("E")) {
        stocks->Fields(QStringLiteral("QttConso")).SetValue(conso + quantite);
        return;
    }
    // The average is weighed against the stock before this entry: with 30 in, 20 out and a PAMP of
    // 5, an entry of 10 at 7 gives (50 + 70) / 20 = 6, and QttAppro then becomes 40.
    if (average)
        stocks->Fields(QStringLiteral("PAMP")).SetValue(MoyenneApresEntree(number(stocks, "PAMP"), appro - conso, quantite, prix));
    stocks->Fields(QStringLiteral("QttAppro")).SetValue(appro + quantite);
}

void editOrAddRow(dao::Recordset* stocks, const QString& code)
{
    if (ChercheCle(stocks, QStringLiteral("="), {code})) {
        stocks->Edit();
    } else {
        stocks->AddNew();
        stocks->Fields(QStringLiteral("CodeElem")).SetValue(code);
    }
}

} // namespace

bool EntreeStock(dao::Recordset* articles, dao::Recordset* stocks, dao::Recordset* mouvements,
                 const QString& provenance, const QString& fournisseur, const QString& code, const QDate& date,
                 double quantite, double prix, const QString& info, bool sansPAMP)
{
    // Nothing to write counts as success. A negative quantity is let through here, unlike in
    // SortieStock, which ignores it.
    if (quantite == 0 || !isSupply(articles, code))
        return true;
    // Opened before the first write, so that a return ahead of commit leaves neither the movement
    // nor the stock row committed alone.
    tables::LockedTransaction transaction(*companyDatabase());
    if (!transaction.started())
        return false;
    if (!addMovement(mouvements, stocks, code, QStringLiteral("E"), date, quantite, prix, fournisseur, provenance,
                     info))
        return false;
    // The stock row changes only after the movement has been saved, because addMovement noted the
    // state that this step replaces.
    editOrAddRow(stocks, code);
    applyToRow(stocks, QStringLiteral("E"), quantite, prix, !sansPAMP);
    if (!save(stocks))
        return false;
    return transaction.commit() == 0;
}

bool SortieStock(dao::Recordset* articles, dao::Recordset* stocks, dao::Recordset* mouvements,
                 const QString& provenance, const QString& code, const QDate& date, double quantite, double prix,
                 const QString& info)
{
    if (quantite <= 0 || !isSupply(articles, code))
        return true;
    tables::LockedTransaction transaction(*companyDatabase());
    if (!transaction.started())
        return false;
    // A price of 0 stands for no price given; without a stock row there is no average to take, and
    // it stays 0.
    if (prix == 0 && ChercheCle(stocks, QStringLiteral("="), {code}))
        prix = number(stocks, "PAMP");
    if (!addMovement(mouvements, stocks, code, QStringLiteral("S"), date, quantite, prix, QString(), provenance, info))
        return false;
    // The search is made again to place the recordset on the article's row before Edit; when there
    // is none, the movement is committed alone.
    if (ChercheCle(stocks, QStringLiteral("="), {code})) {
        stocks->Edit();
        applyToRow(stocks, QStringLiteral("S"), quantite, prix, false);
        if (!save(stocks))
            return false;
    }
    return transaction.commit() == 0;
}

void NoteEtatAvant(dao::Recordset* mouvement, dao::Recordset* stocks, const QString& code, bool creeLigne)
{
    if (!mouvement->Fields().Contains(QStringLiteral("PAMPAvant")))
        return; // a company file not reorganised since: nothing kept
    // A row the movement creates starts from nothing.
    QVariant pamp = creeLigne ? QVariant(0.0) : QVariant();
    // Both values start at 0 when the movement will create the row and at null otherwise; null is
    // stored as no noted state.
    QVariant stock = pamp;
    if (ChercheCle(stocks, QStringLiteral("="), {code})) {
        const int q = NombreDecimales("Q");
        pamp = number(stocks, "PAMP");
        // The stock is entries less exits, so 30 in and 20 out are noted as 10.
        stock = Arrondit(number(stocks, "QttAppro"), q) - Arrondit(number(stocks, "QttConso"), q);
    }
    mouvement->Fields(QStringLiteral("PAMPAvant")).SetValue(pamp);
    mouvement->Fields(QStringLiteral("StockAvant")).SetValue(stock);
}

void OublieEtatAvant(dao::Recordset* mouvement)
{
    if (!mouvement->Fields().Contains(QStringLiteral("PAMPAvant")))
        return;
    mouvement->Fields(QStringLiteral("PAMPAvant")).SetValue(QVariant());
    mouvement->Fields(QStringLiteral("StockAvant")).SetValue(QVariant());
}

bool AppliqueMouvement(const QString& code, const QString& type, double quantite, double prix, dao::Recordset* stocks)
{
    // The average is always recomputed for an entry on this path, which has no counterpart to
    // sansPAMP.
    editOrAddRow(stocks, code);
    applyToRow(stocks, type, quantite, prix, true);
    return save(stocks);
}

// Taking a movement back out is applying its opposite: the entry rule run
// backwards gives back the average the entry moved.
bool SuppMouvement(const QString& code, const QString& type, double quantite, double prix, dao::Recordset* stocks)
{
    // An article without a stock row has nothing to give back, so this succeeds without creating
    // one.
    if (!ChercheCle(stocks, QStringLiteral("="), {code}))
        return true;
    stocks->Edit();
    // Undoing an entry of 10 at 7 from 20 held at 6 gives (120 - 70) / 10 = 5, the average before
    // it. If no stock would remain, the average is left as it is.
    applyToRow(stocks, type, -quantite, prix, true);
    return save(stocks);
}

bool AnnuleMouvements(dao::Database& db, dao::Recordset* stocks, const QString& condition)
{
    const QString where = QStringLiteral(" FROM ElementMvtStock WHERE ") + condition;
    // The numbers are gathered first and the snapshot released at the end of the block, so the
    // deletions below do not run under an open reading of the table.
    std::vector<qint64> numbers;
    {
        // The descending NumLig order takes the latest movement first. Rows without a code or with
        // a zero quantity are left out, as they have no effect on the stock.
        auto rows = db.OpenRecordset(QStringLiteral("SELECT NumLig, CodeElem, Quantite") + where
                                         + QStringLiteral(" ORDER BY NumLig DESC"),
                                     dao::dbOpenSnapshot);
        for (; !rows->Eof(); rows->MoveNext())
            if (!rows->Fields(1).Value().toString().isEmpty() && rows->Fields(2).Value().toDouble() != 0)
                numbers.push_back(rows->Fields(0).Value().toLongLong());
    }
    // Each one leaves the history before the next is taken back, so that
    // the replay of an older one no longer meets it.
    for (qint64 numLig : numbers) {
        // The movement is looked up by its number, so its row must still exist at this point. On
        // failure, those already taken back stay so until the caller rolls back its transaction.
        if (!RetireDuStock(db, stocks, numLig))
            return false;
        db.Execute(QStringLiteral("PARAMETERS [pNum] Long; DELETE FROM ElementMvtStock WHERE NumLig = [pNum]"), 0,
                   {numLig});
    }
    // Removes what the loop did not handle, namely the selected rows without a code or a quantity.
    db.Execute(QStringLiteral("DELETE") + where);
    return true;
}
