#pragma once

#include <QString>

#include <functional>

namespace body {

class BodyDocument;

// Whether a supplier or subcontractor code exists (or was created). The
// window layer fills it with the record check that tells the user; until
// then the code is only looked up.
std::function<bool(BodyDocument&, const QString& code)>& supplierExists();

// Checks the supplier or subcontractor `code` for line `NumLig`, as the
// line information does: the code must exist; with `Op` 0 a supply takes
// the article's purchase price from that supplier as its cost. Types that
// have neither are accepted as they are.
bool SetFourSsTrait(BodyDocument& doc, int Op, const QString& code, int NumLig);

} // namespace body
