#pragma once

#include "dialogs/address/EntryField.h"

#include <QString>

// Title completion from the company's list of titles (`ListeCivilites`):
// letter case counts, so "mme" is not "Mme".
class ClsCivilite {
public:
    // The title field's key-down: Backspace and Delete are not completed.
    void KeyDown(int keyCode);
    // The title's text changed: completes it with the first title starting
    // with it and selects the added part.
    void Change(address::EntryField& champ);
    // The title field lost the focus: an unknown title is offered for
    // adding. Returns what the form puts back into the field.
    QString LostFocus(const QString& texte);

private:
    bool completion_ = true;
    bool guard_ = false;
};
