/*
 * Tests the toolbar: choosing tools, making texts, lines, frames and formulas, editing texts in
 * place, dragging fields out of the data panel, and the limit on the number of items. Each test
 * opens a stored layout, picks a tool by its button index and clicks or drags on the canvas. It
 * then checks the layout in memory and, in several tests, the one read back from the database
 * after saving. The later fixture adds a company database and a longer script, which feed the data
 * panel. Drivers for modal windows must be armed before the click that opens them.
 */
#include "DesignerFixture.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "printing/designer/CanvasGeometry.h"
#include "printing/designer/ItemCreation.h"
#include "printing/designerwindow/DataPanel.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/designerwindow/ZoneTextEdit.h"
#include "printing/designerwindow/frmListeParam.h"
#include "printing/designerwindow/frmParam.h"
#include "printing/designerwindow/frmParamTexte.h"
#include "printing/engine/PageDevice.h"
#include "schema/Table.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace printing;
using namespace printing::designer;

namespace {

// Takes a rectangle by position and size, so the last unit covered is one less than the sum: x 20
// with width 140 ends at 159.
LayoutItem item(int kind, QRect rect, const QString& text = "T")
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    i.text = text;
    return i;
}

// Layout 1 of the quotes: blocks "Entête" (0..99) and "Corps" (100..299);
// a text zone "Bonjour", a zone 4 units wide, a zone and a heading tall
// enough for two lines. Layout 2 ("Plein") holds 700 items.
class DesignerToolsTest : public DesignerFixture {
protected:
    // Replaces the headings file of the base class by one with a second heading, "Total HT", then
    // stores the two layouts. The script member is read here, so a derived fixture must set it
    // before calling this.
    void SetUp() override
    {
        DesignerFixture::SetUp();
        QStringList faults;
        writeHeadings(parseHeadingsSource(QStringLiteral(
                          "[MENU]\n+Documents\n :DEVIS\n"
                          "[TYPE]\nDEVIS\n[NOM]\nDevis\n[LIMIT]\n99\n[TABLE]\nDevis\n"
                          "[SCRIPT]\nImprimer Entête\nImprimer Corps\n"
                          "[RUBRIQ]\n1:Code du devis:A:8::Devis:\n2:Total HT:N:9.M::Devis:\n"),
                                            faults),
                      headings);
        ASSERT_EQ(faults, QStringList());

        Layout l = base(1, "Outils");
        l.items = {item(kItemText, QRect(20, 20, 140, 15), "Bonjour"), item(kItemText, QRect(300, 30, 4, 15), "é"),
                   item(kItemText, QRect(20, 50, 140, 40), "Deux\r\nlignes"), item(kItemHeading, QRect(200, 50, 80, 30)),
                   item(kItemText, QRect(20, 120, 140, 15), "Corps")};
        // Number 1 is "Code du devis" in the headings written above.
        l.items[3].heading = 1;
        save(l);

        // One item short of the limit, so a test can add the last allowed one and then be refused.
        // The small frames stand in rows of 50: the last, number 699, is at 449 : 163, clear of
        // where the tests draw.
        Layout full = base(2, "Plein");
        for (int i = 0; i < kItemSlots - 1; ++i)
            full.items << item(kItemFrame, QRect(400 + i % 50, 150 + i / 50, 2, 2));
        save(full);
    }

    Layout base(int number, const QString& name) const
    {
        Layout l;
        l.type = "DEVIS";
        l.number = number;
        l.name = name;
        l.script = script;
        setFreshBlocks(l, {"Entête", "Corps"}, 100);
        l.blocks[1].height = 200;
        // Run after the height was set by hand, so that the tops of the blocks agree with the
        // heights.
        stackBlocks(l);
        return l;
    }

    // With `modifiable` false the layout is stored as one whose script may not be edited.
    void save(const Layout& l, bool modifiable = true)
    {
        ASSERT_EQ(EnregistreParamEdition(db.get(), l, QRect(0, 0, printerPageWidth(), 300), &modifiable), l.number);
    }

