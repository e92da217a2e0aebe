// The designer's menus and keys around the canvas: item order and
// selection, "&Options", the "Bloc" pop-up, the ruler and axes, Delete,
// the space bar and Esc.
#include "printing/designerwindow/frmParam.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/StatusPanel.h"
#include "printing/designer/CanvasKeys.h"
#include "printing/designer/FormulaEdit.h"
#include "printing/designer/ItemCreation.h"
#include "printing/designer/ItemDeletion.h"
#include "printing/designer/ItemOptions.h"
#include "printing/designer/ItemOrder.h"
#include "printing/designer/PointingText.h"
#include "printing/designerwindow/CanvasKeyFilter.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/DesignerRuler.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>

using namespace printing;
using namespace printing::designer;

namespace {

// The status panel's colours of the partial-move mode: white on red.
constexpr int kWhite = 0xFFFFFF;
// Red sits in the low byte, as in a Windows COLORREF: read as 0xRRGGBB this value would be blue.
// White reads the same either way.
constexpr int kRed = 0x0000FF;

// Connects nothing itself: the caller picks toggled for a display setting, which must also follow
// setChecked, or triggered for a change to the layout, which only the user's choice may start.
QAction* tick(QMenu* menu, const QString& text)
{
    QAction* a = menu->addAction(text);
    a->setCheckable(true);
    return a;
}

} // namespace

// Uses the "&Edition" menu, the menu bar, the "Eti&quette" entry, the canvas and the ruler without
// testing them, so they must exist before this call. The entries that change the layout go through
// changeLayout, which takes the snapshot.
void frmParam::buildCanvasMenus(QScrollArea* scroll)
{
    mnuEdition->addSeparator();
    mnuAvantPlan = mnuEdition->addAction(QStringLiteral("A&vant-plan"), this, [this] { AvantPlan(); });
    mnuArrierePlan = mnuEdition->addAction(QStringLiteral("A&rrière-plan"), this, [this] { ArrierePlan(); });
    mnuToutSelectionner =
        mnuEdition->addAction(QStringLiteral("&Tout sélectionner"), this, [this] { ToutSelectionner(); });

    mnuOptions = new QMenu(QStringLiteral("&Options"), this);
    menuBar->insertMenu(mnuEtiquette, mnuOptions);
    mnuReperes = tick(mnuOptions, QStringLiteral("&Repères"));
    // On toggled, so the axes follow the tick whether the user or the code changed it; the same
    // holds for the ruler below.
    connect(mnuReperes, &QAction::toggled, picFeuille, &DesignerCanvas::setAxesShown);
    mnuRegle = tick(mnuOptions, QStringLiteral("Rè&gle"));
    connect(mnuRegle, &QAction::toggled, Regle, &QWidget::setVisible);
    mnuOptions->addSeparator();
    mnuDoubleTrait = tick(mnuOptions, QStringLiteral("&Double trait"));
    connect(mnuDoubleTrait, &QAction::triggered, this, [this](bool on) {
        // The function changes the copy `l`, while the selection comes from state_, which
        // changeLayout leaves alone until the change is accepted.
        changeLayout([this, on](Layout& l) { return setDoubleLine(l, state_.selection, on); });
    });
    mnuCoinsArrondis = tick(mnuOptions, QStringLiteral("&Coins arrondis"));
    connect(mnuCoinsArrondis, &QAction::triggered, this, [this](bool on) {
        changeLayout([this, on](Layout& l) { return setRoundedCorners(l, state_.selection, on); });
    });
    mnuDebordement = mnuOptions->addMenu(QStringLiteral("Dé&bordement"));
    mnuActiver = tick(mnuDebordement, QStringLiteral("&Activer"));
    mnuBasDeBloc = tick(mnuDebordement, QStringLiteral("&Bas de bloc"));
    // Exclusive ticks that may both be off.
    const auto overflow = [this](Overflow way, bool on) {
        // Unticking either entry gives Overflow::None. With "&Activer" ticked, choosing "&Bas de
        // bloc" sets BlockBottom, and the refresh that follows unticks "&Activer".
        changeLayout([this, way, on](Layout& l) { return setOverflow(l, state_.selection, on ? way : Overflow::None); });
        // The clicked entry has already flipped its own tick, even when changeLayout gave up
        // early. This sets both ticks again from the items.
        refreshCanvasMenus();
    };
    connect(mnuActiver, &QAction::triggered, this, [overflow](bool on) { overflow(Overflow::Continue, on); });
    connect(mnuBasDeBloc, &QAction::triggered, this, [overflow](bool on) { overflow(Overflow::BlockBottom, on); });

    mnuBloc = new QMenu(QStringLiteral("Bloc"), this);
    const auto blockEntry = [this](const QString& text, BlockFlag flag) {
        QAction* a = tick(mnuBloc, text);
        connect(a, &QAction::triggered, this, [this, flag](bool on) {
            // Read when the entry is chosen, not when the menu is built: it holds the block whose
            // title opened the pop-up.
            const int block = menuBlock_;
            changeLayout([block, flag, on](Layout& l) {
                // A number that fits no block, or a flag that already has the wanted value,
                // answers false, so neither a snapshot nor the modified mark results.
                if (block < 0 || block >= l.blocks.size() || blockFlag(l.blocks[block], flag) == on)
                    return false;
                setBlockFlag(l.blocks[block], flag, on);
                return true;
            });
        });
        return a;
    };
    mnuBlocNonImprime = blockEntry(QStringLiteral("Bloc &non imprimé"), BlockFlag::NotPrinted);
    mnuSautAvant = blockEntry(QStringLiteral("Saut de page &avant"), BlockFlag::BreakBefore);
    mnuSautApres = blockEntry(QStringLiteral("&Saut de page après"), BlockFlag::BreakAfter);
    mnuBasDePage = blockEntry(QStringLiteral("Imprimé en &bas de page"), BlockFlag::AtBottom);
    connect(picFeuille, &DesignerCanvas::blockTitleClicked, this, &frmParam::blockTitleClicked);

    const auto placeRuler = [this, scroll] {
        // The x of the layout's zero as seen in the scroll area. With a frame of 1, a zero at 20
        // on the canvas and a scroll of 50, the origin is 1 + 20 - 50 = -29, left of the visible
        // part.
        Regle->setOrigin(scroll->frameWidth() + picFeuille->fromLayout(QPoint(0, 0)).x()
                         - scroll->horizontalScrollBar()->value());
    };
    connect(scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, placeRuler);
    // valueChanged comes only with a scroll, so the first position has to be set by hand.
    placeRuler();
    connect(picFeuille, &DesignerCanvas::pointerMoved, this, &frmParam::pointerMoved);

    auto* keys = new CanvasKeyFilter(picFeuille, scroll);
    keys->deletePressed = [this] { deleteSelectedItems(); };
    keys->spacePressed = [this] {
        // The space bar does nothing without a selection or while a creation tool is current;
        // otherwise each press moves on from the canvas's present mode.
        if (!state_.selection.isEmpty() && !toolChosen())
            setPartialMove(nextPartialMove(picFeuille->partialMove));
    };
    // An action of the window rather than a key of the canvas, so Esc also works while another
    // widget of the window has the focus.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, [this] { Echap(); });
    addAction(escape);
}

