#pragma once

#include <QString>

struct Periode;

namespace calendrier {

// The coded message of the "Informations" action for a counted period.
QString texteInformations(const Periode& periode);

} // namespace calendrier
