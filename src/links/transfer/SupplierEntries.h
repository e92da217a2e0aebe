#pragma once

#include "links/transfer/PieceRecord.h"
#include "links/transfer/TransferAccounts.h"

#include <QString>

#include <functional>
#include <vector>

namespace accountingtransfer {

struct SupplierInvoiceLine {
    double quantity = 0;
    double price = 0;
    QString account;
    int vatCode = 0;
};

// What the entries of a supplier invoice need of it and of its supplier.
struct SupplierInvoice {
    bool creditNote = false;
    bool vatOnReceipt = false;
    double discountRate = 0; // `Escompte`, in %
    double totalHT = 0;
    double totalTVA = 0;
    double totalTTC = 0;
    double totalNet = 0;
    QString supplierAccount;
    QString supplierName;
    QString label; // "Facture " or "Avoir " + code + " " + name
    std::vector<SupplierInvoiceLine> lines;
};

// The purchase account of a VAT code when a line has none.
using PurchaseAccountOf = std::function<QString(int vatCode)>;

// The records of one supplier invoice: supplier, discount, expenses by
// account, deductible VAT, and the VAT difference beyond 1 on 758 or 658.
Piece ecrituresFactureFour(const SupplierInvoice& invoice, const VatTable& vat, int decimals,
                           const PurchaseAccountOf& purchaseAccount);

} // namespace accountingtransfer
