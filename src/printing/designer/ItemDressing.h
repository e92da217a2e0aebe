#pragma once

#include "printing/layouts/Layout.h"

#include <QList>
#include <QString>

#include <functional>

// What the fonts panel and the palette do to the selected items.
namespace printing::designer {

inline constexpr int kSmallestFontSize = 2;
inline constexpr int kLargestFontSize = 80;
int clampFontSize(int size);

// Alignment of a data item's text: 0 left, 1 centred, 2 right.
int textAlignment(const LayoutItem& item);
// Kept single-line with word wrap, as every choice of the panel leaves it.
void setTextAlignment(LayoutItem& item, int alignment);

// `change` on each selected data item; true when one changed.
bool dressDataItems(Layout& layout, const QList<int>& selection, const std::function<void(LayoutItem&)>& change);

// The palette: ink for the text, lines and frames; fill for frames and data
// items (-1 none).
bool setInk(Layout& layout, const QList<int>& selection, qint32 colour);
bool setFill(Layout& layout, const QList<int>& selection, qint32 colour);

} // namespace printing::designer
