/*
 * Builds the forecast rows of one estimate and stores them in a given table. The estimate's lines
 * are read, exploded into rows under its currency and rounding settings, completed with a supplier
 * where none is named, then written. Reading yields nothing for an unknown estimate or one without
 * lines, and the table is then emptied instead of filled.
 */
#include "estimate_tools/consumption/ForecastFill.h"

#include "core/settings/DocumentSettings.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace consumption {

namespace {

// The body lines: line 0 holds the estimate's own survey. The code as a
// parameter: one text for every estimate, prepared once.
const QString kLines = QStringLiteral(
    "PARAMETERS [pCode] Text; SELECT Type, NivTr, NivOuv, IdTranche, CodeElem, Libelle, Qte, Temps, Deb, Unite,"
    " FourSsTrait, Variante FROM DevisLigne WHERE Code = [pCode] AND NumLig > 0 ORDER BY NumLig");

} // namespace

// The first call loads the whole article-to-supplier map, and later calls are plain lookups. An
// article without a main price gives an empty text. Since read_ is set after the read, a read that
// throws is tried again on the next call.
QString MainSuppliers::of(dao::Database& db, const QString& article)
{
    // Seeking each article's prices line by line costs more than reading
    // the library's main prices once.
    if (!read_) {
        dao::ReadRows(db,
                      QStringLiteral("SELECT p.CodeElem, p.CodeFour FROM ElementArt AS a INNER JOIN ElementPrixAchat AS p"
                                     " ON (p.CodeElem = a.Code AND p.NumPA = a.NumPA)"),
                      [&](const dao::RowReader& row) { suppliers_.insert(row.Text(0), row.Text(1).trimmed()); });
        read_ = true;
    }
    return suppliers_.value(article);
}

// devisEuro is written only when the estimate exists, so the caller must give it a value
// beforehand. The column numbers below follow the order of the SELECT in kLines and must change
// with it.
std::optional<std::vector<ForecastLine>> readForecastLines(dao::Database& db, const QString& code, bool& devisEuro)
{
    const QVariantList cle{code};
    bool found = false;
    dao::ReadRows(
        db, QStringLiteral("PARAMETERS [pCode] Text; SELECT DossierEuro FROM Devis WHERE Code = [pCode]"),
        [&](const dao::RowReader& row) {
            found = true;
            devisEuro = row.Bool(0);
        },
        cle);
    if (!found)
        return std::nullopt;
    std::vector<ForecastLine> lignes;
    dao::ReadRows(db, kLines, [&](const dao::RowReader& row) {
        ForecastLine& l = lignes.emplace_back();
        l.type = row.FirstChar(0, QLatin1Char(' '));
        l.nivTr = row.Int(1);
        l.nivOuv = row.Int(2);
        if (l.type == u'T') // only a section's own number is looked at
            l.idTranche = row.Text(3);
        l.codeElem = row.Text(4);
        l.libelle = row.Text(5);
        l.qte = row.Double(6);
        l.temps = row.Double(7);
        l.deb = row.Double(8);
        l.unite = row.Text(9);
        l.fourSsTrait = row.Text(10);
        l.variante = row.Bool(11);
    }, cle);
    if (lignes.empty())
        return std::nullopt;
    return lignes;
}

bool fillForecastTable(dao::Database& db, const QString& table, const QString& code, ForecastLabels& libelles,
                       MainSuppliers* fournisseurs)
{
    // Reset before any return, so a failed fill does not hand back labels from an earlier
    // estimate.
    libelles = ForecastLabels();
    bool devisEuro = false;
    const std::optional<std::vector<ForecastLine>> lignes = readForecastLines(db, code, devisEuro);
    if (!lignes) {
        emptyForecastTable(db, table);
        return false;
    }
    const DocumentSettings& s = documentSettings();
    const ExplodeRules regles{currencyFactor(devisEuro, s.DossierEuro, s.TauxEuro), s.DecPU, s.DecQte};
    std::vector<ForecastRow> rows = explodeLines(*lignes, regles, libelles);
    MainSuppliers local;
    // A caller that fills several estimates can pass one MainSuppliers and have the library read
    // once; with null, a local one serves this call alone.
    MainSuppliers& principaux = fournisseurs ? *fournisseurs : local;
    // A supplier already on the row wins, and rows without a code are left alone. The name is cut
    // to 8 characters: "ABCDEFGHIJ" becomes "ABCDEFGH".
    for (ForecastRow& r : rows)
        if (r.ssTrait.isEmpty() && !r.code.isEmpty())
            r.ssTrait = principaux.of(db, r.code).left(8);
    writeForecastRows(db, table, rows);
    return true;
}

} // namespace consumption
