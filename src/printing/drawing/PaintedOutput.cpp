/*
 * Passes blocks and empty space to the block painter while surface_ holds a page; without one,
 * blockToDraw() is not even called.
 */
#include "printing/drawing/PaintedOutput.h"

namespace printing {

void PaintedOutput::drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values)
{
    if (surface_)
        blocks_.draw(*surface_, blockToDraw(engine, block, origin, values));
}

void PaintedOutput::fillEmpty(PrintEngine& engine, const EmptySpace& space)
{
    if (!surface_)
        return;
    blocks_.fillEmpty(*surface_, engine, space);
}

} // namespace printing
