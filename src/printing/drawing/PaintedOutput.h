#pragma once

#include "printing/drawing/BlockPainter.h"
#include "printing/drawing/PainterSurface.h"
#include "printing/engine/PrintEngine.h"

#include <optional>

namespace printing {

// The outputs that paint their pages (the graphic printer, the fax): the
// block painter draws blocks and fills empty space on the page being
// painted, and nothing while none is.
class PaintedOutput : public OutputDriver {
public:
    void drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values) override;
    void fillEmpty(PrintEngine& engine, const EmptySpace& space) override;

protected:
    BlockPainter blocks_;
    std::optional<PainterSurface> surface_;
};

} // namespace printing
