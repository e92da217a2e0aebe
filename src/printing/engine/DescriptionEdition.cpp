/*
 * Brings an edition record into range in place, leaving its other fields alone.
 */
#include "printing/engine/DescriptionEdition.h"

#include <algorithm>

namespace printing {

QChar normalisedOutput(QChar sortie)
{
    // The letter is compared upper-cased: 'i' gives 'I', while 'x' falls back to 'E'.
    const QChar up = sortie.toUpper();
    for (char known : {kOutputScreen, kOutputPrinter, kOutputTextPrinter, kOutputSilent, kOutputArchive, kOutputFax})
        if (up == QLatin1Char(known))
            return up;
    return QLatin1Char(kOutputScreen);
}

void normalise(DescriptionEdition& e)
{
    e.Exemplaires = std::max(1, e.Exemplaires);
    e.PremierePage = std::max(1, e.PremierePage);
    e.Sortie = normalisedOutput(e.Sortie);
}

} // namespace printing
