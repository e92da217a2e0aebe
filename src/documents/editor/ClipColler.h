#pragma once

namespace body {

class BodyDocument;

// The lines a paste wrote; none when nothing was pasted.
struct PastedLines {
    int premiere = 0;
    int derniere = 0;
    explicit operator bool() const { return premiere != 0; }
};

// Pastes the shared line clipboard before line `ligne`: amounts converted
// when the clipboard's currency is not the document's, sections and
// subtotals made again with new codes, works nested to fit the place, the
// place's section and flags taken. The whole document is then recomputed
// and its lines renumbered. Nothing happens with an empty clipboard;
// "Intégration impossible !" refuses a place the records cannot go to.
PastedLines ClipColler(BodyDocument& doc, int ligne);

} // namespace body
