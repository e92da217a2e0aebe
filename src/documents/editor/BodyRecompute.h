#pragma once

#include <functional>

namespace body {

class BodyDocument;

// Recomputes the whole body before it is saved: the installed
// recomputation, or RecalculeBloc on the whole document when none is.
using WholeBodyRecompute = std::function<void(BodyDocument&)>;

WholeBodyRecompute& wholeBodyRecompute();

void recomputeWholeBody(BodyDocument& doc);

} // namespace body
