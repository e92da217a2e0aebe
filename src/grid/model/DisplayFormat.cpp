/*
 * Turns a cell's value into its text: the column's display format is chosen, an amount is
 * converted by the rate, then the format is applied. cellText works the format out at each call,
 * while CellFormats keeps a prepared one per column until the revision changes. The rate stays out
 * of what is kept, so it may vary from call to call.
 */
#include "grid/model/DisplayFormat.h"

#include "company/format/ValueFormat.h"
#include "core/format/Numbers.h"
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
        // Only the digit just after the point counts: "8.2" gives 2 decimals and "#,##0.00", while
        // "8." gives none.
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

namespace {

QVariant converted(const Colonne& c, const QVariant& valeur, double cours, bool inverse)
{
    if (c.Monetaire() && cours > 0 && cours != 1) {
        // At a rate of 4, 100 becomes 400, or 25 when inverse.
        const double n = ConvertitNombre(valeur);
        return inverse ? n / cours : n * cours;
    }
    return valeur;
}

} // namespace

QString cellText(const Colonne& c, const QVariant& valeur, double cours, bool inverse)
{
    return FormateValeurEdition(converted(c, valeur, cours, inverse), displayFormat(c));
}

CellFormats::CellFormats() = default;
CellFormats::~CellFormats() = default;

QString CellFormats::text(const Colonne& c, const QVariant& valeur, double cours, bool inverse)
{
    const std::unique_ptr<FormatEdition>* edition = editions_.find(c);
    // The pointer leads into the memo's own storage, so it must be used before another store.
    if (!edition)
        edition = &editions_.store(c, std::make_unique<FormatEdition>(displayFormat(c)));
    if (c.Monetaire() && cours > 0 && cours != 1)
        return (*edition)->apply(converted(c, valeur, cours, inverse));
    return (*edition)->apply(valeur);
}

} // namespace grid
