/*
 * Keeps one shared set of decimal counts with the display formats built from them, and turns
 * format markers into counts. definitDecimalesSociete stores the counts, rebuilds the three
 * formats and copies the counts to the edit fields and the document settings, so these stay in
 * step only when a change goes through it. NombreDecimales and TraduitDecimalesFormat read the set
 * when called, so a format translated earlier keeps its old count.
 */
#include "company/settings/FormatsDecimales.h"

#include "core/settings/DocumentSettings.h"
#include "platform/entry/CompanyDecimals.h"

#include <QHash>

#include <functional>

namespace {

DecimalesSociete& decimals()
{
    static DecimalesSociete d;
    return d;
}


// The marker kinds in the order they are looked for.
constexpr const char* kMarkers[] = {".Q", ".P", ".T"};

} // namespace

const DecimalesSociete& decimalesSociete()
{
    return decimals();
}

void definitDecimalesSociete(int quantite, int prixUnitaire, int total)
{
    DecimalesSociete& d = decimals();
    // A quantity count of 6 becomes 4 and -1 becomes 0; the two counts below have only the lower
    // bound.
    d.quantite = qBound(0, quantite, 4);
    d.prixUnitaire = qMax(0, prixUnitaire);
    d.total = qMax(0, total);
    d.formatQuantite = formatAffichageDecimales(d.quantite);
    d.formatPrixUnitaire = formatAffichageDecimales(d.prixUnitaire);
    d.formatTotal = formatAffichageDecimales(d.total);

    entry::setCompanyDecimals({d.prixUnitaire, d.quantite, d.total});
    DocumentSettings& doc = documentSettings();
    doc.DecQte = d.quantite;
    doc.DecPU = d.prixUnitaire;
    doc.DecPTot = d.total;
}

QString formatAffichageDecimales(int decimales)
{
    if (decimales <= 0)
        return QStringLiteral("#,0;;#");
    return QStringLiteral("#,0.") + QString(decimales, QLatin1Char('0')) + QStringLiteral(";;#");
}

qint16 NombreDecimales(const QVariant& lettre)
{
    const QString l = lettre.toString();
    if (l == QLatin1String("Q") || l == QLatin1String("q"))
        return qint16(decimals().quantite);
    if (l == QLatin1String("P") || l == QLatin1String("p"))
        return qint16(decimals().prixUnitaire);
    if (l == QLatin1String("T") || l == QLatin1String("t") || l == QLatin1String("X") || l == QLatin1String("x"))
        return qint16(decimals().total);
    // An unknown letter gives 0, which a caller cannot tell from a real count of 0.
    return 0;
}

QString TraduitDecimalesFormat(const QString& format, std::optional<int> decimales)
{
    for (const char* marker : kMarkers) {
        const qsizetype at = format.indexOf(QLatin1String(marker));
        if (at < 0)
            continue;
        const int count = decimales ? *decimales : NombreDecimales(QString(QLatin1Char(marker[1])));
        QString result = format;
        // The count goes in as a number, not as zeros: "#,0.P" with 3 decimals becomes "#,0.3".
        result.replace(at, 2, QLatin1Char('.') + QString::number(count));
        return result;
    }
    return format;
}
