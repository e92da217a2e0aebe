/*
 * Applies an action to the marked rows by moving the list itself from one to the next, or to the
 * current row when none is marked.
 */
#include "lists/window/ChosenRows.h"

#include "lists/window/frmZUVListe.h"

namespace lists {

void forEachChosenRow(frmZUVListe* liste, const std::function<void()>& take)
{
    if (liste->NbrSelect() == 0) {
        if (liste->EnregValide())
            take();
        return;
    }
    for (bool encore = liste->moveToFirst(); encore; encore = liste->moveToNext())
        take();
}

} // namespace lists
