/*
 * Keeps the single cache that the print value functions share, and the replaceable function that
 * sums a document's lines.
 */
#include "documents/printvalues/CacheEdition.h"

#include "documents/engine/TotaliseDocument.h"

namespace printvalues {

CacheEdition& cacheEdition()
{
    static CacheEdition cache;
    return cache;
}

namespace {

DocumentTotaller& totaller()
{
    static DocumentTotaller t;
    return t;
}

const DocumentTotaller& standardTotaller()
{
    static const DocumentTotaller t = [](std::span<const LigneDocument> lignes, const CalculationContext& contexte,
                                         TotauxDocument& totaux) { TotaliseDocument(lignes, contexte, totaux); };
    return t;
}

} // namespace

void setDocumentTotaller(DocumentTotaller t)
{
    totaller() = std::move(t);
}

const DocumentTotaller& documentTotaller()
{
    // An empty function counts as none set: passing one to setDocumentTotaller brings back the
    // standard summation.
    return totaller() ? totaller() : standardTotaller();
}

} // namespace printvalues
