/*
 * Drives a shown list window with mouse, keys and popup menus, and checks what happens to column
 * widths and order, sorting, record height, font and fixed columns. Tests typically open the
 * window, change something, close it, then read the stored view back or open the list again, since
 * closing is when a changed layout gets written. Popup menus and dialogs block, so keystrokes and
 * answers are prepared before the call that shows them. The settings path, company database,
 * layout lock and field picker function outlive a test and are put back in TearDown.
 */
#include "QtPrinters.h"
#include "WindowTestDoubles.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "dialogs/input/InputRequest.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "lists/engine/ListEngine.h"
#include "lists/views/SavedViews.h"
#include "lists/window/FontChoice.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Recordset.h"
#include "support/ListDatabase.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lists;
using windowtests::QuietOwner;
using windowtests::typeInPopup;

namespace {

// Client(Code key, Nom, Solde, Notes memo), twelve rows whose notes run in
// the opposite order of the codes.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings go to a file in the test's own temporary directory, so the font test cannot
        // change settings used elsewhere.
        setSharedSettingsPath(file.dir.filePath(QStringLiteral("Pradel.ini")));
        db->BeginTrans();
        // Row 1 is C01, NOM 12, 10 and sixty times 'l'. Row 12 is C12, NOM 01, 120 and sixty times
        // 'a'. Sorting on Nom or Notes therefore starts with C12 where sorting on Code starts with
        // C01, and the notes are longer than the fifty characters used for sorting.
        for (int i = 1; i <= 12; ++i)
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Solde, Notes) VALUES ('C%1', 'NOM %2', %3, '%4')")
                            .arg(i, 2, 10, QLatin1Char('0'))
                            .arg(13 - i, 2, 10, QLatin1Char('0'))
                            .arg(i * 10)
                            .arg(QString(60, QChar('a' + (12 - i)))));
        db->CommitTrans();
        setCompanyDatabase(db);
    }
    void TearDown() override
    {
        // The window goes first, while the database, the lock and the settings it works with are
        // still in place.
        delete window.data();
        setCompanyDatabase(nullptr);
        setLayoutsLocked(false);
        frmZUVListe::fieldPicker = nullptr;
        setSharedSettingsPath(QString());
    }
    frmZUVListe* open(const QString& sql = QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code"),
                      const QString& type = QStringLiteral("CLIENT"))
    {
        // A second call replaces the window, which may already be gone: the QPointer is then null
        // and the delete does nothing.
        delete window.data();
        DefListe def;
        def.typeListe = type;
        def.table = QStringLiteral("Client");
        def.sqlDefaut = sql;
        def.boutons = buttons;
        def.multiSelect = true;
        def.gestionTotaux = true;
        def.feuille = &owner;
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        window->resize(700, 400);
        window->show();
        // An EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    // Closes as a user would, so that the view is written, and lets pending events run before the
    // object is deleted. Tests must not use the pointer they got from open() after this.
    void closeWindow()
    {
        window->close();
        QCoreApplication::processEvents();
        delete window.data();
    }
    // The middle of a column's header, moved sideways by dx. A span holds the left edge and the
    // width in pixels: {100, 60} gives x = 130, and with dx = -15 it gives 115.
    QPoint headerPoint(int column, int dx = 0) const
    {
        const auto spans = window->page()->columnSpans();
        return {spans[column].first + spans[column].second / 2 + dx, window->page()->headerHeight() / 2};
    }
    // The right edge of the column, where a resize starts: a span of {100, 60} gives 160.
    int border(int column) const
    {
        const auto spans = window->page()->columnSpans();
        return spans[column].first + spans[column].second;
    }
    QStringList titles() const
    {
        QStringList t;
        // Source field names and not captions, so the expected lists read like the query.
        for (const ListColumn& c : window->engine().columns())
            t << c.sourceField;
        return t;
    }
    // Every field of the list's view rows, as text.
    QString viewRows() const
    {
        QString all;
        // Sorted by ID, so two dumps are equal when no row of SysVues was added, removed or
        // altered between them.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM SysVues ORDER BY ID"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->Fields().Count(); ++i)
                all += rs->Fields()[i].Name() + QLatin1Char('=') + rs->Fields()[i].Value().toString() + QLatin1Char('|');
        return all;
    }
    // Dark pixels in the top and bottom rows of the sort mark.
    std::pair<int, int> markRows(int column) const
    {
        // The mark is judged from a rendering of the page: an arrow pointing up has fewer dark
        // pixels in its top row than in its bottom row.
        const QImage image = window->page()->grab().toImage();
        const QRect r = window->page()->sortMarkRect(column);
        auto dark = [&](int y) {
            int n = 0;
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 100;
            return n;
        };
        // One pixel inside each edge of the mark's rectangle.
        return {dark(r.top() + 1), dark(r.bottom() - 1)};
    }

    ListDatabase file{QStringLiteral("Client"),
                      {{QStringLiteral("Code"), dao::dbText, 8},
                       {QStringLiteral("Nom"), dao::dbText, 30},
                       {QStringLiteral("Solde"), dao::dbDouble},
                       {QStringLiteral("Notes"), dao::dbMemo}}};
    // A reference into file, which must be declared before it so that the object exists when the
    // reference is bound.
    std::shared_ptr<dao::Database>& db = file.db;
    QuietOwner owner;
    // Read by open(), so a test that needs other buttons changes this first.
    QString buttons = QStringLiteral("0,&Fermer,Ech,27,2");
    // Becomes null by itself when the window is destroyed, which keeps the deletes in open(),
    // closeWindow() and TearDown from hitting a dead object.
    QPointer<frmZUVListe> window;
};

