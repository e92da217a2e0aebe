#include "core/messages/AfficheMessage.h"

#include "core/messages/CodedMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/WindowHooks.h"
#include "platform/runtime/RuntimeError.h"

namespace messages {

namespace {

bool& windowBusy(MessageWindow w)
{
    static bool busy[2] = {false, false};
    return busy[w == MessageWindow::Info ? 1 : 0];
}

struct BusyGuard {
    bool& flag;
    explicit BusyGuard(bool& f) : flag(f) { flag = true; }
    ~BusyGuard() { flag = false; }
};

int plainBox(int errorNumber)
{
    PlainBoxRequest box;
    box.text = QStringLiteral("Message : Erreur ") + QString::number(errorNumber);
    try {
        modal::Seam<PlainBoxRequest>::ask(box);
    } catch (...) {
        // The last resort of the message itself: nothing is left to tell.
    }
    return 0;
}

} // namespace

int presentMessage(const MessageRequest& request)
{
    if (modal::serverMode())
        return 0;
    // A message raised while another is up (timer, error handler) is dropped.
    bool& busy = windowBusy(request.window);
    if (busy)
        return 0;
    BusyGuard guard(busy);
    try {
        windowhooks::restorePointers();
        const auto answer = modal::Seam<MessageRequest>::ask(request);
        if (!answer)
            return 0;
        // An answer outside the list cannot be a pressed button.
        if (*answer < 0 || *answer > request.buttons.size())
            return 0;
        return *answer;
    } catch (const runtime::RuntimeError& e) {
        return plainBox(e.number());
    } catch (...) {
        // The message seam failed: the plain box still tells the user.
        return plainBox(5);
    }
}

} // namespace messages

int AfficheMessage(const QVariant& texte, const QVariant& titre, const QVariant& boutons, const QVariant& aide)
{
    const messages::MessageRequest r = messages::decodeMessage(
        texte.toString(), titre.toString(), boutons.toString(), aide.toInt());
    return messages::presentMessage(r);
}