    // Chooses line `row` of the quotes once the chooser is up.
    static void choose(int row)
    {
        whenModal<frmListeParam>([row](frmListeParam& c) {
            const auto types = c.OutLine->findItems("Devis", Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(types.isEmpty());
            c.OutLine->setCurrentItem(types.first());
            QTest::mouseClick(c.lst->viewport(), Qt::LeftButton, {}, c.lst->visualItemRect(c.lst->item(row)).center());
            QTest::keyClick(c.lst, Qt::Key_Return);
        });
    }

    // In this fixture row n of the chooser is layout number n.
    void open(frmParam& d, int row = 1)
    {
        choose(row);
        d.show();
        ASSERT_TRUE(waitUntil([&] { return d.state().open; }));
        makeActive(d);
    }

    // What the database holds after "&Enregistrer" under the same name.
    Layout savedAs(frmParam& d)
    {
        // The save asks for a name, and this queues the answer. Assigning, rather than adding,
        // drops any name left over from before.
        names = {d.state().layout.name};
        EXPECT_TRUE(d.Enregistrer(false));
        return readLayout(db.get(), "DEVIS", d.state().layout.number).value_or(Layout{});
    }

    // Mouse actions in layout units.
    static void click(frmParam& d, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(d.picFeuille, button, {}, d.picFeuille->fromLayout(at));
    }
    static void drag(frmParam& d, QPoint from, QPoint to)
    {
        QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout(from));
        QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout((from + to) / 2));
        QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout(to));
        QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout(to));
    }
    // The index is the button's place in the toolbar; the tooltips in the first test tell which is
    // which.
    static void button(frmParam& d, int index) { QTest::mouseClick(d.Bouton[index], Qt::LeftButton); }

    // Read while SetUp builds the layouts; changing it later has no effect on those already
    // stored.
    QString script = "Imprimer Entête\r\nImprimer Corps";
};

} // namespace

TEST_F(DesignerToolsTest, TheToolbarButtonsCarryTheirTooltipsAndChooseToolsPanelsAndTheLock)
{
    frmParam d(db.get(), headings);
    open(d);
    ASSERT_EQ(d.Bouton.size(), 14);
    const QStringList tips = {"Texte",       "Rubriques",    "Formules", "Images",  "Lignes",
                              "Cadres",      "Sélection",    "Palette",  "Polices et format",
                              "Alignements", "Verrouillage", "Aperçu",   "Script d'édition", "Codes barres"};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(d.Bouton[i]->toolTip(), tips[i]) << i;
        EXPECT_EQ(d.Bouton[i]->property("Index").toInt(), i);
        EXPECT_EQ(d.Bouton[i]->parentWidget(), d.panHaut);
    }
    EXPECT_EQ(d.panHaut->objectName(), "panHaut");

    struct Case {
        int button;
        int tool;
        Qt::CursorShape cursor;
    };
    // Buttons 1, 10 and 12 are missing here because they choose no tool: they are the data panel,
    // the lock and the script, tested below.
    const Case cases[] = {{0, kToolText, Qt::IBeamCursor},  {2, kToolFormula, Qt::IBeamCursor},
                          {4, kToolLine, Qt::CrossCursor},  {5, kToolFrame, Qt::CrossCursor},
                          {6, kToolSelection, Qt::ArrowCursor}};
    for (const Case& c : cases) {
        button(d, c.button);
        EXPECT_EQ(d.tool(), c.tool) << c.button;
        EXPECT_EQ(d.picFeuille->cursor().shape(), c.cursor) << c.button;
        EXPECT_TRUE(d.Bouton[c.button]->isChecked()) << c.button;
    }

    button(d, 1);
    EXPECT_TRUE(d.panRubriques->isVisible());
    button(d, 1);
    EXPECT_FALSE(d.panRubriques->isVisible());

    button(d, 10);
    EXPECT_TRUE(d.picFeuille->locked);
    EXPECT_EQ(d.Bouton[10]->toolTip(), "Déverrouillage");
    button(d, 10);
    EXPECT_FALSE(d.picFeuille->locked);
    EXPECT_EQ(d.Bouton[10]->toolTip(), "Verrouillage");
    EXPECT_FALSE(d.state().modified);

    // A layout whose script may not be edited has no script button.
    EXPECT_FALSE(d.Bouton[12]->isHidden());
    save(base(3, "Figé"), false);
    choose(3);
    d.mnuOuvrir->trigger();
    ASSERT_TRUE(waitUntil([&] { return d.state().layout.number == 3; }));
    // Waited for apart from the number, which alone does not prove that the toolbar has followed.
    ASSERT_TRUE(waitUntil([&] { return d.Bouton[12]->isHidden(); }));
}

