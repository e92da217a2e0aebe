/*
 * Creates the next progress invoice from an existing one. The header is copied whole, then the
 * columns proper to the new invoice are overwritten and its totals cleared, so the copy has to
 * come first. The two invoices are chained through FacPrec and facsuiv, and the rows follow with
 * their amounts converted. recomputeTotals fills the totals last, once the rows are there, and
 * throws when it fails, so the caller needs a transaction to undo the earlier saves.
 */
#include "documents/engine/InvoiceTransfer.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "documents/engine/TransferRows.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDateTime>

namespace {

// Written as 0.0 on the new invoice, since copyHeader has just brought over the previous invoice's
// figures.
const char* const kClearedTotals[] = {
    "Temps", "HT0", "HT1", "HT2", "HT3", "HT4", "HT5", "HTNet0", "HTNet1", "HTNet2", "HTNet3", "HTNet4", "HTNet5",
    "TVA0", "TVA1", "TVA2", "TVA3", "TVA4", "TVA5", "TotalHTNet", "TotalTVA", "TotalTTC", "Acompte", "NetAPayer",
};

QVariant today()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// Removes one pair of enclosing quotes, as a text column's default may be stored as a quoted
// expression: "\"FR\"" in quotes gives FR. A lone quote character is too short and stays.
QString unquoted(QString text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        text = text.mid(1, text.size() - 2);
    return text;
}

// Every column in table order; a Null where the column is required takes
// its default (texts) or today (dates).
void copyHeader(dao::Recordset& from, dao::Recordset& to)
{
    const dao::Fields source = from.Fields();
    const dao::Fields target = to.Fields();
    for (int i = 0; i < target.Count(); ++i) {
        const dao::Field f = target[i];
        if (!source.Contains(f.Name()))
            continue;
        QVariant value = source[f.Name()].Value();
        // Storing Null in a required column would be refused. Required columns of other types,
        // numbers for instance, still receive the Null.
        if (value.isNull() && f.Required()) {
            if (f.Type() == dao::dbText || f.Type() == dao::dbMemo)
                value = unquoted(f.DefaultValue());
            else if (f.Type() == dao::dbDate)
                value = today();
        }
        to.Fields(f.Name()).SetValue(value);
    }
}

} // namespace

bool transfereSituation(dao::Database& db, const QString& code, const TransferredInvoice& facture)
{
    auto precedente = openDocumentHeader(db, QStringLiteral("Facture"), code);
    if (!precedente)
        return false;
    const DocumentSettings& reglages = documentSettings();
    const transfer::Coefficients coef = transfer::coefficients(*precedente, facture.calculEuro);

    auto rs = transfer::editInvoice(db, facture.code);
    // This also copies Code over the one editInvoice set, hence the Code written again just below.
    copyHeader(*precedente, *rs);
    auto set = [&rs](const QString& column, const QVariant& value) { rs->Fields(column).SetValue(value); };
    set(QStringLiteral("Code"), facture.code);
    set(QStringLiteral("Date"), today());
    set(QStringLiteral("DossierEuro"), reglages.DossierEuro);
    set(QStringLiteral("CalculEuro"), facture.calculEuro);
    // Read from the new row, which holds the retention copied from the previous invoice.
    const bool retenue = readColumn(*rs, QStringLiteral("RG"), 0.0).toDouble() != 0;
    set(QStringLiteral("DateRG"), retenue ? QVariant(QDateTime(transfer::retentionRelease(), QTime(0, 0))) : QVariant());
    for (const char* column : kClearedTotals)
        set(QString::fromLatin1(column), 0.0);
    set(QStringLiteral("NumOrdre"), facture.numOrdre);
    set(QStringLiteral("FacPrec"), facture.facPrec);
    set(QStringLiteral("facsuiv"), QString());
    set(QStringLiteral("TransCompta"), false);
    saveRow(*rs);

    precedente->Edit();
    // An invoice that had no place in a series becomes number 1 once another follows it.
    if (readColumn(*precedente, QStringLiteral("NumOrdre"), 0).toInt() == 0)
        precedente->Fields(QStringLiteral("NumOrdre")).SetValue(1);
    precedente->Fields(QStringLiteral("facsuiv")).SetValue(facture.code);
    saveRow(*precedente);

    // Source and target are the same table. The copies carry facture.code, so the loop over `code`
    // does not pick them up, provided the two codes differ.
    transfer::copyRows(db, QStringLiteral("FacturePoste"), code, QStringLiteral("FacturePoste"), facture.code,
                       [](dao::Recordset&, dao::Recordset& to) {
                           // Percentage lines keep their rate for the recomputation; fixed amounts
                           // start again from zero.
                           if (!readColumn(to, QStringLiteral("ChoixPC"), false).toBool())
                               to.Fields(QStringLiteral("Montant")).SetValue(0.0);
                       });
    transfer::copyRows(db, QStringLiteral("FactureLigne"), code, QStringLiteral("FactureLigne"), facture.code,
                       [&](dao::Recordset&, dao::Recordset& to) {
                           transfer::convertCosts(to, coef);
                           const double pvOrig = readColumn(to, QStringLiteral("PvOrig"), 0.0).toDouble();
                           // The price is converted from the copied value and rounded to the
                           // unit-price decimals: with a coefficient of 6.5 and two decimals,
                           // 10.01 becomes 65.07. The rounding applies even when the coefficient
                           // is 1.
                           to.Fields(QStringLiteral("PvOrig")).SetValue(Arrondit(pvOrig * coef.prix, reglages.DecPU));
                       });

    transfer::recomputeTotals(db, facture.code);
    return true;
}
