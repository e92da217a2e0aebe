#pragma once

#include "printing/layouts/Layout.h"

#include <QList>
#include <QString>

// The designer's own clipboard of items: each item keeps the block it came
// from and its place within that block, so that it goes back into the
// block of the same name in another layout.
namespace printing::designer {

struct ClipItem {
    QString block;      // the name of the block holding the item's top
    LayoutItem item;    // its rectangle relative to that block's top
};

// The block holding `y` (its top within the block); -1 when none.
int blockHolding(const Layout& layout, int y);

// Whether images are among the items numbered.
bool hasImages(const Layout& layout, const QList<int>& items);

// The items numbered, in item order; images lose their file.
QList<ClipItem> copyItems(const Layout& layout, const QList<int>& items);

struct PasteResult {
    QList<int> pasted;  // numbers of the items added
    int missingBlock = 0; // left out: no block of their name here
    int noRoom = 0;       // left out: the layout was full
};

// The clipped items added at the end of the list, each at its place within
// the block of the same name (compared ignoring case), while the layout
// has room (`capacity` items in all).
PasteResult pasteItems(Layout& layout, const QList<ClipItem>& clip, int capacity);

} // namespace printing::designer
