/*
 * Ties the work of a right to a window's life: held_ is set only once the check grants it, so a
 * repeated release() gives nothing back twice.
 */
#include "security/window/HeldWorkWindow.h"

#include "core/messages/AfficheEtat.h"
#include "security/rights/Works.h"

namespace security {

bool HeldWorkWindow::holdWork(int droit, const QString& clesConflit)
{
    if (!VerifieDroitAcces(droit, clesConflit))
        return false;
    droit_ = droit;
    held_ = true;
    return true;
}

void HeldWorkWindow::release()
{
    if (held_)
        TravailExclusifEnCours(droit_);
    held_ = false;
    AfficheEtat(QString());
}

} // namespace security
