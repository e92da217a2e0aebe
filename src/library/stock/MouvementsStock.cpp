#include "library/stock/MouvementsStock.h"

#include "company/settings/FormatsDecimales.h"
#include "core/format/Arrondit.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>

namespace {

bool isSupply(dao::Recordset* articles, const QString& code)
{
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
    if (EnregistreModif(rs) == 0)
        return true;
    try {
        rs->CancelUpdate();
    } catch (const runtime::RuntimeError&) {
        // Nothing was pending any more.
    }
    return false;
}

bool addMovement(dao::Recordset* mouvements, const QString& code, const QString& type, const QDate& date,
                double quantite, double prix, const QString& fournisseur, const QString& provenance,
                const QString& info)
{
    mouvements->AddNew();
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

// The average after an entry of `quantite` at `prix` into `stock` held at `pamp`.
double averageAfterEntry(double pamp, double stock, double quantite, double prix)
{
    if (stock < 0)
        return prix > 0 ? prix : pamp;
    const double value = pamp * stock + quantite * prix;
    stock += quantite;
    if (stock <= 0)
        return pamp;
    const double price = Arrondit(value / stock, NombreDecimales("P"));
    return price > 0 ? price : pamp;
}

// The row being edited takes the movement; exits leave the average.
// A negative quantity takes the movement back out.
void applyToRow(dao::Recordset* stocks, const QString& type, double quantite, double prix, bool average)
{
    const int q = NombreDecimales("Q");
    const double appro = Arrondit(number(stocks, "QttAppro"), q);
    const double conso = Arrondit(number(stocks, "QttConso"), q);
    if (type != QLatin1String("E")) {
        stocks->Fields(QStringLiteral("QttConso")).SetValue(conso + quantite);
        return;
    }
    if (average)
        stocks->Fields(QStringLiteral("PAMP")).SetValue(averageAfterEntry(number(stocks, "PAMP"), appro - conso, quantite, prix));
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
    if (quantite == 0 || !isSupply(articles, code))
        return true;
    tables::LockedTransaction transaction(*companyDatabase());
    if (!transaction.started())
        return false;
    if (!addMovement(mouvements, code, QStringLiteral("E"), date, quantite, prix, fournisseur, provenance, info))
        return false;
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
    if (ChercheCle(stocks, QStringLiteral("="), {code})) {
        stocks->Edit();
        if (prix == 0)
            prix = number(stocks, "PAMP");
        applyToRow(stocks, QStringLiteral("S"), quantite, prix, false);
        if (!save(stocks))
            return false;
    }
    if (!addMovement(mouvements, code, QStringLiteral("S"), date, quantite, prix, QString(), provenance, info))
        return false;
    return transaction.commit() == 0;
}

bool AppliqueMouvement(const QString& code, const QString& type, double quantite, double prix, dao::Recordset* stocks)
{
    editOrAddRow(stocks, code);
    applyToRow(stocks, type, quantite, prix, true);
    return save(stocks);
}

// Taking a movement back out is applying its opposite: the entry rule run
// backwards gives back the average the entry moved.
bool SuppMouvement(const QString& code, const QString& type, double quantite, double prix, dao::Recordset* stocks)
{
    if (!ChercheCle(stocks, QStringLiteral("="), {code}))
        return true;
    stocks->Edit();
    applyToRow(stocks, type, -quantite, prix, true);
    return save(stocks);
}

bool AnnuleMouvements(dao::Database& db, dao::Recordset* stocks, const QString& condition)
{
    const QString where = QStringLiteral(" FROM ElementMvtStock WHERE ") + condition;
    {
        auto rows = db.OpenRecordset(QStringLiteral("SELECT CodeElem, TypeMvt, Quantite, PA") + where
                                         + QStringLiteral(" ORDER BY NumLig DESC"),
                                     dao::dbOpenSnapshot);
        for (; !rows->Eof(); rows->MoveNext()) {
            const QString code = rows->Fields(0).Value().toString();
            const double quantite = rows->Fields(2).Value().toDouble();
            if (code.isEmpty() || quantite == 0)
                continue;
            if (!SuppMouvement(code, rows->Fields(1).Value().toString(), quantite, rows->Fields(3).Value().toDouble(),
                               stocks))
                return false;
        }
    }
    db.Execute(QStringLiteral("DELETE") + where);
    return true;
}
