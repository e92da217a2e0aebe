#pragma once

class frmDFCorps;

namespace body {

// Makes line `ligne` the current line of the body, in column `colonne`
// when it is shown there, the screen drawn again from the current row when
// the line was off screen; the edit control follows.
void placeCursor(frmDFCorps* corps, int ligne, int colonne);

} // namespace body