TEST_F(LayoutTest, ADraggedBorderWidensTheColumnAndComesBackAtTheNextOpening)
{
    frmZUVListe* w = open();
    ListPage* page = w->page();
    const int before = w->engine().columns()[1].width;
    const int x = border(1);
    const int y = page->headerHeight() / 2;
    // The pointer is first moved without a button, to see the resize cursor over the border.
    QTest::mouseMove(page, QPoint(x, y));
    EXPECT_EQ(page->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QTest::mouseMove(page, QPoint(x + 45, y));
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, QPoint(x + 45, y));
    const int after = w->engine().columns()[1].width;
    EXPECT_GT(after, before);
    // The drag is in pixels, so its extent is checked on the border, with one pixel allowed for
    // rounding. The engine's width is only expected to grow.
    EXPECT_NEAR(border(1), x + 45, 1);
    // The drag did not sort.
    EXPECT_EQ(w->OrderBy(), QStringLiteral("Client.Code"));

    closeWindow();
    // Stored widths are indexed by column position, so value(1) belongs to Nom.
    EXPECT_EQ(readView(db.get(), QStringLiteral("CLIENT"), -1).largeurs.value(1).toInt(), after);
    open();
    EXPECT_EQ(window->engine().columns()[1].width, after);
}

TEST_F(LayoutTest, HeaderClicksSortAscendingDescendingAscendingWithTheMark)
{
    frmZUVListe* w = open();
    ListPage* page = w->page();
    // Names run against the codes: ascending starts with NOM 01, which is C12, and descending with
    // NOM 12, which is C01. The third click returns to ascending, as there is no unsorted state in
    // the cycle.
    const struct {
        const char* orderBy;
        const char* first;
        bool ascending;
    } steps[] = {{"Client.Nom", "C12", true}, {"Client.Nom DESC", "C01", false}, {"Client.Nom", "C12", true}};
    for (const auto& step : steps) {
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, headerPoint(1));
        EXPECT_EQ(w->OrderBy(), QString::fromUtf8(step.orderBy));
        EXPECT_EQ(w->engine().sortedColumn(), 1);
        // Shown at once, with no key pressed.
        ASSERT_FALSE(w->engine().page().isEmpty()) << step.orderBy;
        EXPECT_EQ(w->engine().page().first().values.value(0).toString(), QString::fromUtf8(step.first));
        // The current record is already the first row of the new order. Moving there explicitly
        // must then change nothing.
        EXPECT_EQ(w->GetID().toString(), QString::fromUtf8(step.first));
        w->Positionne(0, PositFirst);
        EXPECT_EQ(w->GetID().toString(), QString::fromUtf8(step.first));
        const auto [top, bottom] = markRows(1);
        if (step.ascending)
            EXPECT_LT(top, bottom) << step.orderBy;
        else
            EXPECT_GT(top, bottom) << step.orderBy;
    }
    EXPECT_EQ(w->GetDernExpClick(), QStringLiteral("Client.Nom"));
    // A sort is not a layout change: the view's query is not rewritten.
    EXPECT_FALSE(w->engine().sqlModified());
}

