/*
 * Renders the designer with its side panels, then the images and labels panels, and expects
 * formtexts::renderAndCheck to report no problem. Each call gets a name and a function that builds
 * the widget; the first two also pass a function that prepares it before it is read. For the
 * images panel the preparation adds a check of its own, that file names fit the list's width.
 * Complaints are gathered as text and printed together when an expectation fails.
 */
#include "PanelsFixture.h"
#include "dialogs/filesearch/FileListBox.h"
#include "printing/designerwindow/AlignPanel.h"
#include "printing/designerwindow/BarcodePanel.h"
#include "printing/designerwindow/DataPanel.h"
#include "printing/designerwindow/FontsPanel.h"
#include "printing/designerwindow/ImagesPanel.h"
#include "printing/designerwindow/LabelsPanel.h"
#include "printing/designerwindow/PalettePanel.h"
#include "support/FormTexts.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QToolButton>

using namespace printing;

// The designer with every side panel shown, and the two modal panels, read
// at the default font and enlarged.
using PanelTextsTest = PanelsFixture;

TEST_F(PanelTextsTest, ThePanelsReadWellAtEveryScale)
{
    const QStringList designer = formtexts::renderAndCheck(
        QStringLiteral("frmParamPanneaux"),
        [this] {
            auto* d = new frmParam(db.get(), headings);
            // The window is larger than the fixture's usual 1000 by 700 to leave room for the
            // panels laid out next to each other below.
            open(*d, QSize(1500, 1000));
            return d;
        },
        [](QWidget* w) {
            // The cast holds because the builder above returns a frmParam; the helper passes it on
            // as a plain QWidget.
            auto* d = static_cast<frmParam*>(w);
            d->Bouton_Click(1);
            d->panRubriques->setReferences(true);
            d->panRubriques->btnStats->setEnabled(true);
            // Side by side, so that the screenshots show each one whole.
            QPoint at(10, 80);
            int rowHeight = 0;
            // The panels have different classes, and a braced list in a range-for needs one
            // element type, hence the casts.
            for (SidePanel* panel : {static_cast<SidePanel*>(d->panAlign), static_cast<SidePanel*>(d->panPolices),
                                     static_cast<SidePanel*>(d->panPalette), static_cast<SidePanel*>(d->PanCodeBarre)}) {
                panel->toggle();
                // A panel that would pass the right edge starts a new row. In a window 1500 wide,
                // a 300 wide panel due at x 1250 would reach 1550, so it goes to x 10, 10 pixels
                // under the tallest panel of the row.
                if (at.x() + panel->width() > d->width()) {
                    at = QPoint(10, at.y() + rowHeight + 10);
                    // Each row is measured by its own panels, so the height starts again from
                    // zero.
                    rowHeight = 0;
                }
                panel->move(at);
                at.rx() += panel->width() + 10;
                rowHeight = std::max(rowHeight, panel->height());
            }
        });
    EXPECT_TRUE(designer.isEmpty()) << designer.join('\n').toStdString();

    // The file list shows whole the names pictures usually have.
    QDir(dir.path()).mkdir("images");
    const QString folder = dir.filePath("images");
    // Opening for writing is enough to create the files. They stay empty, since only their names
    // are measured.
    for (const char* name : {"logo-de-la-societe.png", "signature_gerant.jpg"})
        ASSERT_TRUE(QFile(folder + '/' + name).open(QIODevice::WriteOnly));
    QStringList cut;
    const QStringList images = formtexts::renderAndCheck(
        QStringLiteral("panImages"), [] { return new ImagesPanel; },
        [&cut, folder](QWidget* w) {
            auto* p = static_cast<ImagesPanel*>(w);
            p->setFolder(folder);
            QListWidget* files = p->filImages;
            // Without this count an empty list would pass, because the loop below would have
            // nothing to measure.
            if (files->count() != 2)
                cut << QStringLiteral("%1 files listed").arg(files->count());
            for (int i = 0; i < files->count(); ++i)
                if (const int need = files->fontMetrics().horizontalAdvance(files->item(i)->text()) + 8;
                    need > files->viewport()->width())
                    cut << QStringLiteral("%1 needs %2 px, has %3")
                                  .arg(files->item(i)->text())
                                  .arg(need)
                                  .arg(files->viewport()->width());
        });
    EXPECT_TRUE(images.isEmpty()) << images.join('\n').toStdString();
    // Kept apart from the helper's own findings, so a failure shows which of the two checks
    // complained.
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    // The labels panel is read just as it is built, so no preparation is passed.
    const QStringList labels =
        formtexts::renderAndCheck(QStringLiteral("panEtiq"), [] { return new LabelsPanel; });
    EXPECT_TRUE(labels.isEmpty()) << labels.join('\n').toStdString();
}
