#pragma once

namespace win {

// Under X11, keys typed as a modal window comes up still go to the window
// that had the keyboard, until the window manager gives it to the modal one;
// that window is blocked by then and Qt would drop them. They are held and
// sent again, in their order, to the modal window once it has the keyboard
// (or to the window that has it next, when the modal one went first).
// Installed once; nothing on another platform.
void keepKeysTypedAsModalWindowsOpen();

} // namespace win
