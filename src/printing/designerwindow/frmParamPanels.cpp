// The designer's floating panels and what they do to the selected items.
#include "printing/designerwindow/frmParam.h"

#include "core/messages/AfficheMessage.h"
#include "printing/designer/CanvasGeometry.h"
#include "printing/designer/ItemAlignment.h"
#include "printing/designer/ItemDressing.h"
#include "printing/designerwindow/AlignPanel.h"
#include "printing/designerwindow/BarcodePanel.h"
#include "printing/designerwindow/FontsPanel.h"
#include "printing/designerwindow/PalettePanel.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/drawing/ItemFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>

#include <cstdlib>

using namespace printing;
using namespace printing::designer;

namespace {

constexpr int kCanvasDpi = 96;

// Whether `w` is a text field of one of the panels.
bool panelField(QWidget* w)
{
    if (!qobject_cast<QLineEdit*>(w))
        return false;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<SidePanel*>(p))
            return true;
    return false;
}

} // namespace

void frmParam::buildPanels()
{
    panAlign = new AlignPanel(this);
    connect(panAlign, &AlignPanel::alignRequested, this, &frmParam::Aligne);
    connect(panAlign, &SidePanel::closeClicked, this, [this] { Bouton_Click(9); });
    panPolices = new FontsPanel(lstPolices, this);
    panPolices->apply = [this](const std::function<void(LayoutItem&)>& change) {
        const QList<int> selection = state_.selection;
        changeLayout([&](Layout& l) { return dressDataItems(l, selection, change); });
    };
    connect(panPolices, &SidePanel::closeClicked, this, [this] { Bouton_Click(8); });
    panPalette = new PalettePanel(this);
    connect(panPalette, &PalettePanel::inkChosen, this, [this](qint32 colour) {
        const QList<int> selection = state_.selection;
        changeLayout([&](Layout& l) { return setInk(l, selection, colour); });
    });
    connect(panPalette, &PalettePanel::fillChosen, this, [this](qint32 colour) {
        const QList<int> selection = state_.selection;
        changeLayout([&](Layout& l) { return setFill(l, selection, colour); });
    });
    connect(panPalette, &SidePanel::closeClicked, this, [this] { Bouton_Click(7); });
    PanCodeBarre = new BarcodePanel(LstCodesBarres, this);
    PanCodeBarre->apply = [this](const QString& barcode) {
        const QList<int> selection = state_.selection;
        changeLayout([&](Layout& l) {
            return dressDataItems(l, selection, [&](LayoutItem& i) { i.barcode = barcode; });
        });
    };
    connect(PanCodeBarre, &SidePanel::closeClicked, this, [this] { Bouton_Click(13); });
    // The menu's keys would act on the canvas while a field is typed in.
    // Tied to the menu, which goes before the window's destructor ends.
    QMenu* edition = mnuEdition;
    connect(qApp, &QApplication::focusChanged, edition,
            [edition](QWidget*, QWidget* now) { edition->setEnabled(!panelField(now)); });
}

void frmParam::Aligne(int button)
{
    if (!state_.open)
        return;
    const QString refusal = alignRefusal(button, state_.selection.size());
    if (!refusal.isEmpty()) {
        AfficheMessage(refusal, kAlignTitle);
        return;
    }
    AlignContext c;
    c.canvas = picFeuille->layoutBounds();
    c.gap = unitsOfMillimetres(panAlign->gap(button == kSpaceHorizontally ? 1 : 0));
    c.baseLine = [](const LayoutItem& item) {
        if (!isDataItem(item.kind))
            return std::abs(item.rect.bottom() - item.rect.top());
        return QFontMetrics(itemFont(item, kCanvasDpi)).ascent();
    };
    c.analysis = &state_.analysis;
    const int reference = referenceItem(state_.layout, state_.selection, picFeuille->selectionByFrame());
    const QList<int> selection = state_.selection;
    changeLayout([&](Layout& l) { return alignItems(l, selection, reference, button, c); });
}

void frmParam::refreshPanels()
{
    if (!panPolices)
        return;
    const QList<int>& s = state_.selection;
    const int current = s.isEmpty() ? -1 : s.first();
    const LayoutItem* item =
        current >= 0 && current < state_.layout.items.size() ? &state_.layout.items[current] : nullptr;
    panPolices->showItem(item);
    PanCodeBarre->showItem(item);
}
