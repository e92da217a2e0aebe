#pragma once

namespace purchasing {

// Prices between the company's currency (the library's and the supplier
// tariffs') and an order's, with the franc/euro rate of the open company.
// Unrounded: each caller rounds to its own decimals.

// True when the order is kept in the company's currency.
bool MemeDevise(bool commandeEuro);
// A company price in the order's currency.
double VersDeviseCommande(double prix, bool commandeEuro);
// An order price in the company's currency.
double VersDeviseSociete(double prix, bool commandeEuro);

} // namespace purchasing
