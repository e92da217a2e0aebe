/*
 * Turns keys, title clicks and buttons into actions on the body. Keys arrive through the event
 * filter or keyPressEvent and meet in handleKey, which sends cursor moves to move() and other
 * actions to act(), where the document's state can refuse them. Moves, the column menu and the
 * change of display mode first validate the cell and are given up when that fails. What the window
 * does not do itself goes to the hooks, and a beep tells that nobody took it.
 */
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/header/frmDFEntete.h"

#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Beep.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace body;

namespace {

// These actions go to move() and so skip the refusals of act(): a read-only document can still be
// browsed.
bool isMove(BodyAction a)
{
    switch (a) {
    case BodyAction::Up:
    case BodyAction::Down:
    case BodyAction::Left:
    case BodyAction::Right:
    case BodyAction::PageUp:
    case BodyAction::PageDown:
    case BodyAction::FirstLine:
    case BodyAction::LastLine:
        return true;
    default:
        return false;
    }
}

// The columns whose text Ctrl+M changes the case of.
bool caseColumn(int numero) { return numero == 1 || numero == 2 || numero == kDesignationColumn || numero == 22; }

} // namespace

bool frmDFCorps::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("Titre"))
        return titleMenu(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(e));
    // The cell being typed lies on a line: its menu is the line's, not the
    // text box's own.
    if (e->type() == QEvent::ContextMenu && watched == Cellule) {
        if (opened_) {
            const auto* c = static_cast<QContextMenuEvent*>(e);
            guard(" (FMD)", [&] { lineMenuAt(screen_->currentRow(), c->globalPos()); });
        }
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    // Starts as true, so a key counts as taken unless handleKey returns false; only then does it
    // reach the watched control.
    bool taken = true;
    guard(" (FKD)", [&] { taken = handleKey(static_cast<QKeyEvent*>(e)); });
    return taken;
}

// The right button on a column title pops the column menu; on the
// row-header title, the layout menu.
bool frmDFCorps::titleMenu(QWidget* title, QMouseEvent* e)
{
    if (e->button() != Qt::RightButton || !opened_)
        return false;
    guard(" (MnuC)", [&] {
        if (!validateCell())
            return;
        if (windowHooks().columnMenu)
            windowHooks().columnMenu(this, e->globalPosition().toPoint(), title->property("Index").toInt());
        else
            win::Beep();
    });
    // The press is consumed even when the cell did not validate and no menu was shown.
    return true;
}

void frmDFCorps::keyPressEvent(QKeyEvent* e)
{
    guard(" (FKD)", [&] {
        if (!handleKey(e))
            QWidget::keyPressEvent(e);
    });
}

bool frmDFCorps::handleKey(QKeyEvent* e)
{
    // Keys are swallowed, not passed on, while no document is open or work is in progress.
    if (!opened_ || busy_)
        return true;
    if (isMinimized()) {
        win::Beep();
        return true;
    }
    // Without a cellEntry hook nothing counts as typing, even with the focus in the cell.
    const bool typing = Cellule->isVisible() && Cellule->hasFocus() && windowHooks().cellEntry;
    const BodyAction a = keyAction(e->key(), e->modifiers());
    // With "12" in the cell, Right moves the cursor from positions 0 and 1, and changes column
    // only from 2; Left changes column only from 0. Another key mapped to the Right action leaves
    // the cell at once.
    if ((a == BodyAction::Left && typing && Cellule->cursorPosition() > 0)
        || (a == BodyAction::Right && e->key() == Qt::Key_Right && typing
            && Cellule->cursorPosition() < Cellule->text().size()))
        return false; // the arrow moves inside the text first
    if (isMove(a))
        return move(a, e->modifiers() & Qt::ShiftModifier);
    switch (a) {
    case BodyAction::None:
        break;
    // Escape works in two steps: it first drops the selection, and only without one does it act as
    // button 0 and leave the body.
    case BodyAction::Escape:
        if (screen_->hasSelection()) {
            refresh(screen_->clearSelection());
            showStatus();
        } else {
            Bouton_Click(0);
        }
        return true;
    case BodyAction::SelectAll:
        refresh(screen_->selectAll());
        placeCell();
        showStatus();
        return true;
    case BodyAction::DeleteSelection:
        // With no selection the key is left to the text box while typing, and swallowed otherwise.
        if (!screen_->hasSelection())
            return !typing;
        act(a);
        return true;
    default:
        act(a);
        return true;
    }
    // Reached only by keys without an action of their own. Virtual keys 112 to 123 are F1 to F12,
    // so 115 is F4, offered to the cell search before the general function-key handling.
    int key = ctl::virtualKey(e);
    if (key == 115 && windowHooks().searchCell) {
        bool taken = false;
        guard(" (CellR)", [&] { taken = windowHooks().searchCell(this, e->modifiers() & Qt::ShiftModifier); });
        if (taken)
            return true;
    }
    if ((key >= 112 && key <= 123) || key == ctl::VkReturn) {
        GereToucheFeuille(this, key, ctl::shiftState(e->modifiers()));
        return true;
    }
    const QString text = e->text();
    // Tested before the printable characters, so that these are dropped without a beep.
    if (!text.isEmpty() && swallowedCharacter(text.at(0)))
        return true;
    if (!text.isEmpty() && text.at(0).isPrint()) {
        // False lets the text box receive the character. On a read-only document, or with lines
        // selected, it is refused with a beep instead.
        if (typing && !readOnly() && !screen_->hasSelection())
            return false;
        win::Beep();
        return true;
    }
    return false;
}