TEST_F(LayoutTest, AMemoColumnSortsOnItsFirstFiftyCharacters)
{
    frmZUVListe* w = open(QStringLiteral("SELECT Client.Code, Client.Notes FROM Client ORDER BY Client.Code"));
    QTest::mouseClick(w->page(), Qt::LeftButton, Qt::NoModifier, headerPoint(1));
    // The memo is sorted through an expression and not by its bare name. C12 comes first because
    // its notes are all 'a'.
    EXPECT_EQ(w->OrderBy(), QStringLiteral("Left$(Client.Notes, 50)"));
    w->Positionne(0, PositFirst);
    EXPECT_EQ(w->GetID().toString(), QStringLiteral("C12"));
}

TEST_F(LayoutTest, KeyColumnsAndTheLastColumnCannotBeRemoved)
{
    frmZUVListe* w = open();
    frmPopupMenu& menus = frmPopupMenu::instance();
    // The menu blocks until it closes, so Escape is queued first. Its entries keep their enabled
    // state afterwards and can be checked then.
    typeInPopup({Qt::Key_Escape});
    w->AffPopupMenuCol(0, w->page()->mapToGlobal(headerPoint(0)));
    EXPECT_FALSE(menus.Col[2]->isEnabled());
    EXPECT_TRUE(menus.Col[1]->isEnabled());
    // The removal is also refused when asked for directly, without the menu's disabled entry in
    // the way.
    w->ModifieColonnage(2, 0);
    EXPECT_EQ(titles(), QStringList({"Code", "Nom", "Solde"}));

    // The menu's "&Supprimer la colonne" on a plain column.
    typeInPopup({Qt::Key_S});
    w->AffPopupMenuCol(1, w->page()->mapToGlobal(headerPoint(1)));
    EXPECT_EQ(titles(), QStringList({"Code", "Solde"}));
    EXPECT_TRUE(w->engine().sqlModified());

    // Another list type, so the view already changed under CLIENT is not picked up. The key is not
    // in this query, so Nom is kept for being the only column left.
    open(QStringLiteral("SELECT Client.Nom FROM Client"), QStringLiteral("NOMS"));
    EXPECT_FALSE(window->engine().columnRemovable(0));
    window->ModifieColonnage(2, 0);
    EXPECT_EQ(window->engine().columns().size(), 1);
}

