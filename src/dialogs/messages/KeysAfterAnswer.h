#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace messages {

// A key pressed on a message that was not its answer: typed before the
// message could be read, or after it was answered while its window still had
// the keyboard.
struct TypedKey {
    int key = 0;
    int modifiers = 0;
    QString text;
};

// Gives the focus back to the window of `previous`, the widget that had it
// before the message, and lets the keys that were not the answer reach the
// field that has the focus once the caller has done with the answer.
void giveBackFocus(QWidget* previous, const QList<TypedKey>& typed);

} // namespace messages
