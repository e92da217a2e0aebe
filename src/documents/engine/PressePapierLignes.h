#pragma once

#include "documents/engine/LigneDocument.h"

#include <vector>

// The program's own clipboard of document lines, shared by every document
// body (copy and paste, the import into the body, the euro adjustment
// line); the system clipboard is never used. Each record holds a whole
// designation, so no continuation line ever sits in it.
struct LineClipboard {
    std::vector<LigneDocument> lignes; // record k at index k - 1
    bool euro = false;                 // the source document kept its amounts in euros

    bool empty() const { return lignes.empty(); }
    void clear() { lignes.clear(); }
};

LineClipboard& PressePapierLignes();
