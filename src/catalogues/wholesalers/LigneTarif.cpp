#include "catalogues/wholesalers/LigneTarif.h"

#include "core/format/Nombres.h"
#include "core/format/Texte.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TwoDigitYear.h"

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

QDate dateLigne(const QString& jour, const QString& mois, const QString& annee)
{
    const int y = runtime::FullYear(int(runtime::Val(annee)), int(annee.trimmed().size()));
    return QDate(y, int(runtime::Val(mois)), int(runtime::Val(jour)));
}

Enregistrement::Enregistrement(const QString& ligne, const Disposition& disposition) : ligne_(ligne)
{
    values_.reserve(disposition.size());
    for (const Champ& c : disposition) {
        Value v{c.nom, champ(ligne, c.debut, c.longueur)};
        if (c.echelle != 0)
            v.valeur = (c.virgule ? ConvertitNombre(v.texte) : runtime::Val(v.texte)) / c.echelle;
        values_.append(std::move(v));
    }
}

const Enregistrement::Value* Enregistrement::find(const QString& nom) const
{
    for (const Value& v : values_)
        if (v.nom == nom)
            return &v;
    return nullptr;
}

QString Enregistrement::texte(const QString& nom) const
{
    const Value* v = find(nom);
    return v ? v->texte : QString();
}

double Enregistrement::valeur(const QString& nom) const
{
    const Value* v = find(nom);
    return v ? v->valeur : 0;
}

} // namespace wholesalers