void frmParam::refreshCanvasMenus()
{
    const bool some = state_.open && !state_.selection.isEmpty();
    mnuAvantPlan->setEnabled(some);
    mnuArrierePlan->setEnabled(some);
    // Needs items but no selection, unlike the two order entries above.
    mnuToutSelectionner->setEnabled(state_.open && !state_.layout.items.isEmpty());
    // Set from the current item without applying anything: only a
    // choice of the user (triggered) changes items.
    const OptionTicks t = optionTicks(state_.layout, state_.selection);
    mnuDoubleTrait->setChecked(t.doubleLine);
    mnuCoinsArrondis->setChecked(t.roundedCorners);
    // Both ticks come from one overflow value, so at most one of them is on.
    mnuActiver->setChecked(t.overflow == Overflow::Continue);
    mnuBasDeBloc->setChecked(t.overflow == Overflow::BlockBottom);
    refreshPanels();
}

// The change works on a copy, so answering false leaves the layout, the snapshot and the modified
// mark as they were. The selection is not adjusted afterwards: a change passed here must keep the
// item numbers. Those that renumber items, such as AvantPlan, do their own work instead.
void frmParam::changeLayout(const std::function<bool(Layout&)>& change)
{
    if (!state_.open)
        return;
    Layout changed = state_.layout;
    if (!change(changed))
        return;
    // Before the assignment, so that the snapshot holds the layout as it was and Annuler can
    // return to it.
    takeSnapshot(state_);
    state_.layout = changed;
    state_.modified = true;
    refresh();
}

bool frmParam::toolChosen() const { return tool() != kToolSelection; }

