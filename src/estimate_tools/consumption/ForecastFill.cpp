#include "estimate_tools/consumption/ForecastFill.h"

#include "core/format/SqlText.h"
#include "core/settings/DocumentSettings.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"

namespace consumption {

namespace {

// The body lines (line 0 holds the estimate's own survey) with the main
// supplier of their article, in one read.
const QString kLines = QStringLiteral(
    "SELECT l.Type, l.NivTr, l.NivOuv, l.IdTranche, l.CodeElem, l.Libelle, l.Qte, l.Temps, l.Deb, l.Unite,"
    " l.FourSsTrait, l.Variante, p.CodeFour"
    " FROM (DevisLigne AS l LEFT JOIN ElementArt AS a ON a.Code = l.CodeElem)"
    " LEFT JOIN ElementPrixAchat AS p ON (p.CodeElem = a.Code AND p.NumPA = a.NumPA)"
    " WHERE l.Code = %1 AND l.NumLig > 0 ORDER BY l.NumLig");

} // namespace

std::optional<std::vector<ForecastLine>> readForecastLines(dao::Database& db, const QString& code, bool& devisEuro)
{
    const QString cle = sqlText(code);
    bool found = false;
    dao::ReadRows(db, QStringLiteral("SELECT DossierEuro FROM Devis WHERE Code = ") + cle,
                  [&](const dao::RowReader& row) {
                      found = true;
                      devisEuro = row.Bool(0);
                  });
    if (!found)
        return std::nullopt;
    std::vector<ForecastLine> lignes;
    dao::ReadRows(db, kLines.arg(cle), [&](const dao::RowReader& row) {
        ForecastLine& l = lignes.emplace_back();
        l.type = row.FirstChar(0, QLatin1Char(' '));
        l.nivTr = row.Int(1);
        l.nivOuv = row.Int(2);
        l.idTranche = row.Text(3);
        l.codeElem = row.Text(4);
        l.libelle = row.Text(5);
        l.qte = row.Double(6);
        l.temps = row.Double(7);
        l.deb = row.Double(8);
        l.unite = row.Text(9);
        l.fourSsTrait = row.Text(10);
        l.variante = row.Bool(11);
        l.fournisseurPrincipal = row.Text(12);
    });
    if (lignes.empty())
        return std::nullopt;
    return lignes;
}

bool fillForecastTable(dao::Database& db, const QString& table, const QString& code, ForecastLabels& libelles)
{
    libelles = ForecastLabels();
    bool devisEuro = false;
    const std::optional<std::vector<ForecastLine>> lignes = readForecastLines(db, code, devisEuro);
    if (!lignes) {
        emptyForecastTable(db, table);
        return false;
    }
    const DocumentSettings& s = documentSettings();
    const ExplodeRules regles{currencyFactor(devisEuro, s.DossierEuro, s.TauxEuro), s.DecPU};
    writeForecastRows(db, table, explodeLines(*lignes, regles, libelles));
    return true;
}

} // namespace consumption
