#pragma once

#include "taxes/vatreport/RateColumns.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <functional>

// What the report of VAT on receipts and payments reads and writes.
namespace taxes {

inline constexpr int kVatCodes = 6;

// A receipt from a customer or a payment to a supplier, as the finance
// program gives it.
struct VatMovement {
    QString origin;         // "D": a deposit on an estimate
    QString document;       // code of the document paid
    bool inEuros = false;
    QDate date;
    double amount = 0;
};

// One row of the detail table, in the movement's currency.
struct VatDetailRow {
    QString code;
    QDate date;
    double amount = 0;
    QString origin;
    bool inEuros = false;
    std::array<double, kVatCodes> ht{};
    std::array<double, kVatCodes> tva{};
};

struct VatMonthColumn {
    double rate = 0;
    double tva = 0;
    double base = 0;
};

// One month of the summary, in the company's currency; column j is at j - 1.
struct VatMonthRow {
    std::array<VatMonthColumn, kSummaryColumns> columns{};
};

struct VatReportResult {
    QList<VatDetailRow> details;
    QMap<QDate, VatMonthRow> months;    // by the month's first day
};

// The company settings the computation depends on.
struct VatReportSettings {
    bool companyInEuros = true;
    double euroRate = 6.55957;          // francs for one euro
    bool declaresOnReceipts = false;    // deposits on estimates count
    int totalDecimals = 2;
    std::function<double(int code)> rateOf;     // today's rate of a VAT code

    // From the open company.
    static VatReportSettings fromCompany();
};

// "01/MM/YYYY", the text of a summary row's month.
QString monthText(const QDate& firstDay);

} // namespace taxes
