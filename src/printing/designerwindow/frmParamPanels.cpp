// The designer's floating panels and what they do to the selected items.
#include "printing/designerwindow/frmParam.h"

#include "core/messages/AfficheMessage.h"
#include "printing/designer/CanvasGeometry.h"
#include "printing/designer/ItemAlignment.h"
#include "printing/designer/ImagePlacement.h"
#include "printing/designer/FormulaEdit.h"
#include "printing/designer/ItemCreation.h"
#include "printing/designer/ItemDressing.h"
#include "printing/designer/Statistics.h"
#include "platform/files/TempFiles.h"
#include "printing/designerwindow/DataPanel.h"
#include "printing/designerwindow/ImagesPanel.h"
#include "printing/designerwindow/AlignPanel.h"
#include "printing/designerwindow/BarcodePanel.h"
#include "printing/designerwindow/FontsPanel.h"
#include "printing/designerwindow/PalettePanel.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/ZoneTextEdit.h"
#include "printing/drawing/ItemFont.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <cstdlib>

using namespace printing;
using namespace printing::designer;

namespace {

// The resolution at which Aligne measures an item's font.
constexpr int kCanvasDpi = 96;

// Whether `w` is a text field of one of the panels.
bool panelField(QWidget* w)
{
    if (!qobject_cast<QLineEdit*>(w))
        return false;
    // Climbs from the parent to the top, as a field may sit several widgets deep in its panel. A
    // null `w`, when the focus leaves the application, already failed the cast above.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<SidePanel*>(p))
            return true;
    return false;
}

} // namespace

// Needs the font and barcode lists, the data panel, the canvas and the "&Edition" menu to exist. A
// panel's close button calls Bouton_Click with the number of its toolbar button, so closing takes
// the same path as that button, including the end of a pending text edit.
void frmParam::buildPanels()
{
    panAlign = new AlignPanel(this);
    connect(panAlign, &AlignPanel::alignRequested, this, &frmParam::Aligne);
    connect(panAlign, &SidePanel::closeClicked, this, [this] { Bouton_Click(9); });
    panPolices = new FontsPanel(lstPolices, this);
    // The panel supplies the change for one item; dressDataItems applies it to the selection, and
    // changeLayout keeps the result only if something changed.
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
    connect(panRubriques, &DataPanel::currentEntryChanged, this, [this](const DataEntry* entry) {
        // No current entry gives a null pointer and disables the button.
        panRubriques->btnStats->setEnabled(entry && statisticAllowed(*entry, state_.analysis, state_.headings));
    });
    connect(panRubriques, &DataPanel::statisticChosen, this, &frmParam::chooseStatistic);
    // While an image is being placed, each move writes its position straight into the layout. No
    // snapshot is taken here: addNewItem took one before adding the image, so a single undo
    // removes it, however far it travelled.
    connect(picFeuille, &DesignerCanvas::pointerMoved, this, [this](QPoint at) {
        if (tool() != kToolImage || placingImage_ < 0 || placingImage_ >= state_.layout.items.size())
            return;
        LayoutItem& image = state_.layout.items[placingImage_];
        image.rect = placedAt(image.rect, at, picFeuille->layoutBounds());
        picFeuille->update();
    });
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
    // Only horizontal spacing reads gap 1; the other buttons read gap 0. The panel gives
    // millimetres, while the alignment works in canvas units.
    c.gap = unitsOfMillimetres(panAlign->gap(button == kSpaceHorizontally ? 1 : 0));
    // The distance from an item's top to the line its text stands on: the font's ascent for a data
    // item, the height for the others. The absolute value covers a rectangle whose bottom lies
    // above its top.
    c.baseLine = [](const LayoutItem& item) {
        if (!isDataItem(item.kind))
            return std::abs(item.rect.bottom() - item.rect.top());
        return QFontMetrics(itemFont(item, kCanvasDpi)).ascent();
    };
    c.analysis = &state_.analysis;
    // The reference item depends on whether the selection was made by a frame. It is an item
    // number, so it holds just as well in the copy that changeLayout passes on.
    const int reference = referenceItem(state_.layout, state_.selection, picFeuille->selectionByFrame());
    const QList<int> selection = state_.selection;
    changeLayout([&](Layout& l) { return alignItems(l, selection, reference, button, c); });
}

