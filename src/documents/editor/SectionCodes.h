#pragma once

#include <QString>

namespace body {

class LineStore;

// Sections and subtotals together, the out-of-section entry apart.
inline constexpr int kMaxSections = 500;

// The first two-character code of "0-9A-Z" (first character varying
// slowest) not in `codes` (entries of three characters, "00 " first);
// empty when every pair is taken.
QString NewSectionCode(const QString& codes);

// Whether one more section or subtotal can be made; tells
// "Nombre maximum de tranches ou sous-totaux atteint" when not.
bool CanAddSection(const LineStore& store);

} // namespace body
