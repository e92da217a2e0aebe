/*
 * Decides whether a field being left needs checking, and puts back its earlier text when its entry
 * is refused.
 */
#include "lists/recordform/FieldCheckingForm.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdSais.h"

#include <QApplication>

namespace lists {

bool FieldCheckingForm::sortieAControler(const QWidget* quitter) const
{
    if (unloading_ || !loaded_ || chargement_)
        return false;
    const QWidget* vers = QApplication::focusWidget();
    // With no focus widget the field is still checked, unless `quitter` is null too.
    return vers != quitter && !(vers && vers->window() != this);
}

bool FieldCheckingForm::saisieAcceptee(ctl::StdSais* champ)
{
    if (!ErreurSaisie())
        return true;
    champ->SetText(texteFocus_);
    AfficheErreurSaisie(champ);
    return false;
}

} // namespace lists
