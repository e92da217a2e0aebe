#include "documents/lineinfowindow/InfoEntry.h"

#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/GridScreen.h"

namespace body {

bool bodyTakesEntry(frmDFCorps* corps, int colonne, const LigneDocument& ligne)
{
    const std::vector<DisplayedColumn>& shown = corps->screen().displayed();
    for (std::size_t p = 0; p < shown.size(); ++p)
        if (shown[p].numero == colonne)
            return corps->screen().isTabStop(int(p), ligne);
    const std::vector<ColumnDescription>& columns = corps->document().columns();
    return colonne >= 1 && colonne <= int(columns.size()) && columns[std::size_t(colonne - 1)].editableOn(ligne.Type);
}

} // namespace body
