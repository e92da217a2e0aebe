#pragma once

#include <QString>

#include <functional>

// The "{...}" codes of display formats: fixed lists, the company's decimals
// and its state and VAT lists.
QString TraduitCodeFormat(const QString& code);

namespace company {
// The company's VAT list for "{TVA}" (built by the VAT codes when they come).
void setVatListProvider(std::function<QString()> provider);
} // namespace company
