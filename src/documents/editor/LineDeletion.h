#pragma once

#include "documents/editor/RecalculeBloc.h"

namespace body {

class BodyDocument;
class LineStore;

// What becomes of a section heading's lines when the heading goes.
enum class HeadingContent {
    Ask,  // "Supprimer également le contenu de la tranche ?" (Oui, Non, Annuler)
    Delete,
    Keep, // they move into the enclosing section, or out of section
};

// What a deletion follows besides the figures.
struct DeletionSettings {
    RecalculSettings calcul;
    bool numerotation = true;
};

// The settings of the open document.
DeletionSettings deletionSettings(const BodyDocument& doc);

// The last line of the section headed by line `tete`: up to the next
// heading of the same or a higher level.
int sectionEnd(const LineStore& store, int tete);

// Deletes line `ligne` with its block: a work with its contents, a line
// with its continuation lines, a section heading with its section or alone
// (`contenu`); the works, sections and subtotals around it are recomputed,
// the sections and lines renumbered. Returns the line the cursor goes to,
// 0 when nothing was deleted (Annuler, or no such line).
int deleteLineWithBlock(LineStore& store, int ligne, const DeletionSettings& s, HeadingContent contenu = HeadingContent::Ask);

// Deletes lines `premiere` to `derniere`, each with its block and
// headings with their sections, once "Confirmez-vous la suppression de la
// sélection ?" is answered Oui. Returns the line the cursor goes to (the
// first remaining one at the selection's start), 0 when answered Non.
int deleteSelectedLines(LineStore& store, int premiere, int derniere, const DeletionSettings& s);

} // namespace body