TEST_F(LayoutTest, AddedFieldGoesAfterTheClickedColumnOrShowsItsCollapsedColumnAgain)
{
    frmZUVListe* w = open();
    // The brackets are part of the test: the column must still come out with Notes as its source
    // field.
    QString answer = QStringLiteral("[Client].[Notes]");
    // Stands in for the picker dialog. It captures answer by reference, so later assignments
    // change what the next call returns. TearDown removes the function because that reference ends
    // with the test.
    frmZUVListe::fieldPicker = [&answer](frmZUVListe*, const QPoint&) { return answer; };
    // Column 0 is the clicked one, so Notes arrives at index 1.
    w->ModifieColonnage(0, 0);
    EXPECT_EQ(titles(), QStringList({"Code", "Notes", "Nom", "Solde"}));
    EXPECT_GT(w->engine().columns()[1].width, 1);

    // A width of 0 collapses Nom while it stays in the query.
    w->engine().columns()[2].width = 0;
    const int widthOfSolde = w->engine().columns()[3].width;
    answer = QStringLiteral("Client.Nom");
    // Nom is asked for after column 3 but is already in the query, so no second copy appears: it
    // keeps index 2 and gets its default width back.
    w->ModifieColonnage(0, 3);
    EXPECT_EQ(titles(), QStringList({"Code", "Notes", "Nom", "Solde"}));
    EXPECT_EQ(w->engine().columns()[2].width, w->engine().defaultWidth(w->engine().columns()[2]));
    EXPECT_EQ(w->engine().columns()[3].width, widthOfSolde);   // kept by identity across the re-run

    answer.clear();   // nothing chosen: no change
    w->ModifieColonnage(0, 1);
    EXPECT_EQ(w->engine().columns().size(), 4);
}

TEST_F(LayoutTest, DraggingAHeaderMovesTheColumnAndEscCancels)
{
    frmZUVListe* w = open();
    ListPage* page = w->page();
    // Esc during the drag: nothing moves and the window stays.
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, headerPoint(2));
    // Fifteen pixels is beyond the limit of ten, so the drag has started before Esc is pressed.
    QTest::mouseMove(page, headerPoint(2, -15));
    EXPECT_TRUE(page->draggingColumn());
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(page->draggingColumn());
    // The button is still down after Esc. Releasing it over another column must not drop anything
    // there.
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, headerPoint(0));
    EXPECT_EQ(titles(), QStringList({"Code", "Nom", "Solde"}));
    EXPECT_TRUE(w->isVisible());

    // A move of 10 pixels or less is a click, not a drag.
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, headerPoint(2));
    QTest::mouseMove(page, headerPoint(2, -8));
    EXPECT_FALSE(page->draggingColumn());
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, headerPoint(2, -8));

    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, headerPoint(2));
    // The first move passes the limit and starts the drag, the second takes the column to its
    // destination.
    QTest::mouseMove(page, headerPoint(2, -20));
    QTest::mouseMove(page, headerPoint(0));
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, headerPoint(0));
    // Released on the middle of the first header, Solde goes in front of Code and not after it.
    EXPECT_EQ(titles(), QStringList({"Solde", "Code", "Nom"}));
    closeWindow();
    // The column order is stored as the order of the SELECT list. Only the start is compared,
    // which leaves the rest of the query out of this test.
    EXPECT_TRUE(readView(db.get(), QStringLiteral("CLIENT"), -1).sql.startsWith(QStringLiteral("SELECT Client.Solde, Client.Code, Client.Nom")));
}

