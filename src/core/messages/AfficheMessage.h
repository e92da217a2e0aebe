#pragma once

#include <QVariant>

#include "core/messages/MessageRequest.h"

// Shows a coded message ("!#Texte@suite", buttons "+&Oui;-&Non") and returns
// the 1-based number of the pressed button, or 0 when nothing was shown
// (automation server, or a message already on screen). Never throws.
int AfficheMessage(const QVariant& texte, const QVariant& titre = QVariant(),
                   const QVariant& boutons = QVariant(), const QVariant& aide = QVariant());

namespace messages {

// Shows an already decoded message through the seam, with the re-entrancy
// and failure rules of every message window; shared with the information box.
int presentMessage(const MessageRequest& request);

} // namespace messages
