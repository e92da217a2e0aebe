#pragma once

#include <QString>

namespace accountingtransfer {

// The text fitted to the width: an empty text counts as one blank; right
// aligned keeps its last `width` characters, left aligned its first.
QString CadreTexte(const QString& text, int width, bool rightAligned);

// An account as the Satelit program numbers it: six digits, customers
// "9" and suppliers "0" followed by the last five characters.
QString compteSatelit(const QString& account);

// The amount in `width` characters padded with "0", "." before the
// decimals; empty when it does not fit.
QString montantMasque(double amount, int decimals, int width);

// The amount with a decimal comma and two decimals ("1234,50"), empty for
// zero.
QString montantSatelit(double amount);

} // namespace accountingtransfer
