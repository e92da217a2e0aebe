#pragma once

#include <QStringList>

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"

// Records every message shown while it lives and answers with a fixed button.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = 1)
        : responder_([this, answer](const messages::MessageRequest& r) {
              texts << r.text();
              titles << r.title;
              return answer;
          })
    {
    }
    QStringList texts;
    QStringList titles;

private:
    modal::ScopedResponder<messages::MessageRequest> responder_;
};