TEST_F(DesignerToolsTest, TheTextToolMakesAZoneAboveThePointerEditedInPlaceAndSaved)
{
    frmParam d(db.get(), headings);
    open(d);
    const qsizetype before = d.state().layout.items.size();

    button(d, 0);
    // The zone's top is ten units above the point clicked: 200 gives 190.
    click(d, {50, 200});
    EXPECT_EQ(d.tool(), kToolSelection);
    // The item is in the layout from the click on, while its text is still being typed; an edit
    // that ends empty takes it out again.
    ASSERT_EQ(d.state().layout.items.size(), before + 1);
    ASSERT_TRUE(d.txtZone->isVisible());
    EXPECT_EQ(d.txtZone->geometry().topLeft(), d.picFeuille->fromLayout({50, 190}));
    QTest::keyClicks(d.txtZone, "Total : [Total HT]");
    QTest::keyClick(d.txtZone, Qt::Key_Return);
    QTest::keyClicks(d.txtZone, "fin");
    QTest::keyClick(d.txtZone, Qt::Key_Return);
    // A press elsewhere on the canvas ends the edit.
    click(d, {500, 250});
    EXPECT_FALSE(d.txtZone->isVisible());

    const LayoutItem made = d.state().layout.items.last();
    EXPECT_EQ(made.kind, kItemText);
    EXPECT_EQ(made.rect, QRect(50, 190, 100, 15));
    // Line ends are stored as carriage return and line feed, and the empty last line left by the
    // final Return is dropped.
    EXPECT_EQ(made.text, "Total : [Total HT]\r\nfin");
    EXPECT_TRUE(d.state().modified);

    // A zone left empty is not made at all.
    button(d, 0);
    click(d, {300, 250});
    ASSERT_TRUE(d.txtZone->isVisible());
    // Choosing another tool ends the edit just as a press on the canvas does.
    button(d, 6);
    EXPECT_FALSE(d.txtZone->isVisible());
    EXPECT_EQ(d.state().layout.items.size(), before + 1);

    const Layout stored = savedAs(d);
    ASSERT_EQ(stored.items.size(), before + 1);
    EXPECT_EQ(stored.items.last().rect, made.rect);
    EXPECT_EQ(stored.items.last().text, made.text);
    EXPECT_EQ(stored.items.last().kind, kItemText);

    // The text tool on a zone edits that zone instead.
    button(d, 0);
    click(d, {40, 25});
    ASSERT_TRUE(d.txtZone->isVisible());
    EXPECT_EQ(d.txtZone->toPlainText(), "Bonjour");
    // The typing lands after "Bonjour", so the box opens with the cursor at the end.
    QTest::keyClicks(d.txtZone, " et tous");
    // Saving with the box still open saves what was typed.
    const Layout again = savedAs(d);
    EXPECT_FALSE(d.txtZone->isVisible());
    EXPECT_EQ(d.state().layout.items[0].text, "Bonjour et tous");
    // value() gives an empty item instead of failing when the list is empty, as it would be after
    // a save that went wrong.
    EXPECT_EQ(again.items.value(0).text, "Bonjour et tous");
    EXPECT_EQ(again.items.size(), before + 1);
}

