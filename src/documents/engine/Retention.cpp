/*
 * Takes a percentage of a positive total: 1200 at a rate of 5 gives 60.
 */
#include "documents/engine/Retention.h"

#include "core/format/Arrondit.h"

double retentionAmount(double totalTTC, double retentionRate, int decimales)
{
    if (totalTTC <= 0 || retentionRate == 0)
        return 0;
    return Arrondit(totalTTC * retentionRate / 100.0, decimales);
}
