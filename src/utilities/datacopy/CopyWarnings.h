#pragma once

#include <QList>
#include <QStringList>

namespace utilities {

// The questions asked before copying groups without the groups they rest
// on (positions in the list of groups), in the order they are asked.
QStringList AvertissementsCopie(const QList<int>& groupes);

} // namespace utilities
