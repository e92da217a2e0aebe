/*
 * Decides what the space bar and Esc do from values passed in, keeping no state: the caller stores
 * the mode returned by nextPartialMove and hands it back to the other functions.
 */
#include "printing/designer/CanvasKeys.h"

#include <cstdlib>

namespace printing::designer {

// Adding 1 relies on the modes being numbered without gaps; a value outside them returns to free
// movement.
int nextPartialMove(int mode) { return mode >= kMoveOneAxis || mode < kMoveFree ? kMoveFree : mode + 1; }

QString partialMoveText(int mode)
{
    switch (mode) {
    case kMoveHorizontal:
        return QStringLiteral("Déplacement partiel horizontal");
    case kMoveVertical:
        return QStringLiteral("Déplacement partiel vertical");
    case kMoveOneAxis:
        return QStringLiteral("Déplacement partiel horizontal et vertical");
    default:
        return {};
    }
}

QPoint constrainedMove(QPoint delta, int mode)
{
    switch (mode) {
    case kMoveHorizontal:
        return {delta.x(), 0};
    case kMoveVertical:
        return {0, delta.y()};
    case kMoveOneAxis:
        // A move of (5, -8) becomes (0, -8); when both distances are equal, the horizontal one is
        // kept.
        return std::abs(delta.x()) >= std::abs(delta.y()) ? QPoint(delta.x(), 0) : QPoint(0, delta.y());
    default:
        return delta;
    }
}

EscapeAction escapeAction(const EscapeContext& c)
{
    // Comes first so that Esc does not drop the tool or the mode in the middle of an edge drag.
    if (c.edgeDragged)
        return EscapeAction::Nothing;
    if (c.toolChosen)
        return EscapeAction::DropTool;
    if (c.mouseOperation)
        return EscapeAction::CancelMouse;
    if (c.partialMove != kMoveFree)
        return EscapeAction::LeavePartialMove;
    return EscapeAction::Nothing;
}

} // namespace printing::designer
