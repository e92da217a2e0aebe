#pragma once

#include "documents/editor/TextMeasure.h"

#include <QString>

#include <vector>

namespace body {

// Cuts one display line off `Txt` into `Decoup`, for a Désignation column of
// `largeurColonne`; true when the cut fell on a hard line break (CR LF).
bool DecoupeTexte(QString& Txt, QString& Decoup, const TextMeasure& mesure, int largeurColonne);

struct DisplayPiece {
    QString texte;
    bool sautLigne = false; // the piece ended at a hard line break
};

// A whole designation as its display lines: at least one, possibly empty.
std::vector<DisplayPiece> cutDesignation(const QString& libelle, const TextMeasure& mesure, int largeurColonne);

} // namespace body
