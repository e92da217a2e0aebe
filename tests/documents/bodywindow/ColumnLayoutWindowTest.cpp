/*
 * Checks which columns the body window shows, in what order and at what width, and how a layout is
 * changed, saved and read back. Layouts are texts kept in the station's settings under numbered
 * keys, 0 being the standard one, with a further key for the number to apply at opening. A test
 * that needs a particular layout therefore writes it before `openBody`. Changes are made by direct
 * calls, through the popup menu, or by dragging the titles. After them the titles should still
 * fill the grid, and the designation's text should be cut to the width of its column.
 */
#include "BodyWindowFixture.h"
#include "PopupDriving.h"

#include "company/settings/ParametresSociete.h"
#include "dialogs/input/InputRequest.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "documents/bodywindow/BodyMenus.h"
#include "documents/bodywindow/CellEntry.h"
#include "documents/bodywindow/ColumnDrag.h"
#include "documents/bodywindow/ColumnMenuActions.h"
#include "documents/editor/SavedLayouts.h"

#include <QAction>
#include <QLabel>

using namespace body;

namespace {

class ColumnLayoutWindowTest : public BodyWindowTest {
protected:
    void TearDown() override
    {
        // One test changes the calculation mode and loads it into the shared company parameters,
        // so they are reset before the next one.
        resetCompanyParameters();
        BodyWindowTest::TearDown();
    }

    // Gives the column numbers from left to right. The number identifies a column and indexes
    // `Titre`; its place in this list is what `RetireColonne` and `AjouteColonne` work with.
    QList<int> shown() const
    {
        QList<int> numbers;
        for (const DisplayedColumn& c : corps->columnLayout().columns)
            numbers << c.numero;
        return numbers;
    }
    int widthOf(int numero) const { return corps->Titre[size_t(numero)]->width(); }
    // The titles laid side by side from the row header, their widths filling the grid.
    void expectTitlesFillTheGrid() const
    {
        int x = BodyGrid::kRowHeaderWidth;
        for (const DisplayedColumn& c : corps->columnLayout().columns) {
            const QLabel* t = corps->Titre[size_t(c.numero)];
            EXPECT_TRUE(t->isVisible()) << c.numero;
            EXPECT_EQ(t->x(), x) << c.numero;
            EXPECT_EQ(t->width(), c.width) << c.numero;
            x += t->width();
        }
        // The widths must add up to the grid exactly, with neither a gap nor an overflow at the
        // right edge.
        EXPECT_EQ(x - BodyGrid::kRowHeaderWidth, corps->gridWidth());
    }
    // The line whose designation starts with `libelle`.
    int lineOf(const QString& libelle) const
    {
        const LineStore& s = corps->document().store();
        for (int i = 1; i <= s.count(); ++i)
            if (s.line(i).Libelle.startsWith(libelle))
                return i;
        ADD_FAILURE() << libelle.toStdString();
        return 0;
    }
    QString setting(const QString& key) const { return LitParametre(stationSection(), QStringLiteral("Devis:") + key); }

