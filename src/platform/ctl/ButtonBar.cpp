/*
 * Turns a button's index into closing the form or running one of the caller's actions.
 */
#include "platform/ctl/ButtonBar.h"

namespace ctl {

void pressButton(QWidget* form, int index, std::initializer_list<std::function<void()>> actions)
{
    if (index == 0) {
        form->close();
        return;
    }
    if (index < 1 || size_t(index) > actions.size())
        return;
    // Button 1 has the list's first action, hence the shift by one; an empty function is skipped.
    const std::function<void()>& action = *(actions.begin() + (index - 1));
    if (action)
        action();
}

} // namespace ctl
