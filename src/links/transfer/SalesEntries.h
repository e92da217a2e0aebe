#pragma once

#include "links/transfer/PieceRecord.h"
#include "links/transfer/TransferAccounts.h"

#include <QChar>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace accountingtransfer {

// A stored invoice line as the sales entries read it.
struct SalesLine {
    QChar type = QLatin1Char(' ');
    int sectionLevel = 1; // NivTr
    // NivOuv: 0 outside works, 1 a work's line or component, 2 a sub-work's.
    int workLevel = 0;
    double quantity = 0;
    double amount = 0; // net unit price in the invoice's currency
    bool excluded = false;
    int vatCode = 0;
    QString account;
};

struct FooterLine {
    double percent = 0;
    double amount = 0;
    bool onAllCodes = false; // ChoixPC
};

// The revenue of one entry: an account under a VAT code.
struct RevenueEntry {
    QString account;
    int vatCode = 0;
    double amount = 0;
};

// Accounts of the sales side, from the link settings and the company.
struct SalesAccounts {
    QString supplies;  // CompteF
    QString labour;    // CompteMO
    QString equipment; // CompteMat
    QString works;
    QString retention = QStringLiteral("411700000"); // CompteRG
    QString retentionVatRoot;                        // RacineTvaRG
    bool retentionVatSuffix = false;                 // "Suffixe Tva RG-Collectée"
    bool worksAsAWhole = false;
    // The sales account of a VAT code for an element type ("F", "M", "A").
    std::function<QString(int vatCode, QChar type)> accountOfVat;
};

struct SalesInvoice {
    QString code;
    bool creditNote = false;
    bool vatOnReceipt = false;
    QString customerAccount;
    QString customerName;
    std::array<double, 6> ht{};
    std::array<double, 6> htNet{};
    std::array<double, 6> tva{};
    double totalHTNet = 0;
    double totalTVA = 0;
    double totalTTC = 0;
    double retentionRate = 0; // RG, in %
    std::vector<SalesLine> lines;
    std::vector<FooterLine> footer;
    // The previous invoice of a progress series: its revenue per account and
    // its `HT`i, already in this invoice's currency.
    bool progress = false;
    std::map<QString, double> previousRevenue;
    std::array<double, 6> previousHT{};
};

// The revenue of the lines per account and VAT code.
std::vector<RevenueEntry> CalculeVentesFacture(const SalesInvoice& invoice, const SalesAccounts& accounts,
                                               int decimals);

struct SalesPieceResult {
    Piece piece;
    std::map<QString, double> history; // this invoice's revenue per account
};

// The records of one invoice or credit note: customer, retention, revenue,
// collected VAT and the VAT of the retention.
SalesPieceResult ecrituresFacture(const SalesInvoice& invoice, const SalesAccounts& accounts, const VatTable& vat,
                                  int decimals);

} // namespace accountingtransfer