    // Mouse on the title strip: a press at `from` on the title of column
    // `numero` (x in that title), moves, and a release at `to`.
    void drag(int numero, int from, int to, bool escape = false)
    {
        // `from` and `to` are both measured from the left edge of this title, so `to` may be
        // negative or greater than its width. Escape is sent before the release, while the button
        // is still held.
        QLabel* t = corps->Titre[size_t(numero)];
        const int y = t->height() / 2;
        QTest::mousePress(t, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
        QTest::mouseMove(t, QPoint((from + to) / 2, y));
        QTest::mouseMove(t, QPoint(to, y));
        if (escape)
            QTest::keyClick(corps->Cellule, Qt::Key_Escape);
        QTest::mouseRelease(t, Qt::LeftButton, Qt::NoModifier, QPoint(to, y));
    }
    // Tab from the first cell of line `n`: the columns visited on it.
    QList<int> tabbedOn(int n)
    {
        // Goes down to the line, then back with Backtab until the cursor is on the line above, so
        // that the next Tab enters by the first cell that accepts it. Line `n` therefore needs a
        // line above it. The visit ends when Tab moves to another line.
        while (line() < n)
            press(Qt::Key_Down);
        while (line() >= n)
            press(Qt::Key_Backtab);
        press(Qt::Key_Tab);
        QList<int> visited;
        for (; line() == n; press(Qt::Key_Tab))
            visited << column();
        return visited;
    }
};

// With nothing stored, the opening writes the standard layout as number 0 and applies it silently.
TEST_F(ColumnLayoutWindowTest, TheStandardLayoutIsWrittenAtFirstUseAndFillsTheGrid)
{
    ASSERT_TRUE(openBody());
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 10, 14, 4, 15}));
    EXPECT_EQ(corps->columnLayout().name, QStringLiteral("Standard"));
    expectTitlesFillTheGrid();
    EXPECT_EQ(setting(QStringLiteral("Colonnage 0")), kStandardLayout);
    EXPECT_FALSE(texts.join(QLatin1Char('|')).contains(QStringLiteral("colonnage"))) << "no complaint at first use";

    corps->resize(corps->width() + 200, corps->height());
    QApplication::processEvents();
    expectTitlesFillTheGrid();
    // The designation is cut to a width in pixels, so the document has to be told when the window
    // is resized.
    EXPECT_EQ(corps->document().designationWidth(), widthOf(kDesignationColumn)) << "the designations follow the resize";
}

TEST_F(ColumnLayoutWindowTest, ADamagedLayoutFallsBackOnTheStandardOne)
{
    // The text announces three columns but describes one, so it is rejected. Number 1 is then set
    // as the default, to make the opening try it.
    EcritParametre(stationSection(), QStringLiteral("Devis:Colonnage 1"), QStringLiteral("Abîmé;3; 3P0T50;"));
    EcritParametre(stationSection(), QStringLiteral("Devis:Colonnage Défaut"), QStringLiteral("1"));
    ASSERT_TRUE(openBody());
    ASSERT_TRUE(texts.contains(QStringLiteral("Ce colonnage n'existe pas ou n'est pas correct !\nApplication du colonnage standard ...")))
        << texts.join(QLatin1Char('|')).toStdString();
    // A message and its title are recorded together, so the index of one finds the other.
    EXPECT_EQ(titles[texts.indexOf(QStringLiteral("Ce colonnage n'existe pas ou n'est pas correct !\nApplication du colonnage standard ..."))],
              QStringLiteral("Colonnage"));
    // The default goes back to 0, so the next opening does not try the damaged layout again.
    EXPECT_EQ(setting(QStringLiteral("Colonnage Défaut")), QStringLiteral("0"));
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 10, 14, 4, 15}));
}

// In a euro calculation, columns 10 and 15 give way to 11 and 16 on screen. The saved text keeps
// 10 and 15, so one stored layout serves both kinds of document.
TEST_F(ColumnLayoutWindowTest, InEuroCalculationTheEuroColumnsShowAndTheFrancNumbersAreSaved)
{
    document(QStringLiteral("Devis"), QStringLiteral("D0002"), {{"CodeClient", "CL0001"}, {"Etat", "0"}, {"CalculEuro", true}});
    lines(QStringLiteral("D0002"), fixtureLines());
    ASSERT_TRUE(openBody(QStringLiteral("D0002")));
    ASSERT_TRUE(corps->calculEuro());
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 11, 14, 4, 16}));
    EXPECT_EQ(corps->Titre[11]->toolTip(), QStringLiteral("Prix Vente Euro"));

    // Answers the input dialog for as long as it is in scope, so it must exist before the call
    // that opens the dialog.
    modal::ScopedResponder<InputRequest> input([](const InputRequest& r) {
        EXPECT_EQ(r.title, QStringLiteral("Enregistrer sous..."));
        EXPECT_EQ(r.value, QStringLiteral("Standard"));
        return InputRequest::Answer{true, QStringLiteral("Euros"), false};
    });
    ASSERT_TRUE(EnregistreColonnageSous(*corps));
    const QString saved = setting(QStringLiteral("Colonnage 1"));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("Euros;7; 2P0T"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral(" 10P0T")) && saved.contains(QStringLiteral(" 15P0T"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral(" 11P0T")) || saved.contains(QStringLiteral(" 16P0T"))) << saved.toStdString();
    EXPECT_EQ(setting(QStringLiteral("Colonnage Défaut")), QStringLiteral("1"));
}

