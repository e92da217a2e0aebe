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

QString nombreDe(QString texte)
{
    for (const QChar c : texte)
        if (!c.isDigit() && c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char(',')
            && c != QLatin1Char('-') && c != QLatin1Char('+') && c.toUpper() != QLatin1Char('E'))
            throw LigneRefusee{QStringLiteral("nombre non valide")};
    return texte;
}

} // namespace

QString champNombre(const QString& ligne, int debut, int longueur)
{
    if (ligne.size() < debut + longueur - 1)
        throw LigneRefusee{QStringLiteral("ligne incomplète")};
    return nombreDe(champ(ligne, debut, longueur));
}

QDate dateLigne(const QString& jour, const QString& mois, const QString& annee)
{
    const int y = runtime::FullYear(partieDate(annee), int(annee.trimmed().size()));
    return QDate(y, partieDate(mois), partieDate(jour));
}

Enregistrement::Enregistrement(const QString& ligne, const Disposition& disposition) : ligne_(ligne)
{
    values_.reserve(disposition.size());
    for (const Champ& c : disposition) {
        const bool nombre = c.echelle != 0;
        // Files of these layouts leave their numbers left-aligned and cut
        // their lines after the last character: what the line holds of a
        // number field must be a number.
        Value v{c.nom, nombre ? nombreDe(champ(ligne, c.debut, c.longueur)) : champ(ligne, c.debut, c.longueur)};
        if (nombre)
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
