/*
 * Turns a stored customer or supplier header row into a FinancialHeader, then derives from it the
 * amount to spread over due dates and the identity of the finance document. readFinancialHeader
 * chooses the column names by party; the methods then work on the copied fields alone and do not
 * go back to the recordset.
 */
#include "documents/engine/FinancialHeader.h"

#include "core/format/Arrondit.h"
#include "documents/engine/Retention.h"
#include "documents/engine/StoredDocument.h"

#include <QDateTime>

namespace {

QDate storedHeaderDateOf(const QVariant& v)
{
    // A null column gives an invalid QDate, which callers can test with isValid().
    return v.isNull() ? QDate() : v.toDateTime().date();
}

} // namespace

bool isCustomer(const QString& genre)
{
    return genre.trimmed().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
}

FinancialHeader readFinancialHeader(const QString& genre, dao::Recordset& h)
{
    FinancialHeader e;
    e.client = isCustomer(genre);
    e.code = readColumn(h, QStringLiteral("Code")).toString();
    e.date = storedHeaderDateOf(readColumn(h, QStringLiteral("Date")));
    // The party code and the payment terms have different column names in the two tables, so
    // `client` must be set before these reads.
    e.codeTiers = readColumn(h, e.client ? QStringLiteral("CodeClient") : QStringLiteral("CodeFou")).toString();
    e.modeReg = readColumn(h, e.client ? QStringLiteral("ModReg") : QStringLiteral("ModeReg")).toString();
    e.netAPayer = readColumn(h, QStringLiteral("NetAPayer"), 0.0).toDouble();
    e.avoir = readColumn(h, QStringLiteral("Avoir"), false).toBool();
    e.calculEuro = readColumn(h, QStringLiteral("CalculEuro"), false).toBool();
    e.echeanceCreeDansFinanc = readColumn(h, QStringLiteral("EcheanceCreeDansFinanc"), false).toBool();
    // Suppliers keep the defaults here: zero rate, zero total and an invalid date.
    if (e.client) {
        e.retentionRate = readColumn(h, QStringLiteral("RG"), 0.0).toDouble();
        e.totalTTC = readColumn(h, QStringLiteral("TotalTTC"), 0.0).toDouble();
        e.dateRG = storedHeaderDateOf(readColumn(h, QStringLiteral("DateRG")));
    }
    return e;
}

double FinancialHeader::retention(int decimales) const
{
    if (!client || avoir)
        return 0;
    return retentionAmount(totalTTC, retentionRate, decimales);
}

double FinancialHeader::amountToSchedule(int decimales) const
{
    // With 1200.00 to pay and a retention of 60.00, 1140.00 is left to spread.
    return Arrondit(netAPayer - retention(decimales), decimales);
}

FinancialDocument FinancialHeader::document() const
{
    FinancialDocument d;
    d.TypeDoc = TypeDocumentFinancier(client ? QStringLiteral("C") : QStringLiteral("F"), avoir);
    d.NumeroDoc = code;
    d.CodeTiers = codeTiers;
    d.Devise = calculEuro ? QStringLiteral("E") : QStringLiteral("F");
    d.DateDocument = date;
    return d;
}
