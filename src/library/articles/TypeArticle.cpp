/*
 * Fills in what an article's type decides. The VAT accounts are looked up in every case; rates,
 * unit and the full account tables are added only while the dry cost is zero, so an article
 * already priced keeps its figures.
 */
#include "library/articles/TypeArticle.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ComptesTva.h"

namespace {

double overheadsOf(const QString& type)
{
    const CompanyParameters& p = companyParameters();
    if (type == QLatin1String("M"))
        return p.FgMO;
    if (type == QLatin1String("A"))
        return p.FgMat;
    // Any type other than "M" or "A" falls through to the rate of supplies.
    return p.FgF;
}

QString unitOf(const QString& type, const QString& unite)
{
    if (type == QLatin1String("M"))
        return QStringLiteral("H");
    if (type == QLatin1String("A"))
        return QStringLiteral("Hm");
    // A supply loses the units of time ("", "H", "m", "Hm").
    return QStringLiteral("Hm").contains(unite) ? QString() : unite;
}

} // namespace

DefautsType AppliqueTypeArticle(const QString& type, const PrixArticle& prix, const QString& unite)
{
    DefautsType d;
    d.prix = prix;
    d.unite = unite;
    // The code is narrowed to eight bits for the lookups below.
    const auto code = static_cast<quint8>(prix.CodeTva);
    d.compteVente = LitComptesTvaType(code, type, false);
    d.compteAchat = LitComptesTvaType(code, type, true);
    if (prix.PA != 0)
        return d;
    d.sansCout = true;
    d.prix.Fg = overheadsOf(type);
    d.prix.Ben = companyParameters().Ben;
    d.unite = unitOf(type, unite);
    for (quint8 c = 0; c <= 5; ++c) {
        d.comptesVente[c] = LitComptesTvaType(c, type, false);
        d.comptesAchat[c] = LitComptesTvaType(c, type, true);
    }
    // Must follow Fg and Ben, as the coefficient is worked out on the new rates.
    CalculeCoefficientArticle(d.prix, false);
    return d;
}