TEST_F(LayoutTest, LinesPerRecordAcceptsOneToTwenty)
{
    frmZUVListe* w = open();
    const int linesBefore = w->engine().view().linesPerRecord;
    QString typed;
    // Answers the input dialog in the user's place. typed is captured by reference, so each value
    // set below is the one given at the next call.
    modal::ScopedResponder<InputRequest> input([&typed](const InputRequest& r) {
        EXPECT_EQ(r.title, QStringLiteral("Hauteur de ligne"));
        return InputRequest::Answer{true, typed, false};
    });
    // One above the range, one below it, and a word that is not a number.
    for (const char* refused : {"21", "0", "deux"}) {
        // A fresh recorder on each turn, so that exactly one message is expected for each refused
        // value.
        MessageRecorder messages;
        typed = QString::fromUtf8(refused);
        // P opens the submenu and H picks the line height entry in it.
        typeInPopup({Qt::Key_P, Qt::Key_H});
        w->AffPopupMenu(1, w->page()->mapToGlobal(QPoint(20, 60)));
        ASSERT_EQ(messages.texts.size(), 1) << refused;
        EXPECT_EQ(messages.texts[0], QStringLiteral("La valeur saisie doit être comprise entre 1 et 20"));
        EXPECT_EQ(messages.titles[0], QStringLiteral("Erreur"));
        EXPECT_EQ(w->engine().view().linesPerRecord, linesBefore);
    }
    // Taken before the change, to compare with the height at twenty lines. lineHeight() covers a
    // whole record and so grows with the number of lines.
    const int oneLine = w->page()->lineHeight();
    typed = QStringLiteral("20");
    typeInPopup({Qt::Key_P, Qt::Key_H});
    w->AffPopupMenu(1, w->page()->mapToGlobal(QPoint(20, 60)));
    EXPECT_EQ(w->engine().view().linesPerRecord, 20);
    EXPECT_GT(w->page()->lineHeight(), 19 * oneLine);
    closeWindow();
    EXPECT_EQ(readView(db.get(), QStringLiteral("CLIENT"), -1).linesPerRecord, 20);
}

TEST_F(LayoutTest, InvertingTheSelectionTwiceRestoresIt)
{
    frmZUVListe* w = open();
    // Positions count from 0, so 2 is the third row, C03.
    w->Positionne(2, PositAbsolute);
    w->Sélectionne();
    ASSERT_EQ(w->NbrSelect(), 1);
    typeInPopup({Qt::Key_I});
    w->AffPopupMenu(0, w->page()->mapToGlobal(QPoint(20, 60)));
    // Twelve rows less the one selected gives 11, and the second inversion brings back 1.
    EXPECT_EQ(w->NbrSelect(), 11);
    typeInPopup({Qt::Key_I});
    w->AffPopupMenu(0, w->page()->mapToGlobal(QPoint(20, 60)));
    EXPECT_EQ(w->NbrSelect(), 1);
    // With a selection, the move goes to the first selected row: C03 is expected and not C01,
    // which also shows that the same row was restored.
    w->MoveFirst();
    EXPECT_EQ(w->GetID().toString(), QStringLiteral("C03"));
}

