#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <array>

// The company's VAT codes 0 to 5 as the VAT rates window edits them, read
// from and saved into `Tva`, with the default code and the choice between
// declaring VAT on debits or on receipts.
namespace taxes {

inline constexpr int kVatCodeCount = 6;
// Accounts entered in the window: collected and deductible, on debits and
// on receipts; the other four: sales and purchase of supplies, labour and
// equipment sales.
inline constexpr int kEnteredAccounts = 4;
inline constexpr int kOtherAccounts = 4;

struct VatCode {
    double rate = 0;
    std::array<QString, kEnteredAccounts> accounts{};
    std::array<QString, kOtherAccounts> others{};

    bool operator==(const VatCode&) const = default;
};

struct VatRates {
    std::array<VatCode, kVatCodeCount> codes{};
    QString note;
    int defaultCode = 0;
    bool onReceipts = false;

    bool operator==(const VatRates&) const = default;
};

VatRates loadVatRates(dao::Database& base);

// The first code with a rate whose debit account is missing: the field to
// give the focus (5 x (code - 1) + column) and the message; -1 when valid.
struct VatProblem {
    int field = -1;
    QString message;
};
VatProblem checkVatRates(const VatRates& rates);

// Writes `Tva` (row 0 with the note and its other accounts, one row per code
// with a rate) and `TvaEnc` in one transaction, then the default code and
// the company VAT list. A failure on the way leaves all of it as it was and
// is thrown.
void saveVatRates(dao::Database& base, const VatRates& rates);

} // namespace taxes
