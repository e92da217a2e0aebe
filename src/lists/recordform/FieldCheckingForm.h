#pragma once

#include "lists/recordform/RecordFormFrame.h"
#include "platform/ctl/Forward.h"

namespace lists {

// A record form that checks each field as it is left, the same way for
// every form written on it.
class FieldCheckingForm : public RecordFormFrame {
protected:
    using RecordFormFrame::RecordFormFrame;

    // Whether the field left is to be checked: not while the form loads,
    // unloads or fills its fields, nor when the focus goes to `quitter` or
    // to another window.
    bool sortieAControler(const QWidget* quitter) const;
    // False when the field's format refuses its entry: the error shows and
    // the field gets back its text on entry.
    bool saisieAcceptee(ctl::StdSais* champ);
};

} // namespace lists
