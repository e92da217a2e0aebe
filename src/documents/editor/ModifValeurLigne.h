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
    // change typed on a work or section over its contents. Unset:
    // recomputeAfterChange.
    std::function<void(BodyDocument&, int ligne, const std::optional<SpreadRequest>&)> recomputeBlocks;
    // The survey formula of a line follows a typed quantity.
    std::function<void(BodyDocument&, int ligne)> forceQuantite;
    // The line information, when shown, takes the line's new values.
    std::function<void(BodyDocument&, int ligne)> majInfos;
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

// What follows an accepted change of column `NumCol` (0: several) of line
// `NumLig`: numbering, survey, works and sections, the current line and
// the line information. `avant` is the line as it was, when known: the
// sections and subtotal then take the difference rather than a fresh sum.
void lineChanged(BodyDocument& doc, int NumLig, int NumCol, const std::optional<SpreadRequest>& spread,
                 bool FromAffMetre = false, const LigneDocument* avant = nullptr);

// A side form hands back line `NumLig`, changed by itself (`ScTab`, its
// number kept) or through ModifValeurLigne (`FlagModif`): the line's
// works and sections follow. True when something changed.
bool MajBlocExterne(BodyDocument& doc, int NumLig, const std::optional<LigneDocument>& ScTab, bool FlagModif);

// Recomputes the sub-work, work and sections that line `ligne` lies in,
// and the subtotals.
void recomputeEnclosingBlocks(BodyDocument& doc, int ligne);

// After a change of line `ligne`: a work, sub-work or section spreads the
// change over its contents and is recomputed; then the works it lies in.
// The sections and the subtotal around it take the difference of its
// amounts (of its work's, for a component) from `avant`, the line as it
// was; without it, or when its VAT code changed, they are summed afresh.
void recomputeAfterChange(BodyDocument& doc, int ligne, const std::optional<SpreadRequest>& spread,
                          const LigneDocument* avant = nullptr);

// Recomputes every sub-work, work and section of the body.
void recomputeAllBlocks(BodyDocument& doc);

} // namespace body
