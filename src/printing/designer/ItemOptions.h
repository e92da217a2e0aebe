#pragma once

#include "printing/layouts/Layout.h"

#include <QList>

// The "&Options" menu's dressing of the selected items, and the four flags
// of the "Bloc" pop-up.
namespace printing::designer {

// "Dé&bordement": a multi-line field stops at its height, continues in its
// block printed again below ("&Activer"), or prints with the last part of its block
// ("&Bas de bloc").
enum class Overflow { None, Continue, BlockBottom };

// The ticks of the menu, from the current (first selected) item.
struct OptionTicks {
    bool doubleLine = false;
    bool roundedCorners = false;
    Overflow overflow = Overflow::None;
};
OptionTicks optionTicks(const Layout& layout, const QList<int>& selection);

// Each returns whether an item changed.
// "&Double trait": pen width 2 (1 when off) on the selected lines and
// frames.
bool setDoubleLine(Layout& layout, const QList<int>& selection, bool on);
// "&Coins arrondis": on the selected frames.
bool setRoundedCorners(Layout& layout, const QList<int>& selection, bool on);
// On the selected data items; the two ways exclude each other.
bool setOverflow(Layout& layout, const QList<int>& selection, Overflow overflow);

enum class BlockFlag { NotPrinted, BreakBefore, BreakAfter, AtBottom };
bool blockFlag(const LayoutBlock& block, BlockFlag flag);
void setBlockFlag(LayoutBlock& block, BlockFlag flag, bool on);

} // namespace printing::designer
