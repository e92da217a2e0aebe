#pragma once

namespace followup {

// What a price of a document or order kept in euros (or not) is multiplied
// by to be in the company's currency.
double currencyFactor(bool inEuros);

} // namespace followup