// Button 10 puts the lock on for the whole test. It stops moves and sizing, but not the edit
// opened by a right click.
TEST_F(DesignerToolsTest, ARightClickEditsAZoneInPlaceEvenLockedAnEmptyTextDeletesItAndAnnulerBringsItBack)
{
    frmParam d(db.get(), headings);
    open(d);
    const Layout before = d.state().layout;
    button(d, 10);

    // A zone narrower than ten units is widened, even with its text kept.
    click(d, {301, 35}, Qt::RightButton);
    ASSERT_TRUE(d.txtZone->isVisible());
    EXPECT_EQ(d.txtZone->toPlainText(), "é");
    click(d, {500, 250});
    EXPECT_EQ(d.state().layout.items[1].rect, QRect(300, 30, 10, 15));
    EXPECT_EQ(d.state().layout.items[1].text, "é");

    click(d, {50, 25}, Qt::RightButton);
    ASSERT_TRUE(d.txtZone->isVisible());
    d.txtZone->selectAll();
    QTest::keyClick(d.txtZone, Qt::Key_Delete);
    // The lone line end typed here still counts as an empty text.
    QTest::keyClick(d.txtZone, Qt::Key_Return);
    click(d, {500, 250});
    ASSERT_EQ(d.state().layout.items.size(), before.items.size() - 1);
    // The items after the deleted one move down, so "é" now stands at index 0.
    EXPECT_EQ(d.state().layout.items[0].text, "é");

    ASSERT_TRUE(d.mnuAnnuler->isEnabled());
    d.mnuAnnuler->trigger();
    ASSERT_EQ(d.state().layout.items.size(), before.items.size());
    EXPECT_EQ(d.state().layout.items[0].text, "Bonjour");
    // The deletion was the one step kept, so nothing is left to take back.
    EXPECT_FALSE(d.mnuAnnuler->isEnabled());
}

TEST_F(DesignerToolsTest, LinesAndFramesAreDrawnByDraggingAndAClickMakesNone)
{
    frmParam d(db.get(), headings);
    open(d);
    const qsizetype before = d.state().layout.items.size();

    button(d, 4);
    QTest::mousePress(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout({40, 250}));
    QTest::mouseMove(d.picFeuille, d.picFeuille->fromLayout({200, 130}));
    // While dragging up and to the right, the panels show the box put in order: its top left is 40
    // : 130, and its size counts both ends, 200 - 40 + 1 = 161 and 250 - 130 + 1 = 121.
    EXPECT_EQ(d.panCoord->text(), positionText({40, 130}));
    EXPECT_EQ(d.panTaille->text(), sizeText(QSize(161, 121)));
    QTest::mouseRelease(d.picFeuille, Qt::LeftButton, {}, d.picFeuille->fromLayout({200, 130}));
    EXPECT_EQ(d.tool(), kToolSelection);

    button(d, 5);
    drag(d, {350, 280}, {250, 220});
    // Dragged far past the canvas, the frame stops at its edge.
    button(d, 5);
    // The left side stops at 0 and the foot at 299, the last unit of the lower block.
    drag(d, {10, 280}, {-50, 900});
    button(d, 5);
    click(d, {100, 240});
    // Even a click that draws nothing uses up the tool.
    EXPECT_EQ(d.tool(), kToolSelection);

    ASSERT_EQ(d.state().layout.items.size(), before + 3);
    const Layout stored = savedAs(d);
    ASSERT_EQ(stored.items.size(), before + 3);
    const LayoutItem& line = stored.items[before];
    EXPECT_EQ(line.kind, kItemLine);
    // A line keeps its slant by its corners: the upper end comes first, here to the right of the
    // lower one, so the rectangle has its left beyond its right. Putting it in order would mirror
    // the line.
    EXPECT_EQ(line.rect.topLeft(), QPoint(200, 130));
    EXPECT_EQ(line.rect.bottomRight(), QPoint(40, 250));
    EXPECT_EQ(line.lineWidth, 1);
    const LayoutItem& frame = stored.items[before + 1];
    EXPECT_EQ(frame.kind, kItemFrame);
    // A frame has no direction, so its corners are put in order, though it was drawn from the
    // lower right.
    EXPECT_EQ(frame.rect, QRect(QPoint(250, 220), QPoint(350, 280)));
    EXPECT_EQ(frame.fill, -1);
    EXPECT_EQ(frame.lineWidth, 1);
    EXPECT_EQ(stored.items[before + 2].rect, QRect(QPoint(0, 280), QPoint(10, 299)));
}

