#include "library/workrecord/LigneComposante.h"

#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Types.h"

namespace works {

namespace {

void fill(dao::Recordset& rs, const QString& type, LigneComposante& ligne)
{
    ligne.type = type;
    ligne.code = LitValeurChamp(&rs, QStringLiteral("Code")).toString();
    ligne.libelle = SupprimeRetourLigne(LitValeurChamp(&rs, QStringLiteral("libellestd")).toString())
                        .left(kLongueurLibelle);
    ligne.unite = LitValeurChamp(&rs, QStringLiteral("Unite")).toString();
    ligne.deb = LitValeurChamp(&rs, QStringLiteral("PA")).toDouble();
    ligne.pr = LitValeurChamp(&rs, QStringLiteral("Pr")).toDouble();
    ligne.pv = LitValeurChamp(&rs, QStringLiteral("Pv")).toDouble();
}

} // namespace

bool litComposante(dao::Recordset& articles, dao::Recordset& ouvrages, const QString& code, LigneComposante& ligne)
{
    if (ChercheCle(&articles, QStringLiteral("="), {code})) {
        fill(articles, LitValeurChamp(&articles, QStringLiteral("Type")).toString(), ligne);
        return true;
    }
    if (ChercheCle(&ouvrages, QStringLiteral("="), {code})) {
        fill(ouvrages, QStringLiteral("O"), ligne);
        return true;
    }
    return false;
}

QVector<LigneComposante> litLignesOuvrage(dao::Database& base, const QString& code)
{
    // One statement: a seek per line cost more than the lines. The article's
    // columns from 1, the work's from 7, in the same order; the work is
    // sought only for a code that is no article. One text for every work,
    // so the statement is prepared once.
    QVector<LigneComposante> lignes;
    dao::ReadRows(
        base,
        QStringLiteral("PARAMETERS pCode Text; SELECT c.Quantite, a.Code, a.libellestd, a.Unite, a.PA, a.Pr, a.Pv,"
                       " o.Code AS OCode, o.libellestd AS OLib, o.Unite AS OUnite, o.PA AS OPA, o.Pr AS OPr,"
                       " o.Pv AS OPv, a.Type"
                       " FROM (ElementCompo AS c LEFT JOIN ElementArt AS a ON a.Code = c.CodeCompo)"
                       " LEFT JOIN ElementOuv AS o ON (o.Code = c.CodeCompo AND a.Code Is Null)"
                       " WHERE c.CodeOuv = pCode ORDER BY c.NumLig"),
        [&](const dao::RowReader& row) {
            const bool article = !row.IsNull(1);
            if (!article && row.IsNull(7))
                return;
            const int at = article ? 1 : 7;
            LigneComposante& ligne = lignes.emplace_back();
            ligne.type = article ? row.Text(13) : QStringLiteral("O");
            ligne.code = row.Text(at);
            ligne.libelle = SupprimeRetourLigne(row.Text(at + 1)).left(kLongueurLibelle);
            ligne.unite = row.Text(at + 2);
            ligne.deb = row.Double(at + 3);
            ligne.pr = row.Double(at + 4);
            ligne.pv = row.Double(at + 5);
            ligne.qte = row.Double(0);
        },
        {code});
    return lignes;
}

void calculeMontants(LigneComposante& ligne, const Decimals& d)
{
    ligne.mtDeb = Arrondit(ligne.deb * ligne.qte, d.total);
    ligne.mtPr = Arrondit(ligne.pr * ligne.qte, d.total);
    ligne.mtPv = Arrondit(ligne.pv * ligne.qte, d.total);
}

} // namespace works
