#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace messages {

// One button of a coded button list, markers already taken off.
struct MessageButton {
    QString caption;        // as given to the button control: "&Oui" or "&Oui;O"
    bool isDefault = false; // "+": gets the focus
    bool isEscape = false;  // "-": pressed by Esc
    bool isInfo = false;    // "\" (information window only): opens the document
    bool isHelp = false;    // the "Aide" button added for a help context

    bool operator==(const MessageButton&) const = default;
};

enum class MessageWindow { Message, Info };

// A coded message once decoded: what the message window shows.
struct MessageRequest {
    using Answer = int; // 1-based number of the pressed button, 0 nothing shown

    MessageWindow window = MessageWindow::Message;
    QString title;
    QStringList lines; // "@" breaks; "@@" gives an empty line
    int icon = -1;     // -1 none, 0 warning, 1 information, 2 question
    int beeps = 0;
    QList<MessageButton> buttons;
    int helpContext = 0;
    QString document; // information window: what the information button opens

    QString text() const { return lines.join(QLatin1Char('\n')); }
    int defaultIndex() const;
    int escapeIndex() const;
};

// The plain platform box shown when the message window itself fails.
struct PlainBoxRequest {
    using Answer = int;
    QString text;
};

} // namespace messages