TEST_F(DesignerToolsTest, ANewFormulaGoesThroughTheFormulaEditorAndCancelledIsNeverMade)
{
    frmParam d(db.get(), headings);
    open(d);
    const qsizetype before = d.state().layout.items.size();

    // The click opens the editor and comes back only when it is closed, so the driver has to be
    // waiting beforehand.
    whenModal<frmParamTexte>([](frmParamTexte& e) {
        EXPECT_EQ(e.windowTitle(), "Formule de calcul");
        EXPECT_TRUE(e.txt->toPlainText().isEmpty());
        QTest::keyClicks(e.txt, "1 + 2");
        QTest::keyClick(&e, Qt::Key_Escape);
    });
    button(d, 2);
    click(d, {60, 250});
    EXPECT_EQ(d.state().layout.items.size(), before);
    // A cancelled formula leaves no trace: no item, no change to save and no undo step.
    EXPECT_FALSE(d.state().modified);
    EXPECT_FALSE(d.mnuAnnuler->isEnabled());

    // F2 accepts the editor, but with nothing typed the result is the same as a cancel.
    whenModal<frmParamTexte>([](frmParamTexte& e) { QTest::keyClick(&e, Qt::Key_F2); });
    makeActive(d);
    button(d, 2);
    click(d, {60, 250});
    EXPECT_EQ(d.state().layout.items.size(), before);

    whenModal<frmParamTexte>([](frmParamTexte& e) {
        QTest::keyClicks(e.txt, "[Total HT] / 2");
        QTest::keyClick(&e, Qt::Key_F2);
    });
    makeActive(d);
    button(d, 2);
    click(d, {60, 250});
    ASSERT_EQ(d.state().layout.items.size(), before + 1);
    EXPECT_TRUE(d.state().modified);
    const Layout stored = savedAs(d);
    ASSERT_EQ(stored.items.size(), before + 1);
    EXPECT_EQ(stored.items.last().kind, kItemFormula);
    EXPECT_EQ(stored.items.last().expression, "[Total HT] / 2");
    // As with the text tool, the zone starts ten units above the click and gets the default size
    // of 100 × 15.
    EXPECT_EQ(stored.items.last().rect, QRect(60, 240, 100, 15));
}

TEST_F(DesignerToolsTest, The702ndItemIsRefusedWithItsMessage)
{
    frmParam d(db.get(), headings);
    open(d, 2);
    ASSERT_EQ(d.state().layout.items.size(), kItemSlots - 1);

    button(d, 5);
    drag(d, {20, 20}, {100, 80});
    // The last free slot is filled without a message.
    ASSERT_EQ(d.state().layout.items.size(), kItemSlots);
    EXPECT_TRUE(texts.isEmpty());

    button(d, 4);
    drag(d, {20, 90}, {300, 90});
    button(d, 0);
    // Refused before any box opens, so nothing typed can be lost.
    click(d, {50, 250});
    EXPECT_EQ(d.state().layout.items.size(), kItemSlots);
    EXPECT_FALSE(d.txtZone->isVisible());
    // One message for each refused attempt, the line and the text.
    EXPECT_EQ(texts, QStringList(2, "Vous ne pouvez plus ajouter d'éléments..."));

    // "&Annuler" still takes back the 701st.
    d.mnuAnnuler->trigger();
    // The refused attempts left the undo step alone.
    EXPECT_EQ(d.state().layout.items.size(), kItemSlots - 1);
}

