#pragma once

#include <QString>

// The library works that may not run together on two workstations, as the
// conflict keys of their registration: component changes (37), article price
// updates (31), works recalculation (38), coefficient updates (36), global
// changes of works (35).
inline QString TravauxBibliotheque()
{
    return QStringLiteral("37\t31\t38\t36\t35");
}
