/*
 * Applies each model's business rules to a row of converted values, edited in place and indexed
 * like the catalogue's lines. Purchase prices are completed first, because the article's sale
 * price, coefficient and margin are then worked out from the net price. The article and tariff
 * models share the same purchase rules, the tariff passing -1 for the second discount it does not
 * have. A false result rejects the row, whose values may by then be partly changed.
 */
#include "exchange/import/CompletionsImport.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/Numbers.h"
#include "core/settings/DocumentSettings.h"

namespace completions {

// A double is taken as it is; other types go through the text conversion.
double nombre(const QVariant& v)
{
    return v.typeId() == QMetaType::Double ? v.toDouble() : ConvertitNombre(v);
}

std::optional<double> brutDepuisNet(double net, double d1, double d2, int decimales)
{
    // Stops a division by zero or a negative gross. Otherwise a net of 72 under 20 % and 10 %
    // gives 72 / 0.8 / 0.9 = 100.
    if (d1 >= 100 || d2 >= 100)
        return std::nullopt;
    return Arrondit(net / (1 - d1 / 100) / (1 - d2 / 100), decimales);
}

namespace {

bool filled(const CatalogueImport& c, int line)
{
    return line < c.lignes.size() && c.lignes[line].remplie();
}

// Narrower than filled: a line with just a formula is filled but not mapped, since it reads
// nothing from the source.
bool mapped(const CatalogueImport& c, int line)
{
    return line < c.lignes.size() && !c.lignes[line].position.trimmed().isEmpty();
}

void fixVat(QList<QVariant>& v, int line)
{
    if (line >= v.size())
        return;
    const double tva = nombre(v[line]);
    if (tva < 0 || tva > 5)
        v[line] = double(TauxTvaDefaut());
}

// Gross, discounts and net of a supply, completed from one another.
bool purchasePrices(const CatalogueImport& c, QList<QVariant>& v, int brut, int r1, int r2, int net)
{
    const int dec = documentSettings().DecPU;
    // When the definition fills none of these lines, the row's prices are left as they came.
    if (!filled(c, brut) && !filled(c, r1) && (r2 < 0 || !filled(c, r2)) && !filled(c, net))
        return true;
    double P = nombre(v[brut]);
    const double d1 = nombre(v[r1]);
    const double d2 = r2 < 0 ? 0 : nombre(v[r2]);
    double N = nombre(v[net]);
    if (P == 0 && N != 0) {
        // Discounts come off the gross price: the gross is net / (1 - d).
        const std::optional<double> gross = brutDepuisNet(N, d1, d2, dec);
        if (!gross)
            return false;
        P = *gross;
    } else if (!mapped(c, net)) {
        // A net not read from the source is recomputed, rounding after each discount: with 2
        // decimals, 9.99 less 10 % gives 8.99, then less 5 % gives 8.54. When both gross and net
        // are read and not zero, they are kept as they are.
        N = Arrondit(P * (1 - d1 / 100), dec);
        N = Arrondit(N * (1 - d2 / 100), dec);
    }
    v[brut] = P;
    v[net] = N;
    return true;
}

QString salesAccount(const QString& type)
{
    const CompanyParameters& p = companyParameters();
    if (type == QLatin1String("M"))
        return p.CompteMO;
    if (type == QLatin1String("A"))
        return p.CompteMat;
    return p.CompteF;
}

} // namespace

bool CompleteArticle(const CatalogueImport& c, QList<QVariant>& v, Calcul& calcul)
{
    // The lines are reached by fixed position, so a row too short to hold the last one is left
    // untouched.
    if (v.size() <= Compte)
        return true;
    const int dec = documentSettings().DecPU;
    QString type = v[Type].toString().trimmed().toUpper();
    if (type != QLatin1String("F") && type != QLatin1String("M") && type != QLatin1String("A")
        && type != QLatin1String("O"))
        type = QStringLiteral("F");
    v[Type] = type;
    const QString compte = v[Compte].toString();
    if (!compte.startsWith(QLatin1Char('7')))
        v[Compte] = salesAccount(type);
    fixVat(v, Tva);
    if (type == QLatin1String("F")) {
        if (!purchasePrices(c, v, Brut, Remise1, Remise2, Net))
            return false;
    } else if (type == QLatin1String("M") || type == QLatin1String("A")) {
        // Types M and A carry no discount, supplier or reference. The net takes over the gross
        // when it is zero, which has to happen before the gross is cleared.
        v[Remise1] = 0.0;
        v[Remise2] = 0.0;
        if (nombre(v[Net]) == 0)
            v[Net] = nombre(v[Brut]);
        v[Brut] = 0.0;
        v[Fournisseur] = QString();
        v[Reference] = QString();
    }
    const double fg = Arrondit(nombre(v[Fg]), 4);
    double ben = Arrondit(nombre(v[Ben]), 4);
    // Overheads of 10 % and a margin of 20 % give 1.1 × 1.2 = 1.32. A result of zero or less is
    // replaced by 1, as the coefficient is used as a divisor below.
    double coef = Arrondit((1 + fg / 100) * (1 + ben / 100), 6);
    if (coef <= 0)
        coef = 1;
    double net = nombre(v[Net]);
    double pv = nombre(v[Pv]);
    // The missing price is derived from the other: at 1.32 a net of 100 sells at 132, and a sale
    // price of 132 gives back a net of 100, from which the gross is rebuilt.
    if (pv == 0) {
        pv = Arrondit(net * coef, dec);
    } else if (net == 0) {
        net = Arrondit(pv / coef, dec);
        const std::optional<double> gross = brutDepuisNet(net, nombre(v[Remise1]), nombre(v[Remise2]), dec);
        if (!gross)
            return false;
        v[Net] = net;
        v[Brut] = *gross;
    } else {
        // With both prices known, the margin given by the row yields to them: 150 over 100 is 1.5,
        // and with overheads of 10 % the margin becomes 36.3636 %.
        coef = Arrondit(pv / net, 6);
        ben = Arrondit((coef / (1 + fg / 100) - 1) * 100, 4);
    }
    v[Fg] = fg;
    v[Ben] = ben;
    v[Pv] = pv;
    calcul.coef = coef;
    const double P = nombre(v[Brut]);
    const double N = nombre(v[Net]);
    // The two discounts merge into one: gross 100 and net 72 give 28 %. Without a gross price, the
    // first discount that is not zero stands for both.
    if (P != 0)
        calcul.remiseGlobale = Arrondit((1 - N / P) * 100, 2);
    else
        calcul.remiseGlobale = nombre(v[Remise1]) == 0 ? nombre(v[Remise2]) : nombre(v[Remise1]);
    return true;
}

void CompleteOuvrage(const CatalogueImport& c, QList<QVariant>& v)
{
    // Found by name, as this model's VAT line has no fixed position here; -1 means there is none
    // to correct.
    const int line = c.ligne(QStringLiteral("CodeTva"));
    if (line >= 0)
        fixVat(v, line);
}

bool CompleteTarif(const CatalogueImport& c, QList<QVariant>& v)
{
    if (v.size() <= TarifNet)
        return true;
    return purchasePrices(c, v, TarifBrut, TarifRemise, -1, TarifNet);
}

} // namespace completions
