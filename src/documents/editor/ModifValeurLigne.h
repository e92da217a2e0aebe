#pragma once

#include "documents/editor/PriceCascade.h"

#include <QVariant>

#include <functional>
#include <optional>

namespace body {

class BodyDocument;

// What follows a change of one line beyond the line itself.
struct LineChangeHooks {
    // Recomputes the works and sections the line belongs to, and spreads a
    // change typed on a work or section over its contents. Unset: the
    // enclosing blocks are summed again (recomputeEnclosingBlocks).
    std::function<void(BodyDocument&, int ligne, const std::optional<SpreadRequest>&)> recomputeBlocks;
    // The survey formula of a line follows a typed quantity.
    std::function<void(BodyDocument&, int ligne)> forceQuantite;
};

LineChangeHooks& lineChangeHooks();

// The settings of a change to line `ligne` of the open document.
CascadeSettings cascadeSettings(BodyDocument& doc, int ligne);

// Stores `ValExterne` (when given) into column `NumCol` of line `NumLig`
// (kOutOfSectionLine: the out-of-section record) and spreads it over the
// line, its work and its section. False when the value is refused; the
// line then keeps its values.
bool ModifValeurLigne(BodyDocument& doc, int NumLig, int NumCol, const QVariant& ValExterne = QVariant(),
                      bool FromAffMetre = false);

// Sums again, from their contents, the sub-work, work and sections that
// line `ligne` lies in, innermost first.
void recomputeEnclosingBlocks(BodyDocument& doc, int ligne);

} // namespace body
