#include "library/workrecord/LigneComposante.h"

#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/tables/Tables.h"
#include "platform/dao/Recordset.h"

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

void calculeMontants(LigneComposante& ligne, const Decimals& d)
{
    ligne.mtDeb = Arrondit(ligne.deb * ligne.qte, d.total);
    ligne.mtPr = Arrondit(ligne.pr * ligne.qte, d.total);
    ligne.mtPv = Arrondit(ligne.pv * ligne.qte, d.total);
}

} // namespace works
