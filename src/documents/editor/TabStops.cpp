/*
 * Decides whether a column accepts the cursor on a given line. The rules are gathered once from
 * the document and the company settings, then applied to each column and line without further
 * access to the document.
 */
#include "documents/editor/TabStops.h"

#include "company/settings/ParametresSociete.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineTypes.h"

namespace body {

TabStopRules tabStopRules(const BodyDocument& doc)
{
    TabStopRules r;
    r.worksModeD = totalDryCostMode();
    r.facture = !doc.devis();
    r.avancementComposantes = doc.settings().avancementComposantes;
    return r;
}

bool columnTakesCursor(const ColumnDescription& column, const LigneDocument& ligne, const TabStopRules& rules)
{
    // The values "1" and "0" settle the matter ahead of the component rules: "1" lets the cursor
    // in, "0" keeps it out. Other values go on to the tests below.
    if (column.nonEditable == QLatin1String("1"))
        return true;
    if (column.nonEditable == QLatin1String("0"))
        return false;
    if (isComponent(ligne.Type, ligne.NivOuv)) {
        // The work's own rates price its components in mode "D".
        if (rules.worksModeD && column.numero >= 6 && column.numero <= 11)
            return false;
        // Without progress per component, a component follows its work.
        if (rules.facture && !rules.avancementComposantes) {
            // Column 14 closes only when the component has an original quantity or price; with
            // both at 0 it can still be filled in.
            if (column.numero == 14 && (ligne.QteOrig != 0 || ligne.PvOrig != 0))
                return false;
            if (column.numero == kProgressColumn)
                return false;
        }
    }
    return column.editableOn(ligne.Type);
}

} // namespace body
