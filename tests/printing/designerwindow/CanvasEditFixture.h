/*
 * Gives the canvas tests a known layout in the database, a way to open it in the designer window,
 * and mouse and key actions to work on it. SetUp() stores the layout, open() picks it in the
 * chooser and waits until the window has loaded it, and saved() stores it again and reads the row
 * back. A test calls open() before it uses the actions. Positions and list order matter, as tests
 * click on fixed points and name items by index.
 */
#pragma once

#include "DesignerFixture.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/frmListeParam.h"
#include "printing/designerwindow/frmParam.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QListWidget>
#include <QTreeWidget>

// A stored "Devis" layout of two blocks, Corps (0-300) and Pied
// (300-400), with a title, a line, a frame, a formula and a heading
// field in Corps and an image in Pied; a window small enough to scroll.
class CanvasEditFixture : public DesignerFixture {
protected:
    static printing::LayoutItem item(int kind, QPoint topLeft, QPoint bottomRight, const QString& text = "T")
    {
        printing::LayoutItem i;
        i.kind = kind;
        i.rect = QRect(topLeft, bottomRight);
        i.text = text;
        i.fontName = "DejaVu Sans";
        return i;
    }

    void SetUp() override
    {
        // Comes first, since db and dir, used below, belong to the base class.
        DesignerFixture::SetUp();
        using namespace printing;
        Layout l;
        l.type = "DEVIS";
        l.number = 1;
        l.name = "Toile";
        l.script = "Imprimer Corps,Pied";
        // Both blocks come in 300 high. Pied is then cut to 100 and the stack redone, which gives
        // tops of 0 and 300 and the total of 400 passed to the save.
        designer::setFreshBlocks(l, {"Corps", "Pied"}, 300);
        l.blocks[1].height = 100;
        designer::stackBlocks(l);
        LayoutItem title = item(kItemText, {20, 20}, {200, 50}, "Titre");
        title.fontSize = 16;
        title.bold = true;
        LayoutItem formula = item(kItemFormula, {40, 100}, {200, 120}, "");
        formula.expression = "1+1";
        LayoutItem heading = item(kItemHeading, {220, 100}, {290, 120}, "Code du devis");
        heading.heading = 1;
        picture = dir.filePath("zuvlogo.bmp");
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        LayoutItem image = item(kItemImage, {20, 320}, {60, 360});
        image.imageFile = picture;
        // Indexes 0 to 5 are title, line, frame, formula, heading and image; a new item belongs at
        // the end, and open() checks the count.
        l.items = {title, item(kItemLine, {20, 60}, {300, 60}), item(kItemFrame, {20, 80}, {300, 180}), formula,
                   heading, image};
        bool modifiable = true;
        ASSERT_EQ(EnregistreParamEdition(db.get(), l, QRect(0, 0, designer::printerPageWidth(), 400), &modifiable), 1);
    }

    void open(frmParam& d, QSize size = QSize(900, 600))
    {
        // Set up before show(), because the chooser is modal and would otherwise wait for an
        // answer.
        whenModal<frmListeParam>([](frmListeParam& c) {
            const auto types = c.OutLine->findItems("Devis", Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(types.isEmpty());
            c.OutLine->setCurrentItem(types.first());
            QTest::mouseClick(c.lst->viewport(), Qt::LeftButton, {}, c.lst->visualItemRect(c.lst->item(1)).center());
            QTest::keyClick(c.lst, Qt::Key_Return);
        });
        d.resize(size);
        d.show();
        ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
        ASSERT_EQ(d.state().layout.items.size(), 6);
        makeActive(d);
    }

    // Mouse actions in layout units.
    static void click(frmParam& d, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(d.picFeuille, Qt::LeftButton, mods, d.picFeuille->fromLayout(at));
    }
    // Separate from moveTo() and release() so that a test can press a key in the middle of a drag.
    static void press(frmParam& d, QPoint at)
    {
        QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout(at));
    }
    static void moveTo(frmParam& d, QPoint at) { QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout(at)); }
    static void release(frmParam& d, QPoint at)
    {
        QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout(at));
    }
    static void drag(frmParam& d, QPoint from, QPoint to)
    {
        press(d, from);
        // The stop half-way gives the canvas a move before the final one, as a real drag does.
        moveTo(d, (from + to) / 2);
        moveTo(d, to);
        release(d, to);
    }
    static void key(frmParam& d, Qt::Key k) { QTest::keyClick(d.picFeuille, k); }

    // Saves under the layout's name and reads the row back.
    printing::Layout saved(frmParam& d)
    {
        names = {d.state().layout.name};
        QTest::keyClick(&d, Qt::Key_F2);
        EXPECT_FALSE(d.state().modified);
        const std::optional<printing::Layout> stored = printing::readLayout(db.get(), "DEVIS", 1);
        EXPECT_TRUE(stored.has_value());
        // ASSERT cannot be used in a function that returns a value, so a missing row is reported
        // above and an empty layout returned. Check the item count before indexing into the
        // result.
        if (!stored)
            return {};
        return *stored;
    }

    QString picture;
};
