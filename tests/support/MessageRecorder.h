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
              titles << r.title;
              return answer;
          })
    {
    }
    QList<messages::MessageRequest> shown;
    QStringList texts;
    QStringList titles;

private:
    modal::ScopedResponder<messages::MessageRequest> scope_;
};
