// The designer's toolbar and the items its tools make on the canvas.
#include "printing/designerwindow/frmParam.h"

#include "core/messages/AfficheMessage.h"
#include "printing/designer/DesignerStart.h"
#include "printing/designer/FormulaEdit.h"
#include "printing/designer/ImagePlacement.h"
#include "printing/designer/ItemCreation.h"
#include "printing/designer/Statistics.h"
#include "printing/designerwindow/AlignPanel.h"
#include "printing/designerwindow/BarcodePanel.h"
#include "printing/designerwindow/DataPanel.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/DesignerToolbar.h"
#include "printing/designerwindow/FontsPanel.h"
#include "printing/designerwindow/PalettePanel.h"
#include "printing/designerwindow/LockPicture.h"
#include "printing/designerwindow/ZoneTextEdit.h"
#include "printing/engine/PageDevice.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace printing;
using namespace printing::designer;

// Wires the toolbar, the zone editor, the menus and the data panel together. picFeuille,
// panRubriques and both menus must exist before this runs, as their signals are connected here,
// and Bouton must be filled before its actions are taken by index.
void frmParam::buildTools()
{
    panHaut = new QToolBar;
    panHaut->setObjectName(QStringLiteral("panHaut"));
    Bouton = designer_toolbar::build(panHaut, [this](int i) { Bouton_Click(i); });
    btnRubriques = Bouton[1]->defaultAction();
    btnApercu = Bouton[11]->defaultAction();
    btnCodesBarres = Bouton[13]->defaultAction();
    Bouton[designer_toolbar::kLockButton]->defaultAction()->setIcon(lockPicture(false));

    txtZone = new ZoneTextEdit(picFeuille);
    connect(txtZone, &ZoneTextEdit::finished, this,
            [this](int item, const QString& text, bool fresh) { zoneEdited(item, text, fresh); });
    // The menus act on the text as typed so far.
    connect(mnuParametrages, &QMenu::aboutToShow, txtZone, &ZoneTextEdit::finish);
    connect(mnuEdition, &QMenu::aboutToShow, txtZone, &ZoneTextEdit::finish);
    // placementClicked has the first say on a click; a zone is made only when it answers false.
    connect(picFeuille, &DesignerCanvas::toolClicked, this, [this](QPoint at) {
        if (!placementClicked(at))
            createZone(picFeuille->tool(), at);
    });
    connect(picFeuille, &DesignerCanvas::shapeDrawn, this,
            [this](QPoint from, QPoint to) { drawShape(picFeuille->tool(), from, to); });
    // The field tool marks the drag as under way, and placeField checks for it at the drop.
    // statistic_ is left alone here, so a statistic chosen beforehand reaches the dropped field.
    connect(panRubriques, &DataPanel::entryDragStarted, this, [this] {
        txtZone->finish();
        setTool(kToolField);
    });
    connect(panRubriques, &DataPanel::entryDropped, this,
            [this](const DataEntry& entry, QPoint global) { placeField(entry, global); });
}

// Whatever the button, the text being typed is taken in and a pending statistic forgotten before
// the button acts.
void frmParam::Bouton_Click(int Index)
{
    txtZone->finish();
    statistic_ = 0;
    // A statistic waiting for its field, or an image for its place, stops.
    if (tool() == kToolStatistic || tool() == kToolImage)
        setTool(kToolSelection);
    // A negative answer means that the button is no drawing tool; it then runs its action in the
    // switch.
    const int chosen = designer_toolbar::toolOf(Index);
    if (chosen >= 0) {
        setTool(chosen);
        return;
    }
    switch (Index) {
    case 1:
        panRubriques->setVisible(!panRubriques->isVisible());
        break;
    case designer_toolbar::kLockButton: {
        // The flag flips first; the check mark, the tip and the picture are then all derived from
        // its new value, so they agree with it.
        picFeuille->locked = !picFeuille->locked;
        QAction* lock = Bouton[Index]->defaultAction();
        lock->setChecked(picFeuille->locked);
        lock->setToolTip(picFeuille->locked ? designer_toolbar::kUnlockTip : designer_toolbar::kLockTip);
        lock->setIcon(lockPicture(picFeuille->locked));
        break;
    }
    case 3:
        Images();
        break;
    case 7:
        panPalette->toggle();
        break;
    case 8:
        panPolices->toggle();
        break;
    case 9:
        panAlign->toggle();
        break;
    case 11:
        Essai();
        break;
    case 13:
        PanCodeBarre->toggle();
        break;
    case 12:
        EditeScript();
        break;
    default:
        break;
    }
}

