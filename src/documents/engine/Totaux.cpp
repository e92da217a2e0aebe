/*
 * Hands out one shared TotauxDocument, created on first call and kept afterwards.
 */
#include "documents/engine/Totaux.h"

TotauxDocument& totauxDocument()
{
    static TotauxDocument totaux;
    return totaux;
}
