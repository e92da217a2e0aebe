/*
 * Keeps the company's decimal counts for quantities, unit prices and totals, and resolves format
 * markers and codes with them. The counts are set in one place, which also passes them to the
 * controls and the document settings. Field formats carry markers such as .Q, replaced by a count,
 * while codes in braces such as {P} are exchanged for a whole format. Both read the counts at the
 * moment of the call, so the counts must be set before the fields are translated.
 */
#include "shell/settings/FormatsDecimales.h"

#include "documents/engine/DocumentSettings.h"
#include "platform/ctl/CompanyDecimals.h"
#include "platform/ctl/StdSais.h"
#include "shell/settings/ParametresSociete.h"

#include <QHash>
#include <QWidget>

#include <functional>

namespace {

DecimalesSociete& decimals()
{
    static DecimalesSociete d;
    return d;
}

// Holds an empty function until setVatListProvider is called; {TVA} tests for that before calling
// it.
std::function<QString()>& vatListProvider()
{
    static std::function<QString()> p;
    return p;
}

// The marker kinds in the order they are looked for.
constexpr const char* kMarkers[] = {".Q", ".P", ".T"};

} // namespace

const DecimalesSociete& decimalesSociete()
{
    return decimals();
}

// The formats are built from the bounded counts, so count and format agree as long as both are
// changed only here. Passing 6, 2 and -1 stores 4, 2 and 0, with the formats "#,0.0000;;#",
// "#,0.00;;#" and "#,0;;#".
void definitDecimalesSociete(int quantite, int prixUnitaire, int total)
{
    DecimalesSociete& d = decimals();
    d.quantite = qBound(0, quantite, 4);
    d.prixUnitaire = qMax(0, prixUnitaire);
    d.total = qMax(0, total);
    d.formatQuantite = formatAffichageDecimales(d.quantite);
    d.formatPrixUnitaire = formatAffichageDecimales(d.prixUnitaire);
    d.formatTotal = formatAffichageDecimales(d.total);

    // The unit price comes before the quantity here, the reverse of this function's own
    // parameters.
    ctl::setCompanyDecimals({d.prixUnitaire, d.quantite, d.total});
    DocumentSettings& doc = documentSettings();
    doc.DecQte = d.quantite;
    doc.DecPU = d.prixUnitaire;
    doc.DecPTot = d.total;
}

QString formatAffichageDecimales(int decimales)
{
    // Without decimals the point has to go too, or "#,0." would keep one with no digit after it.
    if (decimales <= 0)
        return QStringLiteral("#,0;;#");
    return QStringLiteral("#,0.") + QString(decimales, QLatin1Char('0')) + QStringLiteral(";;#");
}

// Text other than the listed letters, empty text included, counts as 0 decimals; X shares the
// count of the totals.
qint16 NombreDecimales(const QVariant& lettre)
{
    const QString l = lettre.toString();
    if (l == QLatin1String("Q") || l == QLatin1String("q"))
        return qint16(decimals().quantite);
    if (l == QLatin1String("P") || l == QLatin1String("p"))
        return qint16(decimals().prixUnitaire);
    if (l == QLatin1String("T") || l == QLatin1String("t") || l == QLatin1String("X") || l == QLatin1String("x"))
        return qint16(decimals().total);
    return 0;
}

QString TraduitDecimalesFormat(const QString& format, std::optional<int> decimales)
{
    // At most one marker is replaced, and the order of kMarkers decides which, not the position in
    // the text. The search is case-sensitive. With 3 quantity decimals, "N.Q" becomes "N.3"; a
    // count given by the caller takes precedence over the company's.
    for (const char* marker : kMarkers) {
        const qsizetype at = format.indexOf(QLatin1String(marker));
        if (at < 0)
            continue;
        const int count = decimales ? *decimales : NombreDecimales(QString(QLatin1Char(marker[1])));
        QString result = format;
        result.replace(at, 2, QLatin1Char('.') + QString::number(count));
        return result;
    }
    return format;
}

void AppliqueDecimalesControle(ctl::StdSais* champ, std::optional<int> decimales)
{
    if (!champ)
        return;
    const QString format = champ->Format();
    const QString translated = TraduitDecimalesFormat(format, decimales);
    // The count takes the marker's place in the field's format, so a later pass with other
    // decimals no longer finds that marker.
    if (translated != format)
        champ->setFormat(translated);
}

void AppliqueFormatsDecimales(QWidget* feuille)
{
    if (!feuille)
        return;
    // findChildren searches at every depth, so fields inside nested frames are reached as well.
    for (ctl::StdSais* champ : feuille->findChildren<ctl::StdSais*>())
        if (champ->TypeChamp() == ctl::TypeNombre)
            AppliqueDecimalesControle(champ);
}

// Codes are compared in upper case. Those with a constant answer sit in the table, built once; the
// others depend on settings and are worked out at each call. An unknown code comes back exactly as
// given, so a plain format passes through unharmed.
QString TraduitCodeFormat(const QString& code)
{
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
    if (const auto it = fixed.constFind(c); it != fixed.constEnd())
        return it.value();
    if (c == QLatin1String("{MODEP}"))
        return fixed.value(QStringLiteral("{TYPEREG}"));
    if (c == QLatin1String("{JOURNAUX}") || c == QLatin1String("{TYPEJOU}"))
        return QStringLiteral("'A:Achat;B:Banque;C:Caisse;T:Trésorerie;V:Vente;:O.D.");
    if (c == QLatin1String("{Q}") || c == QLatin1String("{AUTO}"))
        return decimals().formatQuantite;
    if (c == QLatin1String("{P}"))
        return decimals().formatPrixUnitaire;
    if (c == QLatin1String("{T}"))
        return decimals().formatTotal;
    if (c == QLatin1String("{ETATDEVIS}"))
        return parametresSociete().ListeTraductionEtatsDevis;
    if (c == QLatin1String("{TVA}")) {
        // The last three characters of the provider's list are dropped: 20 characters keep 17. The
        // floor of 0 matters for a list of one or two characters, because left() with a negative
        // length returns the whole string. Without a provider the result is a lone apostrophe.
        const QString list = vatListProvider() ? vatListProvider()() : QString();
        return QLatin1Char('\'') + list.left(qMax<qsizetype>(0, list.size() - 3));
    }
    return code;
}

namespace shell {

void setVatListProvider(std::function<QString()> provider)
{
    vatListProvider() = std::move(provider);
}

} // namespace shell
