#pragma once

#include <QString>

struct Period;

namespace calendar {

// The coded message of the "Informations" action for a counted period.
QString informationText(const Period& periode);

} // namespace calendar
