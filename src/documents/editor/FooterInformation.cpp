/*
 * Totals a document's lines through the document engine, then applies the footer to the result.
 * The settings and the document's rates are gathered into one context, which both the summation
 * and the footer step use, so the two work on the same rates and decimals. The order matters:
 * applyFooterAndVat completes totals that must already hold the body's sums.
 */
#include "documents/editor/FooterInformation.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/FooterVat.h"
#include "documents/engine/StoredDocument.h"
#include "documents/engine/TotaliseDocument.h"

namespace body {

namespace {

CalculationContext contextOf(const BodyDocument& doc)
{
    CalculationContext c;
    c.settings = documentSettings();
    c.Taux = doc.rates();
    return c;
}

} // namespace

TotauxDocument DFCalcDevFac(const BodyDocument& doc, bool)
{
    TotauxDocument t;
    TotaliseDocument(doc.store().lines(), contextOf(doc), t);
    return t;
}

TotauxDocument CalculeInfosPied(BodyDocument& doc, const TotauxDocument& actuelles, double coefficient, bool facture,
                                std::optional<bool> GardeTTC)
{
    const CalculationContext contexte = contextOf(doc);
    const int dec = contexte.settings.DecPTot;
    const bool euro = doc.opening().FlagCalcEuro;
    doc.setModified(true);

    TotauxDocument t = DFCalcDevFac(doc, facture);
    FooterInput in;
    in.CalculEuro = euro;
    in.coefficient = coefficient;
    if (facture && !doc.previousInvoice().isEmpty())
        in.previous = readPreviousInvoice(doc.database(), tablesDocument(doc.opening().TypeDF).headerTable,
                                          doc.previousInvoice());
    in.footerLines = doc.footerLines();
    // Without an explicit GardeTTC, the two VAT figures are compared after rounding to DecPTot
    // decimals: with 2 decimals, 19.601 and 19.604 count as equal and the flag stays false.
    in.deferredVat = GardeTTC.value_or(Arrondit(euro ? actuelles.TotalTVAEuro : actuelles.TotalTVA, dec)
                                       != Arrondit(euro ? actuelles.TvaReelleEuro : actuelles.TvaReelle, dec));
    in.forcedTotalInclVat = euro ? doc.totalTTCEuro() : doc.totalTTC();
    applyFooterAndVat(t, in, contexte);
    return t;
}

} // namespace body