int frmParam::tool() const { return picFeuille->tool(); }

// The canvas and the toolbar change together here; setting the canvas's tool directly would leave
// another button checked.
void frmParam::setTool(int tool)
{
    picFeuille->setTool(tool);
    Bouton[designer_toolbar::buttonOf(tool)]->defaultAction()->setChecked(true);
}

// Returns the new item's index, or -1 once the user has been told that there is no room. The
// modified flag is read before addItem, so that dropNewItem can put it back as it was.
int frmParam::addNewItem(const LayoutItem& item)
{
    const bool wasModified = state_.modified;
    const int added = addItem(state_, item);
    if (added < 0) {
        AfficheMessage(kNoRoomMessage, kNoRoomTitle);
        return -1;
    }
    modifiedBeforeNewItem_ = wasModified;
    refresh();
    return added;
}

// Undoes addNewItem, and so counts on the snapshot still being the one from before the new item.
// The flag is set after the restore, to win over what the restore leaves in it.
void frmParam::dropNewItem()
{
    restoreSnapshot(state_);
    state_.modified = modifiedBeforeNewItem_;
    refresh();
}

// The tool goes back to selection at once, so one choice of tool makes one zone; `tool` still
// holds the choice.
void frmParam::createZone(int tool, QPoint at)
{
    setTool(kToolSelection);
    if (!state_.open)
        return;
    // A click on an existing text edits it instead of laying a new zone over it.
    const int hit = hitItem(state_.layout, at);
    if (hit >= 0 && state_.layout.items[hit].kind == kItemText) {
        EditeZone(hit);
        return;
    }
    const int item = addNewItem(newTextZone(tool, at, picFeuille->layoutBounds()));
    if (item < 0)
        return;
    if (tool == kToolText) {
        EditeZone(item, true);
        return;
    }
    // Counted with the new item in: with 5 items before the edit and 4 after it, the edit has
    // removed one, and the snapshot is restored as for a cancel.
    const qsizetype count = state_.layout.items.size();
    // A formula cancelled or left empty was never made.
    if (!EditeFormule(item) || state_.layout.items.size() < count)
        dropNewItem();
}

void frmParam::drawShape(int tool, QPoint from, QPoint to)
{
    setTool(kToolSelection);
    // A click that did not drag draws nothing.
    if (state_.open && from != to)
        addNewItem(newShape(tool == kToolLine ? kItemLine : kItemFrame, from, to));
}

// The tool and statistic_ are read before being reset, so a statistic serves one drop, even one
// that places nothing. If the tool changed during the drag, the drop is ignored.
void frmParam::placeField(const DataEntry& entry, QPoint global)
{
    const bool placing = tool() == kToolField;
    setTool(kToolSelection);
    const int statistic = statistic_;
    statistic_ = 0;
    // Only a release over the visible canvas places the field.
    QWidget* view = picFeuille->parentWidget();
    if (!placing || !state_.open || !view || !view->rect().contains(view->mapFromGlobal(global)))
        return;
    const QPoint at = picFeuille->toLayout(picFeuille->mapFromGlobal(global));
    const QRect canvas = picFeuille->layoutBounds();
    // The view can show more than the layout; a release beside it places nothing.
    if (!canvas.contains(at))
        return;
    // The text is measured by the printer's page device, not by the screen.
    addNewItem(newField(entry, at, canvas, statistic, [](const LayoutItem& font, const QString& text) {
        return printerPageDevice().textWidth(font, text);
    }));
}

void frmParam::EditeZone(int item, bool fresh)
{
    // Ending the previous edit can change the list of items through zoneEdited, so the index is
    // checked only afterwards.
    txtZone->finish();
    if (item < 0 || item >= state_.layout.items.size() || state_.layout.items[item].kind != kItemText)
        return;
    txtZone->start(item, state_.layout.items[item], fresh);
}

// Takes in a typed text. A fresh zone left without text is dropped as if never made, and a kept
// one takes no snapshot of its own here.
void frmParam::zoneEdited(int item, const QString& text, bool fresh)
{
    if (item < 0 || item >= state_.layout.items.size())
        return;
    if (fresh) {
        if (applyZoneText(state_, item, text) == ZoneTextChange::Deleted)
            return dropNewItem();
    } else {
        // The snapshot is of the zone before this edit, and only for a change.
        DesignerState edited = state_;
        // The change is tried on a copy first: an edit that changes nothing must not replace the
        // snapshot.
        if (applyZoneText(edited, item, text) == ZoneTextChange::None)
            return;
        takeSnapshot(state_);
        applyZoneText(state_, item, text);
    }
    refresh();
}
