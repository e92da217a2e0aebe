/*
 * Ties the suspended display and the busy pointer to a scope; the destructor undoes both in
 * reverse order, and a null list affects only the pointer.
 */
#include "lists/window/DisplaySuspended.h"

#include "core/messages/WindowHooks.h"
#include "lists/window/frmZUVListe.h"

namespace lists {

DisplaySuspended::DisplaySuspended(frmZUVListe* liste) : liste_(liste)
{
    if (liste_)
        liste_->SynchroAff(0);
    windowhooks::busyPointer(true);
}

DisplaySuspended::~DisplaySuspended()
{
    windowhooks::busyPointer(false);
    if (liste_)
        liste_->SynchroAff(1);
}

} // namespace lists
