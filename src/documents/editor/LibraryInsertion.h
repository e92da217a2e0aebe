#pragma once

#include "documents/editor/PriceCascade.h"

#include <QChar>
#include <QString>

#include <optional>

namespace body {

class BodyDocument;

// Where and how a library element goes into the body.
struct InsertionContext {
    // An article's work level; for a work, the level of the place (0 in
    // the open, 1 inside a work), the work taking one more.
    quint8 niveau = 0;
    double quantite = 1;
    bool nonEdit = false;
    bool variante = false;
    bool selection = false;
    // The rates of the enclosing work (and at level 2 of the sub-work).
    std::optional<WorkRates> ouvrage;
    // The supplier or subcontractor the lines take, when there is one.
    QString fournisseur;
    QString formuleMetre;
    // Whether the enclosing work or section is recomputed afterwards.
    bool recalcule = true;
};

struct InsertionResult {
    bool found = false;
    int derniere = 0; // the last line written
    int visibles = 0; // lines added that the display mode shows
};

// Writes the library article `code` at line `ligne` (an empty line put
// there by the caller) with its continuation lines after it.
InsertionResult InsereArticle(BodyDocument& doc, int ligne, const QString& code, const InsertionContext& c);

// Writes the library work `code` at line `ligne` with its text and its
// components (and their own components for a sub-work), then recomputes it.
InsertionResult InsereOuvrage(BodyDocument& doc, int ligne, const QString& code, const InsertionContext& c);

// The context of a line put before line `ligne`: its level, the rates and
// the supplier of the work it falls in, the flags of its section.
InsertionContext contextAt(BodyDocument& doc, int ligne);

// A new code typed over line `ligne`: the line (with its contents when it
// is a work) gives way to the element at the same level. The last line
// written.
int RemplaceReference(BodyDocument& doc, int ligne, const QString& code, QChar type);

} // namespace body
