#pragma once

#include <QString>

// `Tiers`: customers and suppliers read as one list of parties, for the
// editions addressed to both. Neither table keeps a family or a sector of
// its own: the family is the kind of party ("Client" or "Fournisseur") and
// the sector the département, the first two characters of the postcode.
namespace schema::company {

inline constexpr const char* kTiersView = "Tiers";
inline constexpr const char* kFamilleClient = "Client";
inline constexpr const char* kFamilleFournisseur = "Fournisseur";

// The statement that makes the view (3010 when it exists).
QString tiersViewStatement();

} // namespace schema::company
