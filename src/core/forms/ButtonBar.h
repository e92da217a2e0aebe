#pragma once

#include "platform/ctl/Forward.h"

#include <functional>
#include <initializer_list>

class QBoxLayout;
class QWidget;

namespace forms {

// The buttons "Bouton" 0, 1, ... of `form`, captioned `captions`, kept in
// `buttons` and right-aligned on a bar added under `layout`, the last index
// first; a click calls click(index).
void addButtonBar(QWidget* form, QBoxLayout* layout, std::initializer_list<const char*> captions,
                  ctl::StdBout** buttons, const std::function<void(int)>& click);

} // namespace forms
