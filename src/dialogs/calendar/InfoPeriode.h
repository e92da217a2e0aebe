#pragma once

#include <QString>

struct Period;

namespace calendrier {

// The coded message of the "Informations" action for a counted period.
QString informationText(const Period& periode);

} // namespace calendrier
