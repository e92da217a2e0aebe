/*
 * Filters the catalogue by section and turns its levels into indents, relying on the catalogue's
 * order to tell parents from children.
 */
#include "company/preferences/PreferenceOutline.h"

namespace preferences {

QList<OutlineLine> buildOutline(const QList<PreferenceItem>& catalogue, const QString& section)
{
    const QString slash = QStringLiteral("/");
    QList<OutlineLine> lines;
    int firstLevel = 0;
    for (const PreferenceItem& item : catalogue) {
        // Whole section names: "EDIT" is not under "EDITIONS".
        if (!section.isEmpty()
            && !(slash + item.section + slash).contains(slash + section + slash, Qt::CaseInsensitive))
            continue;
        if (lines.isEmpty())
            firstLevel = item.niveau;
        OutlineLine l;
        l.libelle = item.libelle;
        // If the first line kept has level 2, a level 3 line gets indent 2.
        l.indent = item.niveau - firstLevel + 1;
        l.section = item.section;
        lines << l;
    }
    // Only the next line is compared, so the last one never has children.
    for (int i = 0; i + 1 < lines.size(); ++i)
        lines[i].hasChildren = lines[i + 1].indent > lines[i].indent;
    return lines;
}

} // namespace preferences
