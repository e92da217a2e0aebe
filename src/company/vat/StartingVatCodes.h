#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <array>

namespace company {

struct StartingVatCode {
    int code;
    double rate;
    const char* note;
};

// The French rates a company starts with, the demonstration company's: none,
// reduced, intermediate (renovation works) and standard.
const std::array<StartingVatCode, 4>& startingVatCodes();

// The code a new company's articles and free lines take: the standard rate.
inline constexpr int kStartingDefaultVatCode = 3;

// The four accounts a code gets with its first rate, collected and
// deductible on debits then on receipts: 4457 0000 k, 4456 0000 k.
std::array<QString, 4> defaultVatAccounts(int code);

// Gives a company without VAT codes the starting ones, each rate with its
// accounts; true when it wrote them.
bool writeStartingVatCodes(dao::Database& db);

} // namespace company
