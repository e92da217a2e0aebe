/*
 * Sorts a field's text against its earlier one; the entry error is looked at only when they
 * differ, so an unchanged text is never refused.
 */
#include "core/forms/EntryState.h"

#include "core/forms/AfficheErreurSaisie.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdSais.h"

namespace forms {

EntryState entryState(ctl::StdSais* field, const QString& entered)
{
    if (field->Text() == entered)
        return EntryState::Same;
    if (ErreurSaisie() != 0) {
        AfficheErreurSaisie(field);
        return EntryState::Refused;
    }
    return EntryState::Changed;
}

} // namespace forms
