/*
 * Cuts tariff lines into text, numbers and dates, and refuses lines that do not fit their format.
 * Enregistrement applies a whole layout to a line in its constructor; afterwards fields are looked
 * up by name. Number fields pass through stricter checks than text, which may simply be missing at
 * the end of a line. A refusal is thrown as LigneRefusee, so no partly read record reaches the
 * caller.
 */
#include "catalogues/wholesalers/LigneTarif.h"

#include "core/format/Numbers.h"
#include "core/format/Texte.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TwoDigitYear.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wholesalers {

QString champ(const QString& ligne, int debut, int longueur)
{
    // Columns count from 1 and mid from 0, hence debut - 1: columns 3 and 4 of "ABCDEF" give "CD".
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
    // Checks the characters, not their arrangement; E is accepted for exponents, and an empty
    // field passes.
    for (const QChar c : texte)
        if (!c.isDigit() && c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char(',')
            && c != QLatin1Char('-') && c != QLatin1Char('+') && c.toUpper() != QLatin1Char('E'))
            throw LigneRefusee{QStringLiteral("nombre non valide")};
    return texte;
}

} // namespace

QString champNombre(const QString& ligne, int debut, int longueur, bool requis)
{
    // For a field at 91 of length 13, fin is 103. A line of 95 characters is refused as cut inside
    // the number; one of 90 is refused only when the field is required. The length must be above 0
    // for this test to mean anything.
    const qsizetype fin = debut + longueur - 1;
    if (ligne.size() < fin && (requis || ligne.size() >= debut))
        throw LigneRefusee{QStringLiteral("ligne incomplète")};
    return nombreDe(champ(ligne, debut, longueur));
}

void exigeChamps(const QStringList& champs, qsizetype requis)
{
    if (champs.size() < requis)
        throw LigneRefusee{QStringLiteral("ligne incomplète")};
}

QDate dateLigne(const QString& jour, const QString& mois, const QString& annee)
{
    // The number of characters in the year is passed too, so that "05" and "0005" can be told
    // apart.
    const int y = runtime::FullYear(partieDate(annee), int(annee.trimmed().size()));
    return QDate(y, partieDate(mois), partieDate(jour));
}

Enregistrement::Enregistrement(const QString& ligne, const Disposition& disposition, bool bornee) : ligne_(ligne)
{
    values_.reserve(disposition.size());
    qsizetype fin = 0;
    // Finds the last column the layout covers. A field of length 0 sets it to the largest value,
    // which later fields cannot lower, so such a line is never too long.
    for (const Champ& c : disposition)
        fin = c.longueur == 0 ? std::numeric_limits<qsizetype>::max()
                              : std::max(fin, qsizetype(c.debut + c.longueur - 1));
    // Blanks may pad a line past its layout, nothing else.
    if (bornee && ligne.size() > fin && !QStringView(ligne).mid(fin).trimmed().isEmpty())
        throw LigneRefusee{QStringLiteral("ligne trop longue")};
    for (const Champ& c : disposition) {
        const bool nombre = c.echelle != 0;
        // A number running to the end of the line cannot be cut short.
        Value v{c.nom, !nombre          ? champ(ligne, c.debut, c.longueur)
                       : c.longueur == 0 ? nombreDe(champ(ligne, c.debut, c.longueur))
                                         : champNombre(ligne, c.debut, c.longueur, false)};
        // The scale restores implied decimals: "001250" with a scale of 100 gives 12.5.
        if (nombre)
            v.valeur = (c.virgule ? ConvertitNombre(v.texte) : runtime::Val(v.texte)) / c.echelle;
        values_.append(std::move(v));
    }
}

const Enregistrement::Value* Enregistrement::find(const QString& nom) const
{
    // If a layout repeats a name, the first field wins.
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
    // A text field also gives 0, since its valeur is never set.
    return v ? v->valeur : 0;
}

} // namespace wholesalers
