#pragma once

#include <QString>

namespace platformfax {

// The result text of a send control error code, 0 being success; "Erreur
// inconnue" for a code the toolkit does not define.
QString errorText(int code);

} // namespace platformfax