// Follows the numbering of saved layouts: new ones take 1, 2 and 3, and deleting one moves the
// next ones down.
TEST_F(ColumnLayoutWindowTest, SavingChoosingAndDeletingLayoutsFromTheColumnMenu)
{
    ASSERT_TRUE(openBody());
    QList<InputRequest> asked;
    QString typed = QStringLiteral("Deux");
    modal::ScopedResponder<InputRequest> input([&](const InputRequest& r) {
        asked << r;
        // An empty `typed` stands for leaving the dialog without confirming. Both variables are
        // captured by reference, so the test can change the answer between calls.
        return InputRequest::Answer{!typed.isEmpty(), typed, false};
    });
    // Takes away the column at place 0, number 2. The three layouts saved next therefore hold six
    // columns instead of seven.
    ASSERT_TRUE(RetireColonne(*corps, 0)) << "Num. goes";
    for (const char* name : {"Un", "Deux", "Trois"}) {
        typed = QString::fromUtf8(name);
        ASSERT_TRUE(EnregistreColonnageSous(*corps)) << name;
    }
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].label, QStringLiteral("Nom du colonnage :"));
    EXPECT_EQ(asked[1].value, QStringLiteral("Un")) << "prefilled with the current name";
    EXPECT_TRUE(setting(QStringLiteral("Colonnage 3")).startsWith(QStringLiteral("Trois;6; 1P0T")));

    ColumnMenuState menu = columnMenuState(*corps);
    // The standard layout comes first, followed by the three just saved, so the index in this list
    // is the layout's number.
    ASSERT_EQ(menu.layouts.size(), 4u);
    EXPECT_EQ(menu.layouts[2].caption, QStringLiteral("&2 - Deux"));
    EXPECT_TRUE(menu.layouts[3].checked);
    EXPECT_TRUE(menu.saveAsEnabled);
    EXPECT_TRUE(menu.deleteEnabled);
    // Indexed by column number: a column can be inserted when it is not displayed.
    EXPECT_TRUE(menu.insertable[2]) << "Num. was taken off";
    EXPECT_FALSE(menu.insertable[kDesignationColumn]);

    ChoisitColonnage(*corps, 0);
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 10, 14, 4, 15}));
    EXPECT_EQ(setting(QStringLiteral("Colonnage Défaut")), QStringLiteral("0"));
    EXPECT_FALSE(SupprimeColonnage(*corps));
    EXPECT_EQ(texts.last(), QStringLiteral("Vous ne pouvez pas supprimer le colonnage standard."));
    EXPECT_FALSE(columnMenuState(*corps).deleteEnabled);

    ChoisitColonnage(*corps, 2);
    EXPECT_EQ(corps->columnLayout().name, QStringLiteral("Deux"));
    EXPECT_EQ(shown(), (QList<int>{1, 3, 10, 14, 4, 15}));
    answer = [](const QString&) { return 2; }; // Non
    EXPECT_FALSE(SupprimeColonnage(*corps));
    EXPECT_EQ(texts.last(), QStringLiteral("Supprimer le colonnage 'Deux' ?"));
    EXPECT_EQ(setting(QStringLiteral("Colonnage 2")).section(QLatin1Char(';'), 0, 0), QStringLiteral("Deux"));
    answer = nullptr; // Oui
    ASSERT_TRUE(SupprimeColonnage(*corps));
    // Trois moves from 3 to 2 and the key 3 is emptied, so the numbers stay without a hole. The
    // default returns to 0.
    EXPECT_EQ(setting(QStringLiteral("Colonnage 2")).section(QLatin1Char(';'), 0, 0), QStringLiteral("Trois"));
    EXPECT_TRUE(setting(QStringLiteral("Colonnage 3")).isEmpty());
    EXPECT_EQ(setting(QStringLiteral("Colonnage Défaut")), QStringLiteral("0"));
    EXPECT_EQ(corps->columnLayout().name, QStringLiteral("Standard")) << "the standard layout is shown";

    // "&Enregistrer" renames and rewrites the current number; leaving the dialog writes nothing.
    ChoisitColonnage(*corps, 1);
    typed = QString();
    EXPECT_FALSE(EnregistreColonnage(*corps));
    typed = QStringLiteral("Premier");
    // Place -1 inserts before the first column, which is why the saved text starts with column 2
    // and counts seven.
    ASSERT_TRUE(AjouteColonne(*corps, 2, -1));
    ASSERT_TRUE(EnregistreColonnage(*corps));
    EXPECT_EQ(asked.last().title, QStringLiteral("Enregistrer ..."));
    EXPECT_TRUE(setting(QStringLiteral("Colonnage 1")).startsWith(QStringLiteral("Premier;7; 2P0T")));
    // Standard, Premier and Trois remain.
    EXPECT_EQ(savedLayouts(true).size(), 3u);
}

