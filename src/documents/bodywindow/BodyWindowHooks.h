#pragma once

#include "documents/editor/BodyKeys.h"
#include "documents/editor/BodySurvey.h"
#include "documents/editor/SectionRecap.h"

#include <functional>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

class frmDFCorps;
class frmPopupMenu;

namespace body {

// What the body window starts that other windows and rules carry out. Each
// is filled by the layer that builds it; until then its key or button beeps.
struct BodyWindowHooks {
    std::function<std::unique_ptr<BodySurvey>()> newSurvey;
    // A key of the keyboard map; true when it was carried out.
    std::function<bool(frmDFCorps*, BodyAction)> action;
    // Buttons 1 and 3 to 10; true when carried out.
    std::function<bool(frmDFCorps*, int index)> button;
    // Cell entry: typing into the edit control, and validating it before
    // the cursor leaves the cell (false keeps it there).
    std::function<bool(frmDFCorps*)> validateCell;
    bool cellEntry = false;
    // The cursor left the line that was typed into; true when rows changed.
    std::function<bool(frmDFCorps*)> leaveLine;
    // F4 (or the edit control's search button), Shift+F4 with `shift`;
    // false when the cell searches nothing.
    std::function<bool(frmDFCorps*, bool shift)> searchCell;
    // The designation editor on a whole designation: the edited text, or
    // nothing when it was left unchanged. Unset, column 3 has no search.
    std::function<std::optional<QString>(frmDFCorps*, const QString& texte)> designationEditor;
    // The line information (F5) and the import into the body (F11) on the
    // current line, once their refusals are passed.
    std::function<void(frmDFCorps*)> lineInformation;
    std::function<void(frmDFCorps*)> importForm;
    // The section recap of the window, filled by F6 (Tranches).
    std::function<RecapReceiver*(frmDFCorps*)> recap;
    // The line pop-up menu at a point of the screen, or under the current
    // cell when none is given.
    std::function<void(frmDFCorps*, std::optional<QPoint> at)> lineMenu;
    // The column menu at a point of the screen for the title of column
    // `numero` (0: the row-header title, which pops the layout menu).
    std::function<void(frmDFCorps*, QPoint at, int numero)> columnMenu;
    // The column layouts: before the column menu (`MnuGestColDevFac`) or the
    // layout menu (`MnuGestPrmDevFac`) pops, their entries are prepared for
    // the column `numero` (0: the row-header title); the chosen entry
    // (MnuTitre, Mnuindex) is then carried out. Unset, the menus pop with
    // their default entries and a choice beeps.
    std::function<void(frmDFCorps*, frmPopupMenu& menus, int numero)> prepareColumnMenu;
    std::function<bool(frmDFCorps*, const QString& titre, int index, int numero)> columnMenuChosen;
};

BodyWindowHooks& windowHooks();

} // namespace body
