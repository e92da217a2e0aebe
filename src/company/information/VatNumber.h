#pragma once

#include <QString>

namespace company {

// The intra-community VAT number of a French company, from its SIRET: "FR",
// the key (12 + 3 × (SIREN mod 97)) mod 97 on two digits, then the SIREN (the
// SIRET's first nine digits). Spaces in the SIRET are ignored; anything but
// 14 digits gives an empty text, so nothing false is printed.
QString numeroTvaIntracommunautaire(const QString& siret);

} // namespace company
