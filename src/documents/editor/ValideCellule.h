#pragma once

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

namespace body {

class BodyDocument;

// Puts the library element `code` of line type `type` in place of line
// `ligne` (RemplaceReference unless replaced).
std::function<void(BodyDocument&, int ligne, const QString& code, QChar type)>& replaceByElement();

// The line type of a library code: the article's own type, "O" for a work,
// nothing when the library has neither.
std::optional<QChar> libraryType(BodyDocument& doc, const QString& code);

// Checks `texte`, typed into column `colonne` of line `ligne`, and carries
// it into the document. False refuses the move; the line is then unchanged.
bool ValideCellule(BodyDocument& doc, int ligne, int colonne, const QString& texte);

} // namespace body