// Checks the entries of the column menu without opening it: it is prepared for the column under
// the pointer, then entries are carried out by menu name and index.
TEST_F(ColumnLayoutWindowTest, TheColumnMenuShowsTheSavedLayoutsAndCarriesOutItsEntries)
{
    writeStandardLayoutIfMissing(true);
    writeLayoutText(true, 1, QStringLiteral("Court;2; 3P0T60; 14P0T40;"));
    ASSERT_TRUE(openBody());
    frmPopupMenu& menus = frmPopupMenu::instance();
    QMap<int, QString> titles;
    for (const ColumnDescription& c : corps->document().columns())
        titles.insert(c.numero, c.longTitle());
    menus.setColumnEntries(titles);
    const auto entry = [&](int index) { return menus.MnuColDevFac.value(index); };
    // Layout entries start at this index, so layout `n` is the entry `first + n`.
    const int first = frmPopupMenu::kFirstLayoutEntry;

    PrepareMenuColonnes(*corps, menus, 10);
    EXPECT_EQ(entry(first)->text(), QStringLiteral("&0 - Standard"));
    EXPECT_TRUE(entry(first)->isChecked());
    EXPECT_EQ(entry(first + 1)->text(), QStringLiteral("&1 - Court"));
    EXPECT_FALSE(entry(first + 1)->isChecked());
    EXPECT_FALSE(entry(first + 2)->isVisible());
    EXPECT_TRUE(entry(1)->isEnabled());
    EXPECT_TRUE(entry(15)->isEnabled());
    EXPECT_FALSE(entry(16)->isEnabled()) << "the standard layout cannot be deleted";
    // Column 5 is not displayed and is offered for insertion; column 10 is displayed, so its entry
    // is hidden.
    EXPECT_TRUE(menus.MnuColDevFacIns.value(5)->isVisible());
    EXPECT_FALSE(menus.MnuColDevFacIns.value(10)->isVisible());

    // The last two arguments are the entry's index, here the column to insert, and the column
    // under the pointer: 5 goes in just after 10.
    ASSERT_TRUE(ActionMenuColonnes(*corps, QStringLiteral("MnuColDevFacIns"), 5, 10)) << "Déb. after P.V.";
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 10, 5, 14, 4, 15}));
    ASSERT_TRUE(ActionMenuColonnes(*corps, QStringLiteral("MnuColDevFac"), 1, 2)) << "Num. goes";
    EXPECT_EQ(shown(), (QList<int>{1, 3, 10, 5, 14, 4, 15}));

    ASSERT_TRUE(ActionMenuColonnes(*corps, QStringLiteral("MnuColDevFac"), first + 1, 3));
    EXPECT_EQ(shown(), (QList<int>{3, 14}));
    PrepareMenuColonnes(*corps, menus, 3);
    EXPECT_TRUE(entry(first + 1)->isChecked());
    EXPECT_FALSE(entry(first)->isChecked());
    EXPECT_TRUE(entry(16)->isEnabled());
    ASSERT_TRUE(ActionMenuColonnes(*corps, QStringLiteral("MnuColDevFac"), 16, 3));
    EXPECT_TRUE(setting(QStringLiteral("Colonnage 1")).isEmpty());
    EXPECT_EQ(corps->columnLayout().name, QStringLiteral("Standard"));
    // The entry of another menu is refused, so the caller can tell it was not handled here.
    EXPECT_FALSE(ActionMenuColonnes(*corps, QStringLiteral("MnuLigDevFac"), 2, 3)) << "not the column menu's";
}

