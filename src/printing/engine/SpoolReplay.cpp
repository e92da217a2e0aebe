/*
 * Walks the records while rebuilding the line and column the engine had reached, since a record
 * holds only its line. Each block is drawn at that place, offset by the device margins, and the
 * position then advances by one column.
 */
#include "printing/engine/SpoolReplay.h"

#include "printing/engine/PageDevice.h"
#include "printing/engine/PrintEngine.h"

#include <algorithm>

namespace printing {

// Columns are not recorded: they advance as the engine advanced them.
void replayRecords(PrintEngine& engine, const QList<SpoolRecord>& records, OutputDriver& output)
{
    const Layout& layout = engine.layout();
    const PageDevice& device = engine.pageDevice();
    const int width = engine.columnWidth();
    int line = 0;
    int column = 0;
    int last = -1;
    for (const SpoolRecord& r : records) {
        // A block the loaded layout does not have is skipped without moving the position.
        if (r.block < 0 || r.block >= layout.blocks.size())
            continue;
        if (r.line != line) {
            if (r.line > line)
                output.fillEmpty(engine, EmptySpace{column, line, r.line - line, last});
            line = r.line;
        }
        output.drawBlock(engine, r.block, QPoint(device.leftMargin() + column, device.topMargin() + line), r.values);
        column += width + (layout.labels ? layout.labelGapAcross : 0);
        // With columns 300 wide, a gap of 10 and a page of 620, the second column starts at 310
        // and fits; a third would end at 920, so the next row begins.
        if (column + width > engine.pageWidth()) {
            column = 0;
            line += layout.blocks[r.block].height + (layout.labels ? layout.labelGapDown : 0);
        }
        last = r.block;
    }
}

} // namespace printing
