#pragma once

#include <functional>

namespace lists {

class frmZUVListe;

// Runs `take` on each row the user chose, the list standing on it: the
// marked rows in list order, else the current row when it is a valid one.
void forEachChosenRow(frmZUVListe* liste, const std::function<void()>& take);

} // namespace lists
