#pragma once

#include <QPoint>
#include <QString>

// What the canvas's keys decide, without a widget: the partial-move mode
// of the space bar, and what Esc undoes first.
namespace printing::designer {

// Off, then horizontal only, vertical only, then one axis at a time.
enum PartialMove : int {
    kMoveFree = 0,
    kMoveHorizontal = 1,
    kMoveVertical = 2,
    kMoveOneAxis = 3,
};

// The space bar's next mode: off → horizontal → vertical → both → off.
int nextPartialMove(int mode);

// "Déplacement partiel horizontal", "... vertical", "... horizontal et
// vertical"; empty when off.
QString partialMoveText(int mode);

// A move restricted by the mode. In the last mode the move keeps the axis
// it went furthest along, so that an item slides straight either way.
QPoint constrainedMove(QPoint delta, int mode);

enum class EscapeAction { Nothing, DropTool, CancelMouse, LeavePartialMove };

struct EscapeContext {
    bool edgeDragged = false;     // a block edge is being dragged
    bool toolChosen = false;      // a creation tool is current
    bool mouseOperation = false;  // a move, resize or frame selection
    int partialMove = kMoveFree;
};

// Esc undoes one thing, in this order: nothing while a block edge is
// dragged, else the tool, the mouse operation, the partial-move mode.
EscapeAction escapeAction(const EscapeContext& context);

} // namespace printing::designer
