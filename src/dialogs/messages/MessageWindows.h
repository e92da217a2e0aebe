#pragma once

#include "core/messages/MessageRequest.h"

// Installs the real message windows behind `AfficheMessage` (called once by
// the program at start; tests use responders instead).
void installMessageWindows();

namespace messages {
// Shows a decoded message in its window, modal, and gives the pressed button.
int showMessageWindow(const MessageRequest& request);
} // namespace messages