bool frmDFCorps::move(BodyAction a, bool extend)
{
    // The key is spent even when validation fails, otherwise it would go on to the text box. The
    // cursor then stays on the cell to be corrected.
    if (!validateCell())
        return true;
    ScreenChange c;
    switch (a) {
    case BodyAction::Up: c = screen_->moveUp(extend); break;
    case BodyAction::Down: c = screen_->moveDown(extend); break;
    // Left, Right, FirstLine and LastLine take no extend: Shift stretches the selection only by
    // lines and pages.
    case BodyAction::Left: c = screen_->moveLeft(); break;
    case BodyAction::Right: c = screen_->moveRight(); break;
    case BodyAction::PageUp: c = screen_->pageUp(extend); break;
    case BodyAction::PageDown: c = screen_->pageDown(extend); break;
    case BodyAction::FirstLine: c = screen_->moveHome(); break;
    case BodyAction::LastLine: c = screen_->moveEnd(); break;
    default: break;
    }
    refresh(c);
    placeCell();
    showStatus();
    return true;
}

void frmDFCorps::act(BodyAction a)
{
    const ActionNeed need = needOf(a);
    // With lines selected on a modifiable document, an Editable action is refused but a
    // NotReadOnly one goes through; a read-only document refuses both.
    if ((need == ActionNeed::Editable && (readOnly() || screen_->hasSelection()))
        || (need == ActionNeed::NotReadOnly && readOnly())) {
        win::Beep();
        return;
    }
    if (a == BodyAction::SaveStay) {
        Valide(false);
        return;
    }
    if (a == BodyAction::Print) {
        Imprime();
        return;
    }
    if ((a == BodyAction::UpperCase || a == BodyAction::LowerCase) && windowHooks().cellEntry) {
        // Changes the text shown in the cell, not the stored line. In other columns, or with the
        // cell hidden, the action goes on to the hook below.
        if (caseColumn(screen_->currentColumn()) && Cellule->isVisible()) {
            Cellule->setText(a == BodyAction::UpperCase ? Cellule->text().toUpper() : Cellule->text().toLower());
            return;
        }
    }
    if (windowHooks().action && windowHooks().action(this, a)) {
        // The page ends are marked out of date only once the hook has carried out the action.
        if (insertsOrBreaks(a))
            PaginationPerimee();
        return;
    }
    win::Beep();
}

void frmDFCorps::Bouton_Click(int Index)
{
    if (Index < 0 || Index >= kButtons)
        return;
    // Checked here because Escape calls this method directly, without a click that a disabled
    // button would have blocked.
    if (!Bouton[size_t(Index)]->isEnabled()) {
        win::Beep();
        return;
    }
    guard(" (BtnC)", [&] {
        // Cases that return are finished; those that break go on to the button hook. Button 4 does
        // so only when there is no recap hook.
        switch (Index) {
        case 0:
            quit();
            return;
        case 1:
            Valide(true);
            return;
        case 2:
            nextMode();
            return;
        case 7:
            act(BodyAction::InsertLine);
            return;
        case 8:
            act(BodyAction::DeleteLines);
            return;
        case 4:
            if (!validateCell())
                return;
            if (windowHooks().recap) {
                AffRecap();
                return;
            }
            break;
        case 10:
            if (!validateCell())
                return;
            break;
        default:
            break;
        }
        // Button 9 goes to the hook without passing through act(), so the refusal of an Editable
        // action is repeated here.
        if (Index == 9 && (readOnly() || screen_->hasSelection())) {
            win::Beep();
            return;
        }
        if (windowHooks().button && windowHooks().button(this, Index))
            return;
        win::Beep();
    });
}

void frmDFCorps::nextMode()
{
    if (!validateCell())
        return;
    // The row is read before the mode changes, and the line handed back is placed on it, so the
    // view keeps its position even if the line's number changed.
    const int row = screen_->currentRow();
    const int line = document_->nextDisplayMode(screen_->currentLine());
    ScreenChange c = screen_->place(line, row);
    c.full = true;
    refresh(c);
    showStatus();
}

void frmDFCorps::quit()
{
    Quitter();
}
