/*
 * Turns a document header's rates into the text of a VAT choice list; the second function needs no
 * recordset.
 */
#include "documents/engine/HeaderVat.h"

#include "documents/engine/StoredDocument.h"
#include "platform/runtime/Format.h"

QString documentVatList(dao::Recordset& header)
{
    return vatListOfRates(readHeaderRates(header));
}

QString vatListOfRates(const ParCodeTva& taux)
{
    QString liste = QStringLiteral("&0 - Aucun");
    for (int i = 1; i <= 5; ++i) {
        const double t = taux[static_cast<std::size_t>(i)];
        // A zero rate is skipped without renumbering: rates in slots 1 and 3 keep codes &1 and &3.
        if (t != 0)
            liste += QStringLiteral(";&%1 - ").arg(i) + runtime::Format(t, QStringLiteral("0.00"))
                     + QStringLiteral(" %");
    }
    return liste + QStringLiteral(";#F");
}
