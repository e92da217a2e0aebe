/*
 * Takes a percentage of a positive total: 1200 at a rate of 5 gives 60.
 */
#include "documents/engine/Retenue.h"

#include "core/format/Arrondit.h"

double montantRetenue(double totalTTC, double tauxRG, int decimales)
{
    if (totalTTC <= 0 || tauxRG == 0)
        return 0;
    return Arrondit(totalTTC * tauxRG / 100.0, decimales);
}
