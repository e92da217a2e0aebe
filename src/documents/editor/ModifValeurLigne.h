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
// the line information.
void lineChanged(BodyDocument& doc, int NumLig, int NumCol, const std::optional<SpreadRequest>& spread,
                 bool FromAffMetre = false);

// A side form hands back line `NumLig`, changed by itself (`ScTab`, its
// number kept) or through ModifValeurLigne (`FlagModif`): the line's
// works and sections follow. True when something changed.
bool MajBlocExterne(BodyDocument& doc, int NumLig, const std::optional<LigneDocument>& ScTab, bool FlagModif);

// Sums again, from their contents, the sub-work, work and sections that
// line `ligne` lies in, innermost first.
void recomputeEnclosingBlocks(BodyDocument& doc, int ligne);

// Sums again every sub-work, work and section of the body, innermost first.
void recomputeAllBlocks(BodyDocument& doc);

} // namespace body
