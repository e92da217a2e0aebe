/*
 * Supplies a default line and tests whether a line carries any value.
 */
#include "documents/engine/LigneDocument.h"

LigneDocument blankLine()
{
    return LigneDocument();
}

bool LigneValorisee(const LigneDocument& ligne)
{
    return ligne.Qte != 0 || ligne.Prix.Deb != 0 || ligne.Prix.Pr != 0 || ligne.Prix.Pv != 0;
}