// Goes through the real popup, from the right click to the entry chosen, to remove a column and
// then put it back.
TEST_F(ColumnLayoutWindowTest, TheRightButtonOnATitleRemovesOrAddsAColumnThroughTheMenu)
{
    installCellEntry();
    ASSERT_TRUE(openBody());
    frmPopupMenu& menus = BodyMenus::of(corps)->frmPopMenu();
    const auto rightClick = [this](int numero) {
        QLabel* t = corps->Titre[size_t(numero)];
        QTest::mouseClick(t, Qt::RightButton, {}, t->rect().center());
    };

    // The handler is set up before the click because it has to be waiting when the menu appears.
    whenPopup(nullptr, [&](QMenu* m) { clickEntry(m, menus.MnuColDevFac[1]); });
    rightClick(10);
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 14, 4, 15})) << "P.V. taken off";
    expectTitlesFillTheGrid();

    // Starts as true so that the check below fails if the submenu handler does not run.
    bool offered = true;
    whenPopup(nullptr, [&](QMenu* m) {
        EXPECT_TRUE(menus.MnuColDevFac[frmPopupMenu::kFirstLayoutEntry]->isChecked());
        EXPECT_EQ(menus.MnuColDevFac[frmPopupMenu::kFirstLayoutEntry]->text(), QStringLiteral("&0 - Standard"));
        clickEntry(m, menus.MnuColDevFac[0]);
        // Entry 0 opens a submenu, which needs a handler of its own; the first menu is passed
        // along to tell the two apart.
        whenPopup(m, [&](QMenu* sub) {
            offered = menus.MnuColDevFacIns[14]->isVisible();
            clickEntry(sub, menus.MnuColDevFacIns[10]);
        });
    });
    rightClick(kDesignationColumn);
    EXPECT_FALSE(offered) << "a displayed column is not offered";
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 10, 14, 4, 15})) << "P.V. back after the designation";
    EXPECT_EQ(win::beepCount(), 0);
}

TEST_F(ColumnLayoutWindowTest, ColumnsAreAddedAfterTheOneUnderThePointerUpToEighteen)
{
    ASSERT_TRUE(openBody());
    ASSERT_TRUE(AjouteColonne(*corps, 5, 2)) << "Déb. after the designation";
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 5, 10, 14, 4, 15}));
    expectTitlesFillTheGrid();
    EXPECT_FALSE(AjouteColonne(*corps, 5, 0)) << "already shown";

    // Eight columns are shown at this point. Adding 6 to 9, 11 to 13 and 16 to 18 makes ten more,
    // hence 18; 10, 14 and 15 are skipped because they are already displayed.
    for (int n = 6; corps->columnLayout().columns.size() < 18; ++n)
        if (n != 10 && n != 14 && n != 15) {
            ASSERT_TRUE(AjouteColonne(*corps, n, 0)) << n;
        }
    EXPECT_EQ(corps->columnLayout().columns.size(), 18u);
    EXPECT_FALSE(columnMenuState(*corps).insertable[5]);
    texts.clear();
    // Column 22 is not displayed, so the refusal comes from the limit and not from a duplicate.
    EXPECT_FALSE(AjouteColonne(*corps, 22, 0));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Le nombre maximum de colonnes\ndisponibles à l'écran est atteint !\n\n"
                                       "Vous ne pouvez pas mettre\nen place plus de 18 colonnes."));
    EXPECT_EQ(titles.last(), QStringLiteral("Information"));
    EXPECT_EQ(corps->columnLayout().columns.size(), 18u);
    EXPECT_FALSE(corps->Titre[22]->isVisible());
}

