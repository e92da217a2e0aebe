#include "catalogues/wholesalers/LigneTarif.h"

#include "core/format/Nombres.h"
#include "core/format/Texte.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TwoDigitYear.h"

#include <cmath>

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

namespace {

// A part far beyond any date ("1e99" fits a four-digit year) reads as 0,
// which makes no date, instead of a conversion that has no result.
int partieDate(const QString& texte)
{
    const double v = runtime::Val(texte);
    return std::isfinite(v) && std::abs(v) < 1e6 ? int(v) : 0;
}

} // namespace

QDate dateLigne(const QString& jour, const QString& mois, const QString& annee)
{
    const int y = runtime::FullYear(partieDate(annee), int(annee.trimmed().size()));
    return QDate(y, partieDate(mois), partieDate(jour));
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
