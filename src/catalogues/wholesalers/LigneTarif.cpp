#include "catalogues/wholesalers/LigneTarif.h"

#include "core/format/Nombres.h"
#include "core/format/Texte.h"
#include "platform/runtime/Conversions.h"

namespace wholesalers {

QString champ(const QString& ligne, int debut, int longueur)
{
    if (debut < 1 || debut > ligne.size())
        return QString();
    return (longueur > 0 ? ligne.mid(debut - 1, longueur) : ligne.mid(debut - 1)).trimmed();
}

void PrepareLigne(QString& ligne, bool oem)
{
    ligne.replace(QChar(0), QLatin1Char(' '));
    if (oem)
        ConvertitOem(ligne);
}

Enregistrement::Enregistrement(const QString& ligne, const Disposition& disposition) : ligne_(ligne)
{
    for (const Champ& c : disposition) {
        const QString t = champ(ligne, c.debut, c.longueur);
        textes_.insert(c.nom, t);
        if (c.echelle != 0)
            valeurs_.insert(c.nom, (c.virgule ? ConvertitNombre(t) : runtime::Val(t)) / c.echelle);
    }
}

} // namespace wholesalers
