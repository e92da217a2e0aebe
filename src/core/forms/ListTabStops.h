#pragma once

#include <QList>

class QListWidget;

// Tab stops of a list box, in dialog units (a quarter of the average
// character width): entries "code\tname" show their columns aligned.
void setListTabStops(QListWidget* list, const QList<int>& dialogUnits);

// The stops in pixels for the list's font, as the list uses them.
QList<int> listTabStopPixels(const QListWidget* list);
