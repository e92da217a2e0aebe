#pragma once

#include "core/format/Texte.h"
#include "platform/dao/Forward.h"

#include <QString>

// Family codes: dotted paths of at most 16 characters, each level ended by
// "." ("01.", "01.02."); the level is the number of dots.

// Trimmed, blanks made dots, the final dot added; "" when empty or longer
// than 16 characters before or after.
QString NettoieCode(const QString& code);
quint8 NiveauCodeFamille(const QString& code);
// "01.02.03." gives "01.02."; a first-level code has no parent ("").
QString CodeFamilleParent(const QString& code);
// Adds the missing ancestors of the code to the family table (on its code
// index), labelled "Libellé à définir"; all of them or none. False when a
// write failed (reported).
bool CreeFamillesParentes(dao::Recordset* familles, const QString& code);
