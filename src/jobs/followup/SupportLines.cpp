/*
 * Loads an estimate or invoice with two queries. The header is read first, as it alone tells
 * whether the document exists; the lines follow in NumLig order. A document without lines
 * therefore comes back with an empty list, not as none.
 */
#include "jobs/followup/SupportLines.h"

#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace followup {

std::optional<SupportDocument> readSupportDocument(dao::Database& db, QChar typeSupport, const QString& code)
{
    // Any type other than "D" is read as an invoice. The table names come from this choice, the
    // line table being the header's name followed by "Ligne", while the code travels as a
    // parameter.
    const bool devis = typeSupport == u'D';
    const QString header = devis ? QStringLiteral("Devis") : QStringLiteral("Facture");
    const QVariantList key{code};
    std::optional<SupportDocument> document;
    dao::ReadRows(
        db, QStringLiteral("PARAMETERS [pCode] Text; SELECT DossierEuro FROM [%1] WHERE Code = [pCode]").arg(header),
        [&](const dao::RowReader& row) {
            // Runs only if a header row is found, so `document` stays unset for an unknown code.
            document.emplace();
            document->dossierEuro = row.Bool(0);
        },
        key);
    if (!document)
        return std::nullopt;
    // Read in one pass, as the document engine's line loader would give the
    // same fields one row at a time.
    dao::ReadRows(
        db,
        QStringLiteral("PARAMETERS [pCode] Text; SELECT NumLig, NumBuf, Type, NivTr, NivOuv, CodeElem, Libelle, Qte,"
                       " Unite, Deb, Fg, Pr, Pv, PvEuro, Temps, FourSsTrait, Variante FROM [%1Ligne]"
                       " WHERE Code = [pCode] ORDER BY NumLig")
            .arg(header),
        [&](const dao::RowReader& row) {
            // Columns are read by position: a column added to the SELECT anywhere but at its end
            // shifts the numbers below.
            SupportLine& l = document->lines.emplace_back();
            l.numLig = row.Int(0);
            l.numBuf = row.Int(1);
            l.type = row.FirstChar(2, QLatin1Char(' '));
            l.nivTr = row.Int(3);
            l.nivOuv = row.Int(4);
            l.codeElem = row.Text(5);
            l.libelle = row.Text(6);
            l.qte = row.Double(7);
            l.unite = row.Text(8);
            l.deb = row.Double(9);
            l.fg = row.Double(10);
            l.pr = row.Double(11);
            l.pv = row.Double(12);
            l.pvEuro = row.Double(13);
            l.temps = row.Double(14);
            l.fourSsTrait = row.Text(15);
            l.variante = row.Bool(16);
        },
        key);
    return document;
}

} // namespace followup
