#pragma once

#include "printing/layouts/Layout.h"

#include <QList>

// The drawing order of the items: the last one is drawn last, on top.
namespace printing::designer {

// "A&vant-plan": the items numbered go to the end of the list, keeping
// their order among themselves. Returns their new numbers, in the order
// given.
QList<int> bringToFront(Layout& layout, const QList<int>& items);
// "A&rrière-plan": to the start of the list.
QList<int> sendToBack(Layout& layout, const QList<int>& items);

// "&Tout sélectionner": every item's number.
QList<int> allItems(const Layout& layout);

} // namespace printing::designer