// No item is given the flag when it is stored; it is worked out from the height when the layout is
// opened.
TEST_F(DesignerToolsTest, TextZonesAndHeadingsTallEnoughForTwoLinesAreMarkedMultiLineWhenOpened)
{
    frmParam d(db.get(), headings);
    open(d);
    const QList<LayoutItem>& items = d.state().layout.items;
    ASSERT_EQ(items.size(), 5);
    // The engine's measure: 16 units for the letter "I" at size 10.
    ASSERT_EQ(defaultPageDevice().lineHeight(items[0]), 16);
    EXPECT_FALSE(items[0].displayFlags & kMultiLine);
    EXPECT_TRUE(items[2].displayFlags & kMultiLine);
    EXPECT_TRUE(items[3].displayFlags & kMultiLine);
    EXPECT_FALSE(items[4].displayFlags & kMultiLine);
}

namespace {

// With a company whose "Client" table is shown "Clients" and its "Nom"
// "Nom du client", and a script that opens it and sets a variable.
class DesignerToolsFieldsTest : public DesignerToolsTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which copies the script into the layouts it stores. The data
        // panel then offers the fields of C and the variable N.
        script = "C = LISTE Client\r\nImprimer Entête\r\nN = 1\r\nImprimer Corps";
        DesignerToolsTest::SetUp();
        const QString path = dir.filePath("Pradel.mdb");
        {
            // In its own scope, so that the file is closed and let go before it is opened again
            // below.
            auto created = dao::CreateDatabase(path);
            schema::TableDecl client("Client");
            client.caption("Clients");
            client.text("Code", 8).isRequired();
            // The panel shows the caption, while the item made from it must hold the field's own
            // name, "Nom".
            client.text("Nom", 30).zeroLength().caption("Nom du client");
            client.primaryKey("Code");
            schema::createTable(*created, client);
            created->Close();
        }
        company = OuvreBase({path});
        setCompanyDatabase(company);
    }
    void TearDown() override
    {
        // Taken out of use before it is closed, so that nobody is left with a closed database.
        setCompanyDatabase(nullptr);
        FermeBase(company);
        DesignerToolsTest::TearDown();
    }

    // Drags the entry shown `shown` out of the data panel onto `at`.
    static void dragEntry(frmParam& d, const QString& shown, QPoint at)
    {
        QTreeWidget* tree = d.panRubriques->tvw;
        // A folded or scrolled-out entry has no place on screen to press on.
        tree->expandAll();
        const auto found = tree->findItems(shown, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << shown.toStdString();
        tree->scrollToItem(found.first());
        QWidget* view = tree->viewport();
        const QPoint from = tree->visualItemRect(found.first()).center();
        // The whole drag is sent to the tree, where it began, so the drop point on the canvas is
        // given in the tree's coordinates and may lie far outside it.
        const QPoint to = view->mapFromGlobal(d.picFeuille->mapToGlobal(d.picFeuille->fromLayout(at)));
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        // Three pixels are still a click; the field tool is taken up only at the next move, 15
        // pixels to the side.
        QTest::mouseMove(view, from + QPoint(0, 3));
        EXPECT_EQ(d.tool(), kToolSelection);
        QTest::mouseMove(view, from + QPoint(15, 3));
        EXPECT_EQ(d.tool(), kToolField);
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        EXPECT_EQ(d.tool(), kToolSelection);
    }

    // The width expected of a new field: its sample text in the default font, plus 5 units.
    static int widthOf(const QString& sample) { return defaultPageDevice().textWidth(LayoutItem{}, sample) + 5; }

    std::shared_ptr<dao::Database> company;
};

} // namespace

