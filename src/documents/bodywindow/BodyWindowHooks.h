#pragma once

#include "documents/editor/BodyKeys.h"
#include "documents/editor/BodySurvey.h"

#include <functional>
#include <memory>

class frmDFCorps;

namespace body {

// What the body window starts that other windows and rules carry out. Each
// is filled by the layer that builds it; until then its key or button beeps.
struct BodyWindowHooks {
    std::function<std::unique_ptr<BodySurvey>()> newSurvey;
    // A key of the keyboard map; true when it was carried out.
    std::function<bool(frmDFCorps*, BodyAction)> action;
    // Buttons 1 and 3 to 10; true when carried out.
    std::function<bool(frmDFCorps*, int index)> button;
    // Cell entry: typing into the edit control, and validating it before
    // the cursor leaves the cell (false keeps it there).
    std::function<bool(frmDFCorps*)> validateCell;
    bool cellEntry = false;
};

BodyWindowHooks& windowHooks();

} // namespace body
