#pragma once

#include <functional>

namespace body {

class BodyDocument;

// Recomputes the whole body, every block innermost first, before it is
// saved. The block recomputation of the library elements plugs its own in
// here; unset, the blocks are summed again from their contents
// (recomputeAllBlocks).
using WholeBodyRecompute = std::function<void(BodyDocument&)>;

WholeBodyRecompute& wholeBodyRecompute();

// Runs the installed recomputation, or recomputeAllBlocks when none is.
void recomputeWholeBody(BodyDocument& doc);

} // namespace body
