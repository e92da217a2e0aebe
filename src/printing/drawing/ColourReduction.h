#pragma once

#include <QColor>
#include <QtGlobal>

// Colours of items printed in black and white (fax, or the company's
// black-and-white printing). Colours are stored as red + 256 x green +
// 65536 x blue, -1 for none.
namespace printing {

inline constexpr qint32 kNoColour = -1;

// The 16 standard colours, 0 to 15.
qint32 qbColour(int index);
// The standard colour nearest to `colour`.
int nearestStandardColour(qint32 colour);
QColor toQColor(qint32 colour);

struct ItemColours {
    qint32 fill = kNoColour;
    qint32 line = 0;            // of a frame or line, or a data item's text
    bool operator==(const ItemColours&) const = default;
};

ItemColours reduceColours(ItemColours colours, bool dataItem);

} // namespace printing
