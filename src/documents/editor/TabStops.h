#pragma once

#include "documents/editor/BodyColumns.h"
#include "documents/engine/LigneDocument.h"

namespace body {

class BodyDocument;

// What besides a column's own list decides whether it takes the cursor.
struct TabStopRules {
    bool worksModeD = false; // works priced from their components' total cost
    bool facture = false;
    bool avancementComposantes = false;
};

// The rules of an open document: its kind, its settings and the company's.
TabStopRules tabStopRules(const BodyDocument& doc);

// Whether the column itself lets the cursor in on the line, before the
// layout has its say (skipped columns, the designation as last resort).
bool columnTakesCursor(const ColumnDescription& column, const LigneDocument& ligne, const TabStopRules& rules);

} // namespace body
