#pragma once

#include <QChar>

#include <vector>

namespace body {

class LineStore;

// The work or sub-work (`type`) whose contents line n is part of, 0 when none.
int enclosingWork(const LineStore& store, int n, QChar type);

// The heads of the blocks line n lies in (works, then sections), innermost
// first.
std::vector<int> enclosingBlocks(const LineStore& store, int n);

} // namespace body
