#pragma once

#include "printing/designer/DesignerState.h"

#include <QStringList>

// Deleting the selected items (the Delete key, "&Couper").
namespace printing::designer {

// Takes the undo snapshot, then removes the selected items and packs the
// others; the selection is left empty. Returns the picture files of the
// images removed, for removeUnusedImageFiles; nothing when the selection
// was empty (and no snapshot is taken).
QStringList deleteSelection(DesignerState& state);

// Removes the files of `pending` that neither the layout nor the undo
// snapshot uses any more, and drops them from the list: an image deleted
// and brought back by "&Annuler" keeps its picture.
void removeUnusedImageFiles(const DesignerState& state, QStringList& pending);

} // namespace printing::designer
