/*
 * Lets a column take entry on a line exactly when the screen makes it a tab stop.
 */
#include "documents/lineinfowindow/InfoEntry.h"

#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/GridScreen.h"

namespace body {

bool bodyTakesEntry(frmDFCorps* corps, int colonne, const LigneDocument& ligne)
{
    return corps->screen().GetTabStop(ligne, colonne);
}

} // namespace body
