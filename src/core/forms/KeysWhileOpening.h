#pragma once

class QWidget;

namespace forms {

// Keys typed while `form`, not modal, comes up go on to the window they were typed in
// until the window system makes the form active: that window would take
// them for its own, or drop them if disabled meanwhile. They are held, and
// given in order to the field that has the focus once the form is active,
// before any key typed after them. A form that is not active within a few seconds gets what was
// held if it has a focused field; otherwise the keys are dropped.
void holdKeysUntilActive(QWidget* form);

// Before the modal `form` is shown: keys already typed and still on their way
// to the window it opens over would be dropped once the form blocks that
// window. They are taken now and given, in order, to the form's focused
// field as soon as it is shown.
void keysAheadToModal(QWidget* form);

} // namespace forms
