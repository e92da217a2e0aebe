#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <vector>

namespace body {

class LineStore;

// Adds one display piece to a designation being rebuilt: right-trimmed,
// after a blank unless the text so far ends with a blank or a line feed or
// the piece starts with one; CR LF follows a piece ending on a hard break.
void appendPiece(QString& texte, const QString& piece, bool sautLigne);

// The last line of the store that is not a blank free line, 0 when none.
int lastFilledLine(const LineStore& store);

// Head line `tete` as it is stored: its designation joined back from the
// continuation lines after it (up to line `dernier`), unselected.
LigneDocument joinedLine(const LineStore& store, int tete, int dernier);

// The head lines of the store up to its last non-empty line, in display
// order, as they are stored: each designation joined back from its
// continuation lines, which are not stored themselves. The stored SautLigne
// flag is the one of the last piece, where the load put it.
std::vector<LigneDocument> storedLines(const LineStore& store);

// Writes line 0 and `lignes` as NumLig 1, 2, 3 ... of document `code` in
// `table`, each row updated in place or added, and removes the rows above
// the last number and those below 0. The caller holds the transaction; a
// refused write throws SaveRefused.
void writeLines(dao::Database& db, const QString& table, const QString& code, const LigneDocument& zero,
                const std::vector<LigneDocument>& lignes);

} // namespace body
