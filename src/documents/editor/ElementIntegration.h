#pragma once

#include <QStringList>

namespace body {

class BodyDocument;

struct IntegrationResult {
    int inseres = 0;  // elements written
    int premiere = 0; // first line written, 0 when none
    int derniere = 0; // last line written
    int visibles = 0; // lines added that the display mode shows
};

// Writes the library elements `codes` (works when `ouvrages`) in list
// order, the first before line `ligne` at its level, each next one after
// the previous. Works refused by the nesting rules (told) and elements
// gone from the library are skipped.
IntegrationResult IntegreElements(BodyDocument& doc, int ligne, const QStringList& codes, bool ouvrages);

} // namespace body
