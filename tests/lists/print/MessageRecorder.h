#pragma once

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"

#include <QList>

// Records every message the code under test shows and answers with a fixed
// button number.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = 1)
        : scope_([this, answer](const messages::MessageRequest& r) {
              shown.append(r);
              return answer;
          })
    {
    }
    QList<messages::MessageRequest> shown;

private:
    modal::ScopedResponder<messages::MessageRequest> scope_;
};
