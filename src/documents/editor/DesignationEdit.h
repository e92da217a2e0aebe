#pragma once

#include <QString>

namespace body {

class BodyDocument;
class LineStore;

// The head line of the designation line `n` is a piece of.
int designationHead(const LineStore& store, int n);

// The whole designation of line `n`'s head, as the designation editor
// takes it: pieces right-trimmed, CR LF after a hard break, else a blank.
QString designationText(const LineStore& store, int n);

// Puts an edited designation back on line `n`'s head: a section takes it
// whole; other lines are cut again, reusing their continuation lines,
// adding or deleting some as the text needs.
void ReformeDesignation(BodyDocument& doc, int n, const QString& texte);

// Every designation cut again to the Désignation column's width, after the
// column changed. The text stays as it is: the document is not modified.
void RecoupeDesignations(BodyDocument& doc);

} // namespace body
