#pragma once

#include "printing/layouts/Layout.h"

#include <QStringList>

#include <optional>

// The blocks a script prints, and the layout's blocks brought in line with
// them.
namespace printing::designer {

// The block names the script prints ("IMPRIMER", and the header and footer
// of "PAGEDEF"), in order of first use, each once whatever its case. None
// when a statement names no block: the script cannot be analysed.
std::optional<QStringList> scriptBlockNames(const QString& script);

// The names of a statement's list ("a, b...c"), each once, numbers and
// parentheses left out.
QStringList blockNamesIn(const QString& list);

// The upper-case letters and digits of the name, else its first letter.
QString blockShortCode(const QString& name);

// The layout's blocks the names no longer hold (compared ignoring case).
QStringList droppedBlocks(const Layout& layout, const QStringList& names);

// The question asked once for all the dropped blocks.
QString droppedBlocksQuestion(const QStringList& dropped);

// Blocks laid one under the other, `height` each, flags off.
void setFreshBlocks(Layout& layout, const QStringList& names, int height);

// Dropped blocks leave with their items, and what lay below moves up; kept
// blocks keep height and flags; a new block comes in 20 high and pushes
// what lies below it down.
void reconcileBlocks(Layout& layout, const QStringList& names);

// Recomputes each block's top from the heights above it.
void stackBlocks(Layout& layout);

} // namespace printing::designer
