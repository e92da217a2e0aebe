#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/messages/MessageRequest.h"

namespace messages {

struct DecodedText {
    int icon = -1; // index in "!i?", -1 none
    int beeps = 0;
    QStringList lines;
};

// Leading icon character, then leading "#" beeps, then "@" line breaks.
DecodedText decodeText(const QString& coded);

// Buttons separated by ";", each with its "+" / "-" markers (and "\" when
// information buttons are allowed); "," inside a caption becomes the
// caption/key-label separator. Empty list: "-+&Ok".
QList<MessageButton> decodeButtons(const QString& list, bool allowInfo = false);

// Decodes text and buttons and adds the "Aide" button for a help context.
MessageRequest decodeMessage(const QString& text, const QString& title, const QString& buttons,
                             int helpContext, bool allowInfo = false);

} // namespace messages
