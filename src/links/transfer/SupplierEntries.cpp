/*
 * Builds the records of one supplier invoice: supplier and discount on one side, expenses and
 * deductible VAT on the other. Expenses come before VAT because their loop fills the VAT totals
 * per code. That computed VAT is reduced by the discount and compared with the invoice's own
 * totals. A small difference is spread over the VAT amounts, a larger one gets its own record.
 */
#include "links/transfer/SupplierEntries.h"

#include "links/transfer/Amounts.h"
#include "platform/runtime/Format.h"

#include <cmath>

namespace accountingtransfer {

namespace {

// One account under one VAT code; vatCode is already within 0 to 5 and serves as an array index.
struct Expense {
    QString account;
    int vatCode;
    double amount;
};

// Adds up the lines by account and VAT code, in order of first appearance. Lines that round to 0
// are dropped. The account is the line's own, else the one purchaseAccount gives for the code,
// else 606000000.
std::vector<Expense> expenses(const SupplierInvoice& invoice, int decimals, const PurchaseAccountOf& purchaseAccount)
{
    std::vector<Expense> result;
    for (const SupplierInvoiceLine& line : invoice.lines) {
        const double amount = roundAmount(line.quantity * line.price, decimals);
        if (amount == 0)
            continue;
        // A code outside 0 to 5 counts as 0, which keeps the later indexing of the six-entry VAT
        // tables in range.
        const int code = line.vatCode >= 0 && line.vatCode <= 5 ? line.vatCode : 0;
        QString account = line.account;
        if (account.isEmpty() && purchaseAccount)
            account = purchaseAccount(code);
        if (account.isEmpty())
            account = QStringLiteral("606000000");
        auto it = std::find_if(result.begin(), result.end(),
                               [&](const Expense& e) { return e.account == account && e.vatCode == code; });
        if (it == result.end())
            result.push_back({account, code, amount});
        else
            it->amount = roundAmount(it->amount + amount, decimals);
    }
    return result;
}

} // namespace

Piece ecrituresFactureFour(const SupplierInvoice& invoice, const VatTable& vat, int decimals,
                           const PurchaseAccountOf& purchaseAccount)
{
    // Debit positive for an invoice; a credit note takes the other side.
    const double side = invoice.creditNote ? -1 : 1;
    Piece piece;
    const double discount = roundAmount(invoice.totalHT * invoice.discountRate / 100, decimals);
    if (invoice.totalNet != 0) {
        PieceRecord supplier;
        supplier.account = invoice.supplierAccount.isEmpty() ? QStringLiteral("401000000") : invoice.supplierAccount;
        supplier.amount = -side * invoice.totalNet;
        supplier.shortLabel = invoice.supplierName;
        supplier.thirdParty = true;
        piece.push_back(supplier);
        if (discount != 0) {
            // A positive discount goes to the account for discounts obtained (765), a negative one
            // to 665.
            const auto [name, root] = ComptaCompteEscompte(discount > 0);
            PieceRecord r;
            r.account = root;
            r.amount = -side * discount;
            r.shortLabel = name;
            r.longLabel = QStringLiteral("Escompte ") + runtime::Format(invoice.discountRate, QStringLiteral("#0.00"))
                          + QStringLiteral(" % ") + invoice.label;
            piece.push_back(r);
        }
    }

    std::array<double, 6> vatByCode{};
    for (const Expense& e : expenses(invoice, decimals, purchaseAccount)) {
        PieceRecord r;
        r.account = e.account;
        r.amount = side * e.amount;
        r.shortLabel = QStringLiteral("Achat");
        piece.push_back(r);
        // VAT is computed and rounded per expense entry, before the discount: 1000 at 20 % adds
        // 200 to its code.
        vatByCode[e.vatCode] =
            roundAmount(vatByCode[e.vatCode] + roundAmount(e.amount * vat[e.vatCode].rate / 100, decimals), decimals);
    }

    std::vector<int> withVat;
    double computed = 0;
    // Starts at 1: code 0 gets no VAT record. With a 2 % discount, the 200 above becomes 200 *
    // 0.98 = 196.
    for (int code = 1; code <= 5; ++code) {
        vatByCode[code] = roundAmount(vatByCode[code] * (1 - invoice.discountRate / 100), decimals);
        computed += vatByCode[code];
        if (vatByCode[code] != 0)
            withVat.push_back(code);
    }
    // What the records lack to balance. For HT 1000, discount 20, VAT 196, TTC 1196 and net 1176:
    // 20 + 196 - 196 - (1196 - 1176) = 0. Had the invoice stated VAT 196.02, with TTC 1196.02 and
    // net 1176.02, the result would be 0.02.
    const double difference =
        roundAmount(discount + invoice.totalTVA - computed - (invoice.totalTTC - invoice.totalNet), decimals);
    // A difference of exactly 1 is still spread. The separate record below is for larger ones, so
    // a difference is never handled both ways.
    const bool spread = difference != 0 && std::fabs(difference) <= 1;
    if (spread)
        spreadInTenths(vatByCode, withVat, difference, decimals);

    for (int code = 1; code <= 5; ++code) {
        if (vatByCode[code] == 0)
            continue;
        const VatRow& row = vat[code];
        // VAT due on receipt has its own account per code; an empty one falls back to 445600000.
        QString account = invoice.vatOnReceipt ? row.deductibleOnReceipt : row.deductible;
        if (account.isEmpty())
            account = QStringLiteral("445600000");
        PieceRecord r;
        r.account = account;
        r.amount = side * vatByCode[code];
        r.shortLabel = QStringLiteral("Tva déductible ") + rateText(row.rate) + QStringLiteral(" %");
        r.labelPrefix = r.shortLabel;
        piece.push_back(r);
    }
    if (difference != 0 && !spread) {
        const auto [name, root] = ComptaComptePerteProfit(difference > 0);
        PieceRecord r;
        r.account = root;
        r.amount = side * difference;
        r.shortLabel = name;
        piece.push_back(r);
    }
    return piece;
}

} // namespace accountingtransfer
