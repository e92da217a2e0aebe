#pragma once

#include "core/messages/MessageRequest.h"

#include <memory>

class QMessageBox;
class QWidget;

// Installs the real message windows behind `AfficheMessage` (called once by
// the program at start; tests use responders instead).
void installMessageWindows();

namespace messages {
// Shows a decoded message in its window, modal, and gives the pressed button.
int showMessageWindow(const MessageRequest& request);
// The plain box of a message that could not be shown: the text and the
// error icon, one "OK" button.
std::unique_ptr<QMessageBox> plainBox(const QString& text, QWidget* parent = nullptr);
} // namespace messages