TEST_F(LayoutTest, ANewFontIsStoredAndUsedAtTheNextOpening)
{
    frmZUVListe* w = open();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(15);
    chosen.setBold(true);
    // Replaces the font dialog. An optional holding a font stands for a confirmed choice.
    modal::ScopedResponder<FontRequest> font([&chosen](const FontRequest&) { return std::optional<QFont>(chosen); });
    typeInPopup({Qt::Key_P, Qt::Key_P});
    w->AffPopupMenu(1, w->page()->mapToGlobal(QPoint(20, 60)));
    EXPECT_EQ(LitParametre(QStringLiteral("Listes"), QStringLiteral("FontName")), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(LitParametre(QStringLiteral("Listes"), QStringLiteral("FontSize")), QStringLiteral("15"));
    EXPECT_TRUE(settingIsTrue(LitParametre(QStringLiteral("Listes"), QStringLiteral("FontBold"))));
    // The open window changes at once, before any reopening. family() returns the name asked for,
    // so this does not depend on the font being installed.
    EXPECT_EQ(w->page()->font().family(), QStringLiteral("DejaVu Serif"));
    closeWindow();
    frmZUVListe* again = open();
    EXPECT_EQ(again->page()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(again->page()->font().pointSize(), 15);
    EXPECT_TRUE(again->page()->font().bold());
    // The scale follows the font: it is the width of "AIM" in pixels divided by 19, so a width of
    // 38 pixels gives a scale of 2.
    EXPECT_DOUBLE_EQ(again->engine().scale, again->page()->fontMetrics().horizontalAdvance(QStringLiteral("AIM")) / 19.0);
}

TEST_F(LayoutTest, WithoutTheLayoutRightListsStillSortAndResizeButNothingIsWritten)
{
    open();
    closeWindow();   // the standard view's row as the first opening wrote it
    const QString rows = viewRows();
    // Locked after the reference rows were taken and before the window opens, so the whole life of
    // this window is under the lock.
    setLayoutsLocked(true);
    frmZUVListe* w = open();
    ListPage* page = w->page();
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, headerPoint(1));
    EXPECT_EQ(w->OrderBy(), QStringLiteral("Client.Nom"));
    // The border is measured after the sort, on the columns as they now stand.
    const int x = border(0);
    const int y = page->headerHeight() / 2;
    QTest::mouseMove(page, QPoint(x, y));
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QTest::mouseMove(page, QPoint(x + 30, y));
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, QPoint(x + 30, y));
    EXPECT_NEAR(border(0), x + 30, 1);
    // No column drag either.
    QTest::mousePress(page, Qt::LeftButton, Qt::NoModifier, headerPoint(2));
    // Thirty pixels would start a drag if layouts were not locked.
    QTest::mouseMove(page, headerPoint(2, -30));
    EXPECT_FALSE(page->draggingColumn());
    QTest::mouseRelease(page, Qt::LeftButton, Qt::NoModifier, headerPoint(2, -30));

    typeInPopup({Qt::Key_Escape});
    w->AffPopupMenu(1, page->mapToGlobal(QPoint(20, 60)));
    // The entry is hidden and not merely disabled, and can still be examined after the menu has
    // closed.
    EXPECT_FALSE(frmPopupMenu::instance().Opt[7]->isVisible());
    closeWindow();
    // Sorting, resizing and closing together must leave each field of each stored row as it was.
    EXPECT_EQ(viewRows(), rows);
}

