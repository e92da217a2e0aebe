#pragma once

#include "printing/layouts/HeadingsFile.h"
#include "printing/layouts/Layout.h"

#include <QList>
#include <QString>

// The texts the designer shows on data items.
namespace printing::designer {

// The text wrapped by the item's statistic: "Som(", "Cum(", "Nbr(",
// "Moy(", "Min(" or "Max(" before and ")" after; as it is without one.
QString TexteStat(const QString& text, int valueFlags);

// Heading items show their heading's name, with their statistic.
void nameHeadingItems(QList<LayoutItem>& items, const QList<Heading>& headings);

} // namespace printing::designer
