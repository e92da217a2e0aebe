#include "grid/model/DisplayFormat.h"

#include "core/format/FieldValues.h"
#include "core/format/Nombres.h"
#include "grid/model/Colonne.h"

namespace grid {

QString displayFormat(const Colonne& c)
{
    if (!c.FormatAff().isEmpty())
        return c.FormatAff();
    switch (c.TypeSaisie()) {
    case 1: {
        QString f = QStringLiteral("#,##0");
        const QString entry = c.Format();
        const qsizetype dot = entry.indexOf(QLatin1Char('.'));
        const int decimals = dot >= 0 && dot + 1 < entry.size() ? std::max(0, entry.at(dot + 1).digitValue()) : 0;
        // Without decimals no point: "#,##0." would show one.
        if (decimals > 0)
            f += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return f;
    }
    case 2: return QStringLiteral("dd/mm/yy");
    case 3: return QStringLiteral("'") + c.Format();
    default: return QString();
    }
}

QString cellText(const Colonne& c, const QVariant& valeur, double cours, bool inverse)
{
    QVariant v = valeur;
    if (c.Monetaire() && cours > 0 && cours != 1) {
        const double n = ConvertitNombre(v);
        v = inverse ? n / cours : n * cours;
    }
    const QString format = displayFormat(c);
    return FormateValeurEdition(v, format);
}

} // namespace grid
