/*
 * Turns a bracketed format code into a number format or a choice list, the latter starting with an
 * apostrophe. Fixed codes come from a table built once; the others are worked out at each call,
 * because they depend on the decimal settings, the company parameters or the installed VAT list
 * provider.
 */
#include "company/settings/FormatCodes.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"

#include <QHash>

namespace {

std::function<QString()>& vatListProvider()
{
    static std::function<QString()> p;
    return p;
}

} // namespace

QString TraduitCodeFormat(const QString& code)
{
    // Only the lookup ignores case; an unknown code is returned as it was given.
    const QString c = code.toUpper();
    static const QHash<QString, QString> fixed{
        {QStringLiteral("{0}"), QStringLiteral("#,0;;#")},
        {QStringLiteral("{1}"), QStringLiteral("#,0.0;;#")},
        {QStringLiteral("{2}"), QStringLiteral("#,0.00;;#")},
        {QStringLiteral("{3}"), QStringLiteral("#,0.000;;#")},
        {QStringLiteral("{4}"), QStringLiteral("#,0.0000;;#")},
        {QStringLiteral("{6}"), QStringLiteral("#,0.000000;;#")},
        {QStringLiteral("{TYPEREG}"), QStringLiteral("'C:Chèques;B:C.B.;E:Espèces;L:L.C.R.;R:L.C.R. papier;T:Traite;"
                                                     "P:Prélevement;V:Virement")},
        {QStringLiteral("{MONNAIE}"), QStringLiteral("'-1:Euro;:Franc")},
        {QStringLiteral("{TYPEELEMENT}"), QStringLiteral("'F:Fourniture;M:Main d'oeuvre;A:Matériel;O:Ouvrage")},
        {QStringLiteral("{FRANCSEURO}"), QStringLiteral("'0:Francs;:Euro")},
        {QStringLiteral("{TYPESTOCK}"), QStringLiteral("'E:Entrée;S:Sortie")},
        {QStringLiteral("{RGL}"), QStringLiteral("'E:Ecart;A:Avoir;D:Divers;:Facture ")},
        {QStringLiteral("{TIERS}"), QStringLiteral("'C:Client;F:Fournisseur;: ")},
    };
    // Looked up first, so a code placed in the table never reaches the tests below.
    if (const auto it = fixed.constFind(c); it != fixed.constEnd())
        return it.value();
    if (c == QLatin1String("{MODEP}"))
        return fixed.value(QStringLiteral("{TYPEREG}"));
    if (c == QLatin1String("{JOURNAUX}") || c == QLatin1String("{TYPEJOU}"))
        return QStringLiteral("'A:Achat;B:Banque;C:Caisse;T:Trésorerie;V:Vente;:O.D.");
    if (c == QLatin1String("{Q}") || c == QLatin1String("{AUTO}"))
        return decimalSettings().quantityFormat;
    if (c == QLatin1String("{P}"))
        return decimalSettings().unitPriceFormat;
    if (c == QLatin1String("{T}"))
        return decimalSettings().formatTotal;
    if (c == QLatin1String("{ETATDEVIS}"))
        return companyParameters().ListeTraductionEtatsDevis;
    if (c == QLatin1String("{TVA}")) {
        // The last three characters of the provider's list are cut off: "5:A;XYZ" gives "'5:A;".
        // The lower bound of 0 matters for shorter lists, as left() with a negative length would
        // return the whole text. With no provider the result is the apostrophe alone.
        const QString list = vatListProvider() ? vatListProvider()() : QString();
        return QLatin1Char('\'') + list.left(qMax<qsizetype>(0, list.size() - 3));
    }
    return code;
}

namespace company {

// Replaces the previous provider; an empty function takes it away.
void setVatListProvider(std::function<QString()> provider)
{
    vatListProvider() = std::move(provider);
}

} // namespace company
