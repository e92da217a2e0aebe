/*
 * Turns the raw texts of the tariff into usable values: manufacturer and article codes, prices,
 * whole fixed-width lines and net prices. The functions keep no state between calls. ligneFichier
 * is the one that builds a product, taking its price through prixFichier, while prixCd serves the
 * database source; both answer none for an unreadable price and not 0, so the two cases stay
 * distinct.
 */
#include "catalogues/cletariff/TarifCle.h"

#include "catalogues/wholesalers/LigneTarif.h"
#include "core/format/Arrondit.h"
#include "library/families/CodesFamille.h"

#include <QRegularExpression>

namespace cletariff {

QString FormateCodeConstructeur(const QString& identifiant)
{
    QString code = identifiant.trimmed();
    if (code.startsWith(QLatin1Char('.')))
        code.remove(0, 1);
    if (code.endsWith(QLatin1Char('.')))
        code.chop(1);
    // Padding comes before cutting, so the code has four characters at this point: ".12." becomes
    // "0012" and "12345" keeps its last four, "2345".
    code = code.rightJustified(4, QLatin1Char('0')).right(4);
    return NettoieCode(code);
}

QString codeArticle(const QString& identifiant, const QString& codeProduit)
{
    const QString joint = identifiant + QLatin1Char('-') + codeProduit;
    // The dash counts in the limit: a 4-character identifier leaves room for 15 characters of
    // product code.
    return joint.size() > 20 ? codeProduit : joint;
}

std::optional<double> prixCd(const QString& texte)
{
    QString t = texte.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    // The last separator is the decimal one; the others group thousands.
    const int dernier = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
    if (dernier >= 0) {
        QString entier = t.left(dernier);
        entier.remove(QLatin1Char('.'));
        entier.remove(QLatin1Char(','));
        t = entier + QLatin1Char('.') + t.mid(dernier + 1);
    }
    static const QRegularExpression nombre(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$"));
    if (t.isEmpty() || t == QLatin1String(".") || !nombre.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double valeur = t.toDouble(&ok);
    return ok ? std::optional<double>(valeur) : std::nullopt;
}

std::optional<double> prixFichier(const QString& texte)
{
    bool ok = false;
    const qlonglong centimes = texte.trimmed().toLongLong(&ok);
    return ok ? std::optional<double>(double(centimes) / 100.0) : std::nullopt;
}

ProduitCle ligneFichier(QString ligne)
{
    wholesalers::PrepareLigne(ligne, true);
    // Positions count from 1: the family at 71 over 3 characters ends at 73, the length of the
    // long format.
    auto champ = [&](int debut, int longueur) { return wholesalers::champ(ligne, debut, longueur); };
    ProduitCle p;
    p.identifiant = champ(1, 4);
    p.codeProduit = champ(5, 20);
    p.libelle = champ(25, 24);
    p.prix = prixFichier(champ(49, 10));
    p.unite = champ(65, 2);
    p.codeTaxe = champ(67, 2);
    p.codeRemise = champ(69, 1);
    p.codeFamille = ligne.size() >= 73 ? champ(71, 3) : QString();
    return p;
}

Remise remiseCascade(double P, double R1, double R2, int decPU)
{
    Remise r;
    // With P 100, R1 10, R2 5 and two decimals: n1 is 90, n2 is 85.5, D is 14.5 and N is 85.5. A
    // single discount is taken as it stands.
    if (R1 != 0 && R2 != 0) {
        const double n1 = Arrondit(P * (1 - R1 / 100), decPU);
        const double n2 = Arrondit(n1 * (1 - R2 / 100), decPU);
        r.D = P == 0 ? 0 : Arrondit((1 - n2 / P) * 100, 2);
    } else {
        r.D = R1 != 0 ? R1 : R2;
    }
    // The net price is worked out again from the rounded D, so that D applied to P gives N even
    // where it differs slightly from n2.
    r.N = Arrondit(P * (1 - r.D / 100), decPU);
    return r;
}

} // namespace cletariff
