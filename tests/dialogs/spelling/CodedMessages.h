#pragma once

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include <QStringList>

// Records each message shown as the coded text it was given ("!#a@b"),
// answering with a fixed button number.
class CodedMessages {
public:
    explicit CodedMessages(int answer = 1)
        : scope_([this, answer](const messages::MessageRequest& r) {
              static const QString icons = QStringLiteral("!i?");
              QString coded = r.icon >= 0 && r.icon < 3 ? QString(icons[r.icon]) : QString();
              coded += QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
              texts << coded;
              titles << r.title;
              return answer;
          })
    {
    }
    QStringList texts;
    QStringList titles;

private:
    modal::ScopedResponder<messages::MessageRequest> scope_;
};