// With two columns of equal share, removing the second gives its width to the designation. The
// text is then cut again, on as many lines as before or fewer.
TEST_F(ColumnLayoutWindowTest, RemovingTheLastColumnWidensTheDesignationAndCutsItAgain)
{
    EcritParametre(stationSection(), QStringLiteral("Devis:Colonnage 0"), QStringLiteral("Etroit;2; 3P0T50; 14P0T50;"));
    ASSERT_TRUE(openBody());
    const LineStore& s = corps->document().store();
    const int before = s.count();
    const int narrow = widthOf(kDesignationColumn);
    press(Qt::Key_Right);
    ASSERT_EQ(column(), 14);
    // The cursor stands in the column being removed, so it has to move to the one that remains.
    ASSERT_TRUE(RetireColonne(*corps, corps->screen().currentPosition()));
    EXPECT_EQ(shown(), (QList<int>{kDesignationColumn}));
    EXPECT_GT(widthOf(kDesignationColumn), narrow);
    EXPECT_EQ(corps->document().designationWidth(), widthOf(kDesignationColumn));
    EXPECT_EQ(column(), kDesignationColumn);
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Mise en forme de la colonne 'Désignation' en cours ...")));
    EXPECT_LE(s.count(), before);
    EXPECT_FALSE(RetireColonne(*corps, 0)) << "one column stays";
    EXPECT_FALSE(corps->document().modified()) << "cutting again changes no text";
}

TEST_F(ColumnLayoutWindowTest, DraggingATitleMovesItsColumnAndTheOrderStaysAtTheNextOpening)
{
    ASSERT_TRUE(openBody());
    const QString title = corps->Titre[10]->text();
    // The drop point is the middle of title 14, converted into a distance from the left edge of
    // title 10, where the press takes place.
    drag(10, 10, corps->Titre[14]->x() - corps->Titre[10]->x() + widthOf(14) / 2);
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 14, 10, 4, 15}));
    EXPECT_TRUE(panel.history.contains(QStringLiteral("Déplacement de la colonne '") + title + QStringLiteral("' en cours ...")))
        << panel.history.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(corps->TitreDrag->isVisible());
    expectTitlesFillTheGrid();

    press(Qt::Key_Escape);
    ASSERT_FALSE(corps->isVisible());
    // Escape only hid the window, so F2 shows the same body again with its order, before any
    // layout has been saved.
    key(Qt::Key_F2);
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 14, 10, 4, 15})) << "the same body keeps it";

    modal::ScopedResponder<InputRequest> input([](const InputRequest&) { return InputRequest::Answer{true, QStringLiteral("Mien"), false}; });
    ASSERT_TRUE(EnregistreColonnage(*corps));
    press(Qt::Key_Escape);
    // Destroys the window so that the next opening has to read its layout from the settings.
    delete form.data();
    ASSERT_TRUE(openBody());
    EXPECT_EQ(shown(), (QList<int>{2, 1, 3, 14, 10, 4, 15})) << "a saved layout is read at the next opening";
}

// Moving a border passes width from one neighbour to the other, so their sum is constant. The
// drags start within two pixels of the border, where the title is resized instead of moved.
TEST_F(ColumnLayoutWindowTest, DraggingABorderResizesItsTwoColumnsWithinTheirMinimumsAndEscCancels)
{
    EcritParametre(stationSection(), QStringLiteral("Devis:Colonnage 0"),
                   QStringLiteral("Bord;4; 1P0T10; 3P0T30; 14P0T30; 15P0T30;"));
    ASSERT_TRUE(openBody());
    const LineStore& s = corps->document().store();
    const int designation = widthOf(kDesignationColumn);
    const int quantity = widthOf(14);
    const int lines = s.count();

    // Esc while the border is held: nothing changes and the body stays.
    drag(kDesignationColumn, designation - 2, designation + 40, true);
    EXPECT_EQ(widthOf(kDesignationColumn), designation);
    EXPECT_TRUE(corps->isVisible());
    EXPECT_FALSE(corps->TitreDrag->isVisible());

    // From `designation - 2` to `designation + 38` is a move of 40 pixels: one column gains them
    // and the other loses them.
    drag(kDesignationColumn, designation - 2, designation + 38);
    EXPECT_EQ(widthOf(kDesignationColumn), designation + 40);
    EXPECT_EQ(widthOf(14), quantity - 40);
    expectTitlesFillTheGrid();
    EXPECT_EQ(corps->document().designationWidth(), designation + 40);

    // Far to the right: the quantity keeps its minimum, and more where its
    // figures need more; a drag further takes nothing from it.
    drag(kDesignationColumn, widthOf(kDesignationColumn) - 2, widthOf(kDesignationColumn) + quantity);
    const int least = widthOf(14);
    EXPECT_GE(least, kMinColumnWidth);
    // What the quantity gave up, `quantity - least`, has gone to the designation.
    EXPECT_EQ(widthOf(kDesignationColumn), designation + quantity - least);
    drag(kDesignationColumn, widthOf(kDesignationColumn) - 2, widthOf(kDesignationColumn) + 20);
    EXPECT_EQ(widthOf(14), least);

    // Far to the left, from the quantity's own left border: the designation
    // keeps its minimum, and its text is cut again on more lines.
    drag(14, 1, -2 * designation);
    EXPECT_EQ(widthOf(kDesignationColumn), kMinDesignationWidth);
    EXPECT_EQ(corps->document().designationWidth(), kMinDesignationWidth);
    EXPECT_GT(s.count(), lines);
    for (int i = 1; i <= s.count(); ++i) {
        if (isContinuation(s.line(i).Type)) {
            // The added continuation lines must belong to the same section as the line they
            // continue.
            EXPECT_EQ(s.line(i).IdTranche, s.line(i - 1).IdTranche) << i;
        }
    }
    expectTitlesFillTheGrid();
}

