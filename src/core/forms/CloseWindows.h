#pragma once

class QWidget;

namespace forms {

// Closes every window but the main one, the tooltip window and `kept`, each
// as its user would close it (it may ask its question and refuse); the
// forms kept hidden between uses go too. True when none is left up: a
// company may then close under no window still reading it.
bool closeOtherWindows(const QWidget* kept = nullptr);

} // namespace forms
