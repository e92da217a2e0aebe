#pragma once

#include "printing/designer/DesignerState.h"

// Deleting the selected items (the Delete key, "&Couper").
namespace printing::designer {

// Takes the undo snapshot, then removes the selected items and packs the
// others; the selection is left empty. Nothing happens (no snapshot) when
// the selection is empty. A deleted image's picture stays while the
// snapshot holds it, for "&Annuler", and goes with the snapshot.
void deleteSelection(DesignerState& state);

} // namespace printing::designer