TEST_F(LayoutTest, FixedColumnsStayInPlaceWhileTheOthersScrollSideways)
{
    frmZUVListe* w = open(QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde, Client.Notes FROM Client ORDER BY Client.Code"));
    // Narrow enough for the four columns to overflow. The events are processed so that the new
    // size has reached the page and its scroll bar.
    w->resize(300, 400);
    QCoreApplication::processEvents();
    ListPage* page = w->page();
    auto* bar = w->findChild<QScrollBar*>(QStringLiteral("HScroll"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible()) << "four columns do not fit in 300 pixels";
    // The scroll range is exactly the overflow: contents of 500 pixels on a page of 300 give a
    // maximum of 200.
    EXPECT_EQ(bar->maximum(), page->contentWidth() - page->width());
    // Positions at scroll value 0, the reference for the checks made after scrolling.
    const auto unscrolled = page->columnSpans();

    // No fixed column: everything slides, by a small step for Right and Left.
    QTest::keyClick(page, Qt::Key_Right);
    EXPECT_EQ(bar->value(), bar->singleStep());
    EXPECT_EQ(page->columnSpans()[0].first, -bar->singleStep());
    QTest::keyClick(page, Qt::Key_Left);
    EXPECT_EQ(page->columnSpans()[0].first, 0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(page->columnSpans()[0].first, -bar->maximum());
    bar->setValue(0);

    // "Colonne fixe" on the first column.
    typeInPopup({Qt::Key_P, Qt::Key_X});
    w->AffPopupMenu(0, page->mapToGlobal(QPoint(20, 60)));
    // colFixe holds the index of a column, so 0 means the first column is fixed and not that none
    // is.
    ASSERT_EQ(w->engine().view().colFixe, 0);
    const int edge = page->fixedRight();
    // The fixed part is the column plus a line of one pixel: a width of 80 gives an edge of 81,
    // with the column on x 0 to 79 and the line at x = 80.
    EXPECT_EQ(edge, unscrolled[0].second + 1);
    const QImage before = page->grab().toImage();

    bar->setValue(bar->maximum());
    const auto spans = page->columnSpans();
    // The fixed column keeps its place while the next one moves left by the full scroll value,
    // partly beneath it.
    EXPECT_EQ(spans[0], unscrolled[0]);
    EXPECT_EQ(spans[1].first, unscrolled[1].first - bar->maximum());
    EXPECT_EQ(spans[3].first + spans[3].second, page->width() - 1) << "the last column ends at the surface's edge";
    // The fixed column looks exactly as before, and the pointer over it finds it, not a column slid beneath.
    const QImage after = page->grab().toImage();
    // edge - 1 columns of pixels are compared, which leaves the dividing line out. The line's
    // colour is then read on its own, just below the header.
    EXPECT_EQ(after.copy(0, 0, edge - 1, page->height()), before.copy(0, 0, edge - 1, page->height()));
    EXPECT_EQ(QColor(after.pixel(edge - 1, page->headerHeight() + 5)), QColor(0x80, 0x00, 0x00));
    for (int x = 0; x < edge - 1; ++x)
        EXPECT_EQ(page->columnAt(x), 0) << x;
    // The list opened sorted on Code, so one click on that header turns it to descending. It also
    // shows that clicks reach the fixed column while the rest is scrolled.
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, headerPoint(0));
    EXPECT_EQ(w->OrderBy(), QStringLiteral("Client.Code DESC"));

    closeWindow();
    EXPECT_EQ(readView(db.get(), QStringLiteral("CLIENT"), -1).colFixe, 0);
}

// Entries whose windows come with later versions say so, each the same way.
TEST_F(LayoutTest, EntriesWhoseWindowsAreNotInThisVersionSaySo)
{
    buttons = QStringLiteral("0,&Fermer,Ech,27,2;;1,&Valider,Ent,13,1");   // not closing-only: "Export" shows
    frmZUVListe* w = open();
    struct Entry {
        const char* name;
        bool columnMenu;
        QList<int> keys;
    };
    // Each entry gives the keys that lead to it and which of the two menus to open. name only
    // labels a failure.
    const Entry entries[] = {
        {"clipboard export", false, {Qt::Key_X, Qt::Key_Return}},
    };
    for (const Entry& e : entries) {
        MessageRecorder messages;
        typeInPopup(e.keys);
        const QPoint at = w->page()->mapToGlobal(e.columnMenu ? headerPoint(1) : QPoint(20, 60));
        if (e.columnMenu)
            w->AffPopupMenuCol(1, at);
        else
            w->AffPopupMenu(1, at);
        // Exactly one message, and the columns are left untouched.
        ASSERT_EQ(messages.texts.size(), 1) << e.name;
        EXPECT_EQ(messages.texts[0], QStringLiteral("Cette fonction n'est pas disponible dans cette version du logiciel.")) << e.name;
        EXPECT_EQ(titles(), QStringList({"Code", "Nom", "Solde"})) << e.name;
    }
}

TEST_F(LayoutTest, TheViewsEntryWritesTheChangedViewFirst)
{
    frmZUVListe* w = open();
    w->engine().columns()[1].width += 40;
    // The width was changed straight in the engine, without a drag, so the view has to be marked
    // as modified by hand.
    w->engine().setViewModified();
    const QString widened = QString::number(w->engine().columns()[1].width);
    typeInPopup({Qt::Key_V});
    w->AffPopupMenu(1, w->page()->mapToGlobal(QPoint(20, 60)));
    // The list window is still open here, so the stored width was written by the menu entry and
    // not by closing.
    EXPECT_EQ(readView(db.get(), QStringLiteral("CLIENT"), -1).largeurs.value(1), widened);
    QWidget* views = nullptr;
    // The menu call has returned with the views window still showing, so it is looked up by object
    // name among the top-level windows. It is closed at the end so as not to stay up during later
    // tests.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmListeVues") && top->isVisible())
            views = top;
    ASSERT_NE(views, nullptr);
    views->close();
}

} // namespace