// In this mode, a work's components take the cursor only in the reference, designation and
// quantity, here columns 1, 3 and 14. A supply outside works accepts all nine columns, and the
// work itself skips column 9.
TEST_F(ColumnLayoutWindowTest, InModeDTheCursorSkipsThePriceColumnsOfAWorksComponents)
{
    base->Execute(QStringLiteral("UPDATE DefSte SET ModeCalcPVOuv = 'D'"));
    // The mode is read from the loaded parameters, so changing the table has no effect until they
    // are loaded again.
    ChargeParametresSociete();
    EcritParametre(stationSection(), QStringLiteral("Devis:Colonnage 0"),
                   QStringLiteral("Prix;9; 1P0T10; 3P0T20; 6P0T10; 7P0T10; 8P0T10; 9P0T10; 10P0T10; 11P0T10; 14P0T10;"));
    ASSERT_TRUE(openBody());
    EXPECT_EQ(tabbedOn(lineOf(QStringLiteral("Ciment"))), (QList<int>{1, 3, 6, 7, 8, 9, 10, 11, 14})) << "a supply outside works";
    EXPECT_EQ(tabbedOn(lineOf(QStringLiteral("Mur"))), (QList<int>{1, 3, 6, 7, 8, 10, 11, 14})) << "the work itself";
    EXPECT_EQ(tabbedOn(lineOf(QStringLiteral("Parpaing"))), (QList<int>{1, 3, 14})) << "its supply";
    EXPECT_EQ(tabbedOn(lineOf(QStringLiteral("Enduit"))), (QList<int>{1, 3, 14})) << "its sub-work";
    const LigneDocument& labour = corps->document().store().line(lineOf(QStringLiteral("Pose")));
    // The labour line is checked through the rule itself instead of by tabbing through it.
    EXPECT_FALSE(corps->screen().GetTabStop(labour, 10));
    EXPECT_TRUE(corps->screen().GetTabStop(labour, 14));
}

// The `1` after the P of column 10 marks it as skipped: it stays displayed, but Tab passes from 3
// straight to 14, and Backtab from 14 to 3.
TEST_F(ColumnLayoutWindowTest, ASkippedColumnIsNeverVisitedByTab)
{
    EcritParametre(stationSection(), QStringLiteral("Devis:Colonnage 0"),
                   QStringLiteral("Saut;5; 1P0T10; 3P0T40; 10P1T15; 14P0T15; 4P0T20;"));
    ASSERT_TRUE(openBody());
    EXPECT_EQ(tabbedOn(2), (QList<int>{1, 3, 14, 4}));
    EXPECT_EQ(tabbedOn(12), (QList<int>{1, 3, 14, 4}));
    QList<int> back; // from the line Tab appended below
    for (press(Qt::Key_Backtab); line() == 12; press(Qt::Key_Backtab))
        back << column();
    EXPECT_EQ(back, (QList<int>{4, 14, 3, 1}));
}

} // namespace
