#pragma once

#include "platform/ctl/Forward.h"

#include <QVariant>

class QLabel;
class QWidget;

namespace taxes {

// Whether the payment-terms code typed in `field` of `form` is acceptable
// (empty, known, or created on the offer), its name shown in `name`; a code
// refused is reported as any linked code is. `previous` is the code the
// field held before.
bool LitCodeModeReglement(QWidget* form, ctl::StdSais* field, QLabel* name, const QVariant& previous);

} // namespace taxes
