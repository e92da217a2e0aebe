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

namespace {

QVariant converted(const Colonne& c, const QVariant& valeur, double cours, bool inverse)
{
    if (c.Monetaire() && cours > 0 && cours != 1) {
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

// The formats a column's display format was derived from, and what it gave.
struct CellFormats::Entry {
    QString formatAff;
    QString format;
    int typeSaisie = 0;
    FormatEdition edition;

    explicit Entry(const Colonne& c)
        : formatAff(c.FormatAff()), format(c.Format()), typeSaisie(c.TypeSaisie()), edition(displayFormat(c))
    {
    }
    bool fits(const Colonne& c) const
    {
        return typeSaisie == c.TypeSaisie() && formatAff == c.FormatAff() && format == c.Format();
    }
};

CellFormats::CellFormats() = default;
CellFormats::~CellFormats() = default;

QString CellFormats::text(const Colonne& c, const QVariant& valeur, double cours, bool inverse)
{
    // By address, but checked against the formats: a column made at the
    // address of one gone gets its own entry.
    if (entries_.size() > 512)
        entries_.clear();
    std::shared_ptr<Entry>& entry = entries_[&c];
    if (!entry || !entry->fits(c))
        entry = std::make_shared<Entry>(c);
    return entry->edition.apply(converted(c, valeur, cours, inverse));
}

} // namespace grid
