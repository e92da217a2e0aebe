#pragma once

#include "documents/engine/Totaux.h"

#include <optional>

namespace body {

class BodyDocument;

// What the caller of a save knows beyond the body itself.
struct BodySaveRequest {
    bool quitter = false;          // leaving: the totals are recomputed even without changes
    std::optional<bool> gardeTTC;  // the footer keeps its total including VAT
    bool footerModified = false;
    bool stockFacture = false;     // the company takes invoiced supplies out of the stock
    bool confirmStock = false;     // ask before the stock exits
};

struct BodySaveResult {
    bool saved = false;
    std::optional<TotauxDocument> totaux;
    int stockShortfalls = 0;
};

// The body's own totals (top-level sections and the lines before the first
// section, options left out): true when its net total before taxes is below
// its total cost.
bool totalBelowCost(const BodyDocument& doc);

// Writes the modified lines of the body and the document's totals, with its
// stock exits for an invoice, all in one transaction: on any failure
// nothing is left written and the body keeps its lines and its modified
// flag. Without changes no line is written and the totals are recomputed
// (and, for a read-only document, only computed).
BodySaveResult EnregistreCorps(BodyDocument& doc, const BodySaveRequest& demande);

} // namespace body
