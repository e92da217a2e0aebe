/*
 * Stores a small layout in the test database, opens the designer on it and works it through
 * simulated mouse and keyboard input. SetUp writes the layout, then a test builds its frmParam and
 * calls open(), which must come before the other helpers because they need a loaded layout. Mouse
 * positions are given in layout units and converted by the canvas. saved() closes the loop by
 * saving with F2 and reading the same row from the database.
 */
#pragma once

#include "DesignerFixture.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/frmListeParam.h"
#include "printing/designerwindow/frmParam.h"
#include "printing/layouts/LayoutBlock.h"
#include "support/WaitUntil.h"

#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

// A stored "Devis" layout of two blocks, Corps (0-300) and Pied (300-400),
// with three text zones in Corps: A (40,40)-(140,60) in 10 points, B
// (200,80)-(260,90) in 14 points and C (100,150)-(180,190) in 10 points.
class PanelsFixture : public DesignerFixture {
protected:
    static printing::LayoutItem zone(QPoint topLeft, QPoint bottomRight, const QString& text, int size = 10)
    {
        printing::LayoutItem i;
        i.kind = printing::kItemText;
        // Both corners belong to a QRect built from two points, so A, from (40,40) to (140,60), is
        // 101 wide and 21 high.
        i.rect = QRect(topLeft, bottomRight);
        i.text = text;
        i.fontName = "DejaVu Sans";
        i.fontSize = size;
        return i;
    }

    void SetUp() override
    {
        DesignerFixture::SetUp();
        using namespace printing;
        Layout l;
        l.type = "DEVIS";
        // saved() looks the row up by this type and number, so the two places must change
        // together.
        l.number = 1;
        l.name = "Panneaux";
        l.script = "Imprimer Corps,Pied";
        designer::setFreshBlocks(l, {"Corps", "Pied"}, 300);
        // The height is set before stackBlocks so that Pied ends up at 300-400. The total of 400
        // is also the height of the rectangle passed when storing.
        l.blocks[1].height = 100;
        designer::stackBlocks(l);
        // Tests rely on this order: B is item 1, and an item added in the designer becomes item 3.
        l.items = {zone({40, 40}, {140, 60}, "A"), zone({200, 80}, {260, 90}, "B", 14),
                   zone({100, 150}, {180, 190}, "C")};
        // Runs before the layout is stored, so the designer loads a test's extra items like the
        // others.
        extraItems(l);
        bool modifiable = true;
        ASSERT_EQ(EnregistreParamEdition(db.get(), l, QRect(0, 0, designer::printerPageWidth(), 400), &modifiable), 1);
    }

    // Items a test adds to the stored layout.
    virtual void extraItems(printing::Layout&) {}

    void open(frmParam& d, QSize size = QSize(1000, 700))
    {
        // Registered before the window is shown, so that it is ready for the list of layouts. The
        // type is chosen in the tree first, then row 1 of the list is clicked and confirmed with
        // Return.
        whenModal<frmListeParam>([](frmListeParam& c) {
            const auto types = c.OutLine->findItems("Devis", Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(types.isEmpty());
            c.OutLine->setCurrentItem(types.first());
            QTest::mouseClick(c.lst->viewport(), Qt::LeftButton, {}, c.lst->visualItemRect(c.lst->item(1)).center());
            QTest::keyClick(c.lst, Qt::Key_Return);
        });
        d.resize(size);
        d.show();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
        makeActive(d);
    }

    // The three zones chosen by a frame drawn around them.
    static void frameAll(frmParam& d)
    {
        // The frame starts on an empty spot, outside A, and its far corner (270,200) lies beyond
        // B's (260,90) and C's (180,190).
        drag(d, {30, 30}, {270, 200});
        ASSERT_EQ(d.state().selection.size(), 3);
    }

    static void click(frmParam& d, QPoint at, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(d.picFeuille, Qt::LeftButton, mods, d.picFeuille->fromLayout(at));
    }
    static void drag(frmParam& d, QPoint from, QPoint to)
    {
        QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout(from));
        // A stop halfway, at (150,115) for frameAll, gives the canvas a move with the button down
        // before the final position.
        QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout((from + to) / 2));
        QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout(to));
        QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout(to));
    }
    static void clickWidget(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Saves under the layout's name and reads the row back.
    printing::Layout saved(frmParam& d)
    {
        names = {d.state().layout.name};
        makeActive(d);
        QTest::keyClick(&d, Qt::Key_F2);
        // EXPECT is used here because ASSERT returns without a value and cannot stand in a
        // function that returns a Layout.
        EXPECT_FALSE(d.state().modified);
        const std::optional<printing::Layout> stored = printing::readLayout(db.get(), "DEVIS", 1);
        EXPECT_TRUE(stored.has_value());
        // An absent row has already failed the test; the empty layout only avoids reading an
        // optional that holds nothing.
        if (!stored)
            return {};
        return *stored;
    }
};
