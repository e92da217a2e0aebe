/*
 * Works out how much of a document's VAT each movement carries. Both add methods look the document
 * up, get factors, quotients and a blank detail row from shareOf, then divide the amounts of each
 * VAT code by the quotient. The detail row stays in the movement's currency, while addToMonth
 * gathers totals in the company's currency. Open tables, rate positions and results live in the
 * object, so one instance serves one computation, and the order of the movements decides which
 * rate gets which summary column.
 */
#include "taxes/vatreport/VatShares.h"

#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "taxes/vatreport/CurrencyFactors.h"

namespace taxes {

namespace {

double number(const dao::Recordset& rs, const QString& field)
{
    return rs.Fields(field).Value().toDouble();
}

bool flag(const dao::Recordset& rs, const QString& field)
{
    return rs.Fields(field).Value().toBool();
}

QDate firstDayOfMonth(const QDate& date)
{
    return QDate(date.year(), date.month(), 1);
}

// The document's total over the movement, in the movement's currency (m)
// and in the company's (c); 0 when the document's total is 0.
struct Quotients {
    double m = 0;
    double c = 0;
};

// The movement's amount must not be 0, which both add methods check beforehand. A total of 1200
// paid by a receipt of 300 in the same currency gives 4, so the receipt carries a quarter of each
// amount.
Quotients quotients(double totalTTC, const VatMovement& movement, const CurrencyFactors& f)
{
    Quotients q;
    q.m = totalTTC * f.fdm / movement.amount;
    // Both quotients measure the same ratio, reached through different currencies. When m is 0, c
    // stays 0 as well, so the callers test m before dividing by either.
    if (q.m != 0)
        q.c = totalTTC * f.fdc / (movement.amount * f.fmc);
    return q;
}

VatDetailRow detailOf(const VatMovement& movement, const QString& code)
{
    VatDetailRow row;
    row.code = code;
    row.date = movement.date;
    row.amount = movement.amount;
    row.origin = movement.origin;
    row.inEuros = movement.inEuros;
    return row;
}

} // namespace

struct VatShares::Document {
    QString code;
    double totalTTC = 0;
    bool inEuros = false;
    bool onReceipts = true;
    bool creditNote = false;
    double discount = 0;
    std::array<double, kVatCodes> ht{};
    std::array<double, kVatCodes> tva{};
    std::array<double, kVatCodes> rates{};
};

// The part of a document that one movement pays: the currency factors, the
// quotients, the sign (a credit note counts against) and the detail row.
struct VatShares::Share {
    CurrencyFactors f;
    Quotients q;
    double s = 1;
    VatDetailRow row;
};

VatShares::Share VatShares::shareOf(const Document& doc, const VatMovement& movement) const
{
    const CurrencyFactors f =
        currencyFactors(doc.inEuros, movement.inEuros, settings_.companyInEuros, settings_.euroRate);
    // The values follow the field order of `Share`, and the callers unpack them in that same
    // order.
    return {f, quotients(doc.totalTTC, movement, f), doc.creditNote ? -1.0 : 1.0, detailOf(movement, doc.code)};
}

VatShares::VatShares(dao::Database& base, VatReportSettings settings) : base_(base), settings_(std::move(settings)) {}

VatShares::~VatShares() = default;

dao::Recordset& VatShares::documents(const QString& table)
{
    // The first request for a table inserts an empty entry, filled just below. The table then
    // stays open for later movements; if opening it throws, the entry stays empty and the next
    // request tries again.
    std::shared_ptr<dao::Recordset>& rs = tables_[table];
    if (!rs)
        rs = base_.OpenTable(table, QStringLiteral("Code"));
    return *rs;
}

// Fills `into` from the row with this code, or returns false and leaves it untouched when there is
// none. The table's name decides which fields are read.
bool VatShares::find(const QString& table, const QString& code, Document& into)
{
    dao::Recordset& rs = documents(table);
    rs.Seek(QStringLiteral("="), {code});
    if (rs.NoMatch())
        return false;
    const bool customer = table != QLatin1String("FactureFour");
    const bool invoice = table != QLatin1String("Devis");
    into.code = rs.Fields(QStringLiteral("Code")).Value().toString();
    into.totalTTC = number(rs, QStringLiteral("TotalTTC"));
    into.inEuros = flag(rs, QStringLiteral("CalculEuro"));
    // Estimates carry no flag: their deposits count once the company does.
    into.onReceipts = !invoice || flag(rs, QStringLiteral("TVAEnc"));
    into.creditNote = invoice && flag(rs, QStringLiteral("Avoir"));
    // A supplier invoice stops here with its amounts and rates by code at 0, because addDeductible
    // takes them from the invoice lines and the current rates. Customer documents in turn keep a
    // discount of 0.
    if (!customer) {
        into.discount = number(rs, QStringLiteral("Escompte"));
        return true;
    }
    for (int k = 0; k < kVatCodes; ++k) {
        into.ht[k] = number(rs, QStringLiteral("HT%1").arg(k));
        into.tva[k] = number(rs, QStringLiteral("TVA%1").arg(k));
        // Code 0 keeps the rate 0, and the others are rounded here as the summary rounds them.
        if (k > 0)
            into.rates[k] = summaryRate(number(rs, QStringLiteral("Taux%1").arg(k)));
    }
    return true;
}

void VatShares::addToMonth(const QDate& date, double rate, double tva, double base)
{
    // Asking for the position registers a new rate even if the amounts are then dropped for an
    // invalid date, so the rate still uses up a column.
    const int j = rates_.position(rate);
    // Position 0 is the rate 0. An eleventh distinct non-zero rate gets position 11 and is left
    // out of the months, though its amounts remain in the detail row.
    if (j < 1 || j > kSummaryColumns || !date.isValid())
        return;
    // The first amount of a month creates its row with zeroed columns; all days of that month
    // share the one key.
    VatMonthColumn& column = result_.months[firstDayOfMonth(date)].columns[j - 1];
    column.rate = summaryRate(rate);
    column.tva += tva;
    column.base += base;
}

void VatShares::addCollected(const VatMovement& movement)
{
    // A movement of 0 has no share of anything (and would divide by 0).
    if (movement.amount == 0)
        return;
    const bool deposit = movement.origin == QLatin1String("D");
    if (deposit && !settings_.declaresOnReceipts)
        return;
    Document doc;
    if (!find(deposit ? QStringLiteral("Devis") : QStringLiteral("Facture"), movement.document, doc) || !doc.onReceipts)
        return;
    auto [f, q, s, row] = shareOf(doc, movement);
    // With a document total of 0 nothing can be shared, but the row is still appended below with
    // zero amounts by code.
    if (q.m != 0) {
        std::array<double, kVatCodes> htc{}, tvac{};
        for (int k = 0; k < kVatCodes; ++k) {
            // With 1000 before tax, 200 of VAT and a quotient of 4, the row gets 250 and 50, or
            // -250 and -50 for a credit note.
            row.ht[k] = doc.ht[k] * f.fdm / q.m * s;
            row.tva[k] = doc.tva[k] * f.fdm / q.m * s;
            htc[k] = doc.ht[k] * f.fdc / q.c * s;
            tvac[k] = doc.tva[k] * f.fdc / q.c * s;
        }
        // Amounts under code 0 or a stored rate of 0 appear in the detail row only.
        for (int k = 1; k < kVatCodes; ++k)
            if (doc.rates[k] != 0)
                addToMonth(movement.date, doc.rates[k], tvac[k], htc[k]);
    }
    result_.details.append(row);
}

// Sums quantity times `PA` for each VAT code, before rounding and discount. A code without lines
// is absent from the result, which is how addDeductible knows to skip it.
QHash<int, double> VatShares::supplierLines(const QString& code)
{
    // The invoice's code goes in as a literal of the dialect, never as it is.
    auto rs = base_.OpenRecordset(
        QStringLiteral("SELECT FactureFourLigne.CodeTva, Sum([FactureFourLigne]![Qte]*[FactureFourLigne]![PA]) AS MontantHT"
                       " FROM FactureFourLigne WHERE FactureFourLigne.Code = ")
            + sqlText(code) + QStringLiteral(" GROUP BY FactureFourLigne.CodeTva"),
        dao::dbOpenSnapshot);
    QHash<int, double> amounts;
    for (; !rs->Eof(); rs->MoveNext())
        amounts.insert(rs->Fields(0).Value().toInt(), rs->Fields(1).Value().toDouble());
    return amounts;
}

void VatShares::addDeductible(const VatMovement& movement)
{
    if (movement.amount == 0)
        return;
    Document doc;
    if (!find(QStringLiteral("FactureFour"), movement.document, doc) || !doc.onReceipts)
        return;
    auto [f, q, s, row] = shareOf(doc, movement);
    if (q.m != 0) {
        const QHash<int, double> lines = supplierLines(doc.code);
        for (int k = 0; k < kVatCodes; ++k) {
            if (!lines.contains(k))
                continue;
            // The sum is rounded before the discount and not after it: 1000 with a discount of 2
            // gives 980. At a rate of 20 the VAT is 196, so a payment of half the total, with a
            // quotient of 2, carries 490 and 98.
            const double h = Arrondit(lines.value(k), settings_.totalDecimals) * (1 - doc.discount / 100);
            // Without a rate function the rate is 0: the amount before tax is still shared, the
            // VAT is 0 and the months are left alone.
            const double r = settings_.rateOf ? settings_.rateOf(k) : 0;
            row.ht[k] = h * f.fdm / q.m * s;
            row.tva[k] = h * f.fdm * r / 100 / q.m * s;
            if (k > 0 && r != 0)
                addToMonth(movement.date, r, h * f.fdc * r / 100 / q.c * s, h * f.fdc / q.c * s);
        }
    }
    result_.details.append(row);
}

} // namespace taxes