void frmParam::refreshPanels()
{
    // A refresh may come before buildPanels has run. The barcode panel is made in the same call,
    // so this one test covers both.
    if (!panPolices)
        return;
    const QList<int>& s = state_.selection;
    const int current = s.isEmpty() ? -1 : s.first();
    // Null without a selection or with a number out of range. The pointer goes into the item list
    // and must not be kept beyond this call.
    const LayoutItem* item =
        current >= 0 && current < state_.layout.items.size() ? &state_.layout.items[current] : nullptr;
    panPolices->showItem(item);
    PanCodeBarre->showItem(item);
}

// Copies the chosen picture, checks that it can be decoded, adds it as an item under the pointer
// and starts the placement, which pointer moves continue and placementClicked ends.
void frmParam::Images()
{
    if (!state_.open)
        return;
    ImagesPanel panel(this);
    if (!imagesFolder_.isEmpty())
        panel.setFolder(imagesFolder_);
    if (panel.exec() != QDialog::Accepted)
        return;
    const QString source = panel.chosenFile();
    imagesFolder_ = QFileInfo(source).absolutePath();
    // The item keeps a copy of its own, as a stored layout's images do.
    const QString picture = files::temporaryFileName(QStringLiteral("zuv"), QDir::tempPath());
    // Stays invalid when a step of the copy fails, so the test below catches that together with an
    // unknown format.
    QSize size;
    // QFile::copy refuses to overwrite, so the file under the temporary name has to go first. If
    // it cannot be removed, nothing is copied.
    if (!picture.isEmpty() && QFile::remove(picture) && QFile::copy(source, picture))
        size = QImageReader(picture).size();
    // A size may be read from the header of a damaged picture, so the whole image is decoded as
    // well.
    if (!size.isValid() || QImageReader(picture).read().isNull()) {
        QFile::remove(picture);
        AfficheMessage(QStringLiteral("!#Format d'image non supporté !"), QStringLiteral("Intégration d'images"));
        return;
    }
    const QPoint at = picFeuille->toLayout(picFeuille->mapFromGlobal(QCursor::pos()));
    LayoutItem image = newImage(picture, size, at, picFeuille->layoutBounds());
    image.picture = files::SharedTemporaryFile(picture);
    const int item = addNewItem(image);
    // The layout is full and addNewItem has already told the user.
    if (item < 0)
        return;
    placingImage_ = item;
    setTool(kToolImage);
    picFeuille->setCursor(Qt::SizeAllCursor);
}

// Only arms the mode: the flag waits in statistic_ until a field is clicked or placed.
void frmParam::chooseStatistic(int flag)
{
    txtZone->finish();
    statistic_ = flag;
    if (flag == 0) {
        // Another tool that is already current is left in place.
        if (tool() == kToolStatistic)
            setTool(kToolSelection);
        return;
    }
    setTool(kToolStatistic);
    picFeuille->setCursor(Qt::PointingHandCursor);
}

// True means the click was used up here, even if it hit nothing, and must not act as an ordinary
// click.
bool frmParam::placementClicked(QPoint at)
{
    const int tool = picFeuille->tool();
    if (tool == kToolImage) {
        setTool(kToolSelection);
        if (placingImage_ >= 0 && placingImage_ < state_.layout.items.size()) {
            LayoutItem& image = state_.layout.items[placingImage_];
            // Placed once more at the click itself, which need not be where the last move left the
            // image.
            image.rect = placedAt(image.rect, at, picFeuille->layoutBounds());
        }
        placingImage_ = -1;
        refresh();
        return true;
    }
    if (tool != kToolStatistic)
        return false;
    setTool(kToolSelection);
    const int flag = statistic_;
    // One click uses up the flag, whether or not it hits an item.
    statistic_ = 0;
    const int hit = hitItem(state_.layout, at);
    if (hit < 0)
        return true;
    changeLayout([&](Layout& l) {
        LayoutItem& item = l.items[hit];
        const LayoutItem before = item;
        // Choosing a statistic the item already has leaves it equal to `before`, so no snapshot is
        // spent on it.
        return applyStatistic(item, flag) && !(item == before);
    });
    return true;
}
