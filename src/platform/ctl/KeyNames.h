#pragma once

#include <QString>

namespace ctl {

// A button's key label as it is shown: the French name of the key ("Ech",
// "Pg Suiv", "Pg Préc", "Inser", "Suppr", "Entrée") whatever name the caption gives it.
QString shownKeyName(const QString& keyLabel);

} // namespace ctl
