/*
 * Moves the body's cursor to a line and column by simulating a click on the grid, then refreshes
 * the window once with the merged changes.
 */
#include "documents/bodywindow/BodyCursor.h"

#include "documents/bodywindow/frmDFCorps.h"

namespace body {

void placeCursor(frmDFCorps* corps, int ligne, int colonne)
{
    GridScreen& s = corps->screen();
    ScreenChange c;
    if (s.rowOf(ligne) == 0) {
        c = s.place(ligne, s.currentRow());
        c.full = true;
    }
    int position = s.currentPosition();
    const std::vector<DisplayedColumn>& d = s.displayed();
    for (int p = 0; p < int(d.size()); ++p)
        if (d[size_t(p)].numero == colonne)
            position = p;
    // The row is looked up again because place() may just have brought the line on screen.
    const int row = s.rowOf(ligne) != 0 ? s.rowOf(ligne) : s.currentRow();
    const ScreenChange clic = s.clickCell(row, position);
    c.full = c.full || clic.full;
    c.rows.insert(c.rows.end(), clic.rows.begin(), clic.rows.end());
    c.scroll += clic.scroll;
    corps->refresh(c);
    corps->showStatus();
}

} // namespace body
