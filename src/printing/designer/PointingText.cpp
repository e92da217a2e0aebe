/*
 * Builds the status sentence for one layout item from its kind, the headings list and the analysed
 * script. A heading is looked up by number, a list field by list name and then field name. A
 * lookup that finds nothing falls back on what the item itself stores, so a layout out of step
 * with its script still gets a text.
 */
#include "printing/designer/PointingText.h"

namespace printing::designer {

namespace {

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString headingName(const LayoutItem& item, const QList<Heading>& headings)
{
    for (const Heading& h : headings)
        if (h.number == item.heading)
            return h.name;
    return item.text;
}

// The result points into `analysis`, so it must not outlive it or a change to its lists.
const ObjectField* fieldOf(const LayoutItem& item, const ScriptAnalysis& analysis)
{
    const ScriptObject* object = findObject(analysis, item.name);
    if (!object)
        return nullptr;
    for (const ObjectField& f : object->fields)
        if (f.name.compare(item.expression, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

QString pointingText(const LayoutItem& item, const ScriptAnalysis& analysis, const QList<Heading>& headings)
{
    switch (item.kind) {
    case kItemText:
        return QStringLiteral("Zone texte. Clic droit : modifier");
    case kItemFormula:
        return QStringLiteral("Formule. Clic droit : modifier");
    case kItemHeading:
        return QStringLiteral("Champ ") + quoted(headingName(item, headings));
    case kItemObjectField: {
        const ObjectField* f = fieldOf(item, analysis);
        // A field can have a table but no source field: "Total" from table "Lignes" then reads:
        // Champ "Total" de la table "Lignes".
        if (f && !f->sourceTable.isEmpty())
            return QStringLiteral("Champ ") + quoted(f->sourceField.isEmpty() ? f->name : f->sourceField)
                + QStringLiteral(" de la table ") + quoted(f->sourceTable);
        if (f)
            return QStringLiteral("Champ calculé ") + quoted(f->name);
        // A field the script no longer gives: its name as the item keeps it.
        return QStringLiteral("Champ ") + quoted(item.expression);
    }
    default:
        return {};
    }
}

} // namespace printing::designer
