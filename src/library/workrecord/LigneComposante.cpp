#include "library/workrecord/LigneComposante.h"

#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/format/SqlText.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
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
    // columns from 1, the work's from 8, in the same order.
    auto rs = base.OpenRecordset(
        QStringLiteral("SELECT c.Quantite, a.Code, a.libellestd, a.Unite, a.PA, a.Pr, a.Pv, o.Code AS OCode,"
                       " o.libellestd AS OLib, o.Unite AS OUnite, o.PA AS OPA, o.Pr AS OPr, o.Pv AS OPv, a.Type"
                       " FROM (ElementCompo AS c LEFT JOIN ElementArt AS a ON a.Code = c.CodeCompo)"
                       " LEFT JOIN ElementOuv AS o ON o.Code = c.CodeCompo WHERE c.CodeOuv = ")
            + sqlText(code) + QStringLiteral(" ORDER BY c.NumLig"),
        dao::dbOpenSnapshot);
    QVector<LigneComposante> lignes;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVector<QVariant> v = rs->Values();
        const bool article = !v[1].isNull();
        if (!article && v[7].isNull())
            continue;
        const int at = article ? 1 : 7;
        LigneComposante ligne;
        ligne.type = article ? v[13].toString() : QStringLiteral("O");
        ligne.code = v[at].toString();
        ligne.libelle = SupprimeRetourLigne(v[at + 1].toString()).left(kLongueurLibelle);
        ligne.unite = v[at + 2].toString();
        ligne.deb = v[at + 3].toDouble();
        ligne.pr = v[at + 4].toDouble();
        ligne.pv = v[at + 5].toDouble();
        ligne.qte = v[0].toDouble();
        lignes.append(ligne);
    }
    return lignes;
}

void calculeMontants(LigneComposante& ligne, const Decimals& d)
{
    ligne.mtDeb = Arrondit(ligne.deb * ligne.qte, d.total);
    ligne.mtPr = Arrondit(ligne.pr * ligne.qte, d.total);
    ligne.mtPv = Arrondit(ligne.pv * ligne.qte, d.total);
}

} // namespace works
