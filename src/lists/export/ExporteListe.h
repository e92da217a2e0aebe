#pragma once

namespace lists {

class frmZUVListe;

// Copies the lines of the list's current view, its shown columns in view
// order, to the destination of `kind` (an ExportKind), asking for the file
// or table first. Shows its own messages.
void ExporteListe(frmZUVListe* liste, int kind);

} // namespace lists
