#pragma once

#include "library/globalupdate/CatalogueMaj.h"

#include <QVariant>

// An item's stored value as its read-only copy shows it beside the new one:
// booleans "O"/"N", dates "DD/MM/YY", numbers as the entry field reads
// them, anything else as text.
QString texteActuel(const ChampMaj& champ, const QVariant& valeur);

// The text whose width an entry field is given: "Non" for booleans, a run of
// "9" for numbers (integer digits, "." and decimals of the format), a date,
// the widest choice, an account sample, or the column's size in letters.
// `format` is the one the field is given.
QString echantillonLargeur(const ChampMaj& champ, const QString& format);
