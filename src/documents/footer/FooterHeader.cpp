/*
 * Reads a document's header row into a FooterHeader, along with what other documents add to it.
 * For an invoice or a credit note it also fetches the previous invoice and the origin of the
 * progress chain: the source estimate if one is named, otherwise the first invoice reached by
 * walking back. The database is only read.
 */
#include "documents/footer/FooterHeader.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/DocumentKind.h"
#include "documents/engine/StoredDocument.h"
#include "platform/dao/Recordset.h"

#include <QSet>

namespace {

QString text(dao::Recordset& rs, const char* name)
{
    return readColumn(rs, QString::fromLatin1(name)).toString().trimmed();
}

double number(dao::Recordset& rs, const char* name)
{
    return readColumn(rs, QString::fromLatin1(name), 0.0).toDouble();
}

ChainSource sourceOf(dao::Recordset& rs)
{
    return {readColumn(rs, QStringLiteral("CalculEuro"), false).toBool(), number(rs, "TotalPv")};
}

std::optional<ChainSource> estimateSource(dao::Database& db, const QString& code)
{
    auto rs = openDocumentHeader(db, QStringLiteral("Devis"), code);
    if (!rs)
        return std::nullopt;
    return sourceOf(*rs);
}

// Walks back the previous invoices to the first of the chain. A chain that
// loops back on itself stops where it would go round again.
std::optional<ChainSource> firstInvoiceSource(dao::Database& db, QString code)
{
    // The codes already visited end the walk on a loop.
    QSet<QString> seen;
    std::optional<ChainSource> found;
    while (!code.isEmpty() && !seen.contains(code)) {
        seen.insert(code);
        auto rs = openNamedDocumentHeader(db, QStringLiteral("Facture"), code);
        if (!rs)
            break;
        // Overwritten at each step, so the result is the oldest invoice reached: from F3 back
        // through F2 to F1, it is F1. If a link is missing, the last invoice read stands as the
        // origin; if the very first is missing, there is none.
        found = sourceOf(*rs);
        // An order number of 1 marks the start of the chain. A missing number reads as 0 and stops
        // the walk too.
        if (readColumn(*rs, QStringLiteral("NumOrdre"), 0).toInt() <= 1)
            break;
        code = text(*rs, "FacPrec");
    }
    return found;
}

} // namespace

std::optional<FooterHeader> readFooterHeader(dao::Database& db, const QString& typeDF, const QString& code)
{
    const DocumentTables tables = tablesDocument(typeDF);
    auto rs = openDocumentHeader(db, tables.headerTable, code);
    if (!rs)
        return std::nullopt;
    const int dec = documentSettings().DecPTot;
    FooterHeader h;
    h.code = code;
    h.devis = tables.devis;
    h.dossierEuro = readColumn(*rs, QStringLiteral("DossierEuro"), false).toBool();
    h.calculEuro = readColumn(*rs, QStringLiteral("CalculEuro"), false).toBool();
    h.numOrdre = readColumn(*rs, QStringLiteral("NumOrdre"), 0).toInt();
    h.acompte = number(*rs, "Acompte");
    h.date = readColumn(*rs, QStringLiteral("Date")).toDate();
    h.codeClient = text(*rs, "CodeClient");
    // The letter text and the note keep their spaces, unlike the codes read through text(), which
    // are trimmed because they serve as keys.
    h.lettrePied = readColumn(*rs, QStringLiteral("LettrePied")).toString();
    h.note = readColumn(*rs, QStringLiteral("note")).toString();
    h.taux = readHeaderRates(*rs);
    h.modReg = text(*rs, "ModReg");
    h.totalTTC = number(*rs, "TotalTTC");
    // Both sides are rounded before the comparison, so that a stored 19.6000001 against 19.60 does
    // not pass for a VAT retained on purpose.
    h.deferredVat = Arrondit(number(*rs, "TotalTVA"), dec) != Arrondit(number(*rs, "TvaReelle"), dec);
    // For an estimate the invoice fields keep their defaults, so progressChain() and
    // balancingOffered() are both false.
    if (tables.devis) {
        h.effectif = number(*rs, "Effectif");
        h.devOrig.clear();
    } else {
        h.devOrig = text(*rs, "DevOrig");
        h.facPrec = text(*rs, "FacPrec");
        h.facSuiv = text(*rs, "facsuiv");
        h.tvaEnc = readColumn(*rs, QStringLiteral("TvaEnc"), false).toBool();
        h.rg = number(*rs, "RG");
        h.dateRG = readColumn(*rs, QStringLiteral("DateRG")).toDate();
        h.echeanceCreeDansFinanc = readColumn(*rs, QStringLiteral("EcheanceCreeDansFinanc"), false).toBool();
        h.previous = readPreviousInvoice(db, QStringLiteral("Facture"), h.facPrec);
        // The estimate takes precedence over the chain of invoices, even when it cannot be found:
        // `source` is then empty and the walk is not tried.
        if (!h.devOrig.isEmpty())
            h.source = estimateSource(db, h.devOrig);
        else if (!h.facPrec.isEmpty())
            h.source = firstInvoiceSource(db, h.facPrec);
    }
    return h;
}
