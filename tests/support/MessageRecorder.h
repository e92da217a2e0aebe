#pragma once

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include <QList>
#include <QStringList>

// Records every message the code under test shows and answers with a fixed
// button number, so no modal window blocks a test.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = 1)
        : scope_([this, answer](const messages::MessageRequest& r) {
              shown.append(r);
              texts << r.text();
              coded << codedText(r);
              titles << r.title;
              return answer;
          })
    {
    }
    QList<messages::MessageRequest> shown;
    QStringList texts;
    QStringList titles;
    // Each text as the program wrote it: icon, beeps, "@" breaks.
    QStringList coded;

    static QString codedText(const messages::MessageRequest& r)
    {
        QString text = r.icon >= 0 && r.icon < 3 ? QString(QStringLiteral("!i?").at(r.icon)) : QString();
        return text + QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
    }

private:
    modal::ScopedResponder<messages::MessageRequest> scope_;
};
