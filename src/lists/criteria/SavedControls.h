#pragma once

#include <QString>

class QWidget;

// The values of a window's entry controls as a saved field text, and back.
// A control is named by its object name, a trailing number being its index
// in its control array ("txtFiltre4": "txtFiltre", 4).
namespace lists {

// Edit fields, check boxes, option buttons, combo boxes and list boxes of
// the form, in the order they were made; with `champsSauves` ("/1/3/")
// only those of these tab indexes. A control's tab index is its "TabIndex"
// property when it has one, else its place in the form's focus chain.
QString SauveSelectionsCriteres(QWidget* form, const QString& champsSauves = QString());
// Sets the controls the text names; the others keep their values.
void RestaureSelectionsCriteres(QWidget* form, const QString& texte);

} // namespace lists