TEST_F(DesignerToolsFieldsTest, FieldsDraggedFromTheDataPanelTakeTheEntrysKindNamesAndDefaultFormat)
{
    frmParam d(db.get(), headings);
    open(d);
    const qsizetype before = d.state().layout.items.size();
    button(d, 1);
    ASSERT_TRUE(d.panRubriques->isVisible());

    dragEntry(d, "Nom du client", {30, 150});
    dragEntry(d, "Code du devis", {30, 180});
    dragEntry(d, "Total HT", {300, 180});
    dragEntry(d, "[N]", {30, 210});
    // Let go outside the canvas, an entry makes nothing.
    QTreeWidget* tree = d.panRubriques->tvw;
    // Relies on the last dragEntry, which left the tree unfolded and scrolled to this entry.
    const QPoint from = tree->visualItemRect(tree->findItems("[N]", Qt::MatchRecursive).first()).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(tree->viewport(), from + QPoint(20, 0));
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, from + QPoint(20, 0));
    ASSERT_EQ(d.state().layout.items.size(), before + 4);
    // Only the field made last stays selected, and the failed drop does not change that.
    EXPECT_EQ(d.state().selection, QList<int>({int(before + 3)}));

    const Layout stored = savedAs(d);
    ASSERT_EQ(stored.items.size(), before + 4);
    struct Expected {
        int kind;
        QString name;
        QString expression;
        int heading;
        QString format;
        int align;
        QRect rect;
    };
    // The format sets the sample: "8" gives eight letters, "9.M" nine digits set to the right, and
    // "A" ten letters. The field of a table opened by the script holds the variable in its name
    // and the field in its expression. The top left corner is the drop point itself, not ten units
    // above it as with the text tool.
    const Expected expected[] = {
        {kItemObjectField, "C", "Nom", 0, "A", 0, QRect(30, 150, widthOf(QString(10, 'a')), 15)},
        {kItemHeading, "", "", 1, "8", 0, QRect(30, 180, widthOf(QString(8, 'a')), 15)},
        {kItemHeading, "", "", 2, "9.M", kAlignRight, QRect(300, 180, widthOf(QString(9, '9')), 15)},
        {kItemFormula, "", "N", 0, "A", 0, QRect(30, 210, widthOf(QString(10, 'a')), 15)},
    };
    for (int i = 0; i < 4; ++i) {
        const LayoutItem& got = stored.items[before + i];
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.kind, e.kind);
        // Trimmed, so that blanks around the stored name do not count.
        EXPECT_EQ(got.name.trimmed(), e.name);
        EXPECT_EQ(got.expression, e.expression);
        EXPECT_EQ(got.heading, e.heading);
        EXPECT_EQ(got.format, e.format);
        // Compares the low three bits only, leaving out other display flags such as those set from
        // the zone's height.
        EXPECT_EQ(got.displayFlags & 7, e.align | kAlignSingleLine);
        EXPECT_EQ(got.rect, e.rect);
        EXPECT_EQ(got.valueFlags, 0);
    }
    EXPECT_EQ(d.state().layout.items[before + 1].text, "Code du devis");
}

TEST_F(DesignerToolsTest, ASelectionFrameDrawnBackwardsMeetsWhatItsEdgesTouch)
{
    frmParam d(db.get(), headings);
    open(d);
    // "Bonjour" ends at x 159 and y 34, the zone below it at x 159.
    drag(d, {400, 99}, {159, 34});
    EXPECT_EQ(d.state().selection, QList<int>({0, 1, 2, 3}));
    // One unit less on both sides loses these two. Without Shift the new frame replaces the old
    // selection.
    drag(d, {400, 99}, {160, 35});
    EXPECT_EQ(d.state().selection, QList<int>({1, 3}));
}
