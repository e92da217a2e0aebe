/*
 * Turns an entry into a QVariant whose type follows the field's kind.
 */
#include "documents/engine/LitDateSaisie.h"

#include "core/format/Dates.h"

QVariant LitDateSaisie(int typeChamp, const QString& texte, double valeur)
{
    switch (typeChamp) {
    case 1: return valeur;
    case 2: return ValideDate(texte);
    default: return texte;
    }
}