// Does not use changeLayout because reordering gives the items other numbers: bringToFront returns
// the selection under its new numbers, and keeping the old one would select other items.
void frmParam::AvantPlan()
{
    if (!state_.open || state_.selection.isEmpty())
        return;
    takeSnapshot(state_);
    state_.selection = bringToFront(state_.layout, state_.selection);
    state_.modified = true;
    refresh();
}

void frmParam::ArrierePlan()
{
    if (!state_.open || state_.selection.isEmpty())
        return;
    takeSnapshot(state_);
    // As in AvantPlan, the returned numbers replace the selection, since the old ones may now
    // point to other items.
    state_.selection = sendToBack(state_.layout, state_.selection);
    state_.modified = true;
    refresh();
}

// Only the selection changes, so there is no snapshot and the layout is not marked modified.
void frmParam::ToutSelectionner()
{
    if (!state_.open)
        return;
    state_.selection = allItems(state_.layout);
    refresh();
}

void frmParam::deleteSelectedItems()
{
    if (!state_.open || state_.selection.isEmpty())
        return;
    deleteSelection(state_);
    refresh();
}

// The single place where the mode changes, so that the canvas's mode, its cursor and the status
// text stay together. kMoveFree falls to the default case, which gives the normal cursor back.
void frmParam::setPartialMove(int mode)
{
    picFeuille->partialMove = mode;
    switch (mode) {
    case kMoveHorizontal:
        picFeuille->setCursor(Qt::SizeHorCursor);
        break;
    case kMoveVertical:
        picFeuille->setCursor(Qt::SizeVerCursor);
        break;
    case kMoveOneAxis:
        picFeuille->setCursor(Qt::SizeAllCursor);
        break;
    default:
        picFeuille->unsetCursor();
    }
    // Leaving the mode clears the status text and stops before the coloured caption.
    if (mode == kMoveFree) {
        AfficheEtat(QString());
        return;
    }
    // Without a status panel the mode still applies; only its text is not shown.
    if (messages::StatusPanel* panel = messages::statusPanel()) {
        panel->setBackColor(kRed);
        panel->setForeColor(kWhite);
        panel->setCaption(partialMoveText(mode));
        panel->repaintNow();
    }
}

// One press undoes one thing. The canvas's situation is gathered first and escapeAction picks the
// step, so a tool, a mouse operation and a partial-move mode may take several presses to leave.
void frmParam::Echap()
{
    EscapeContext c;
    c.edgeDragged = picFeuille->edgeDragged();
    c.toolChosen = toolChosen();
    c.mouseOperation = picFeuille->mouseOperation();
    c.partialMove = picFeuille->partialMove;
    switch (escapeAction(c)) {
    case EscapeAction::DropTool:
        // A drawing under way goes with its tool.
        picFeuille->cancelMouseOperation();
        setTool(kToolSelection);
        break;
    case EscapeAction::CancelMouse:
        picFeuille->cancelMouseOperation();
        break;
    case EscapeAction::LeavePartialMove:
        setPartialMove(kMoveFree);
        break;
    case EscapeAction::Nothing:
        break;
    }
}

void frmParam::pointerMoved(QPoint at)
{
    // Ahead of the tests below, so the ruler's guide follows the pointer during a drag and without
    // an open layout too.
    Regle->setGuide(at.x());
    // The partial-move mode keeps the panel while it lasts.
    if (picFeuille->mouseOperation() || picFeuille->partialMove != kMoveFree || !state_.open)
        return;
    const int item = hitItem(state_.layout, at);
    // An empty text clears the hint once the pointer has left the items.
    AfficheEtat(item < 0 ? QString() : pointingText(state_.layout.items[item], state_.analysis, state_.headings));
}

void frmParam::blockTitleClicked(int block, QPoint global)
{
    if (!state_.open || block < 0 || block >= state_.layout.blocks.size())
        return;
    // Set before the pop-up opens: popup() returns at once and the entries read this number later,
    // when one is chosen.
    menuBlock_ = block;
    const LayoutBlock& b = state_.layout.blocks[block];
    // setChecked does not emit triggered, so showing the block's flags changes nothing in the
    // layout.
    mnuBlocNonImprime->setChecked(b.hidden);
    mnuSautAvant->setChecked(b.breakBefore);
    mnuSautApres->setChecked(b.breakAfter);
    mnuBasDePage->setChecked(b.atBottom);
    mnuBloc->popup(global);
}
