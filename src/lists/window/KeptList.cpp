/*
 * Clears the no-unload flag before close(), then resets the pointer, even if the window was
 * already destroyed.
 */
#include "lists/window/KeptList.h"

#include "lists/window/frmZUVListe.h"

namespace lists {

void closeKeptList(QPointer<frmZUVListe>& liste)
{
    if (liste) {
        liste->setNoUnload(false);
        liste->close();
    }
    liste = nullptr;
}

} // namespace lists
