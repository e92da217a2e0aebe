#pragma once

#include <QString>

#include <functional>

class QWidget;

// Presses the form's button whose key label answers the key (Esc, F2 to
// F12, Enter, keypad + and -); F1 opens the form's help. Called from each
// form's key-down handler; the key code may be set to 0 (handled).
void GereToucheFeuille(QWidget* form, int& keyCode, int shift);
// Page Up / Page Down on record forms: the form's `PrecSuiv` buttons.
void GereTouchePrecSuiv(QWidget* form, int keyCode, int shift);
// The keys every record form shares, once its own are handled: F12 opens the
// note, Page Up / Page Down go to the previous or next record, the others
// press the form's buttons.
void handleRecordFormKey(QWidget* form, int& keyCode, int shift, const std::function<void()>& openNote);

namespace forms {
// The words a key answers to; empty for a key no button takes.
QString keyWord(int keyCode);
// The help topic of a form: its "HelpContext" property.
int helpContext(const QWidget* form);
} // namespace forms
