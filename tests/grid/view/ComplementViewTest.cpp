/*
 * Drives a grid's title menu and its complement panel, the window with fields for columns kept out
 * of the grid, by sending key and mouse events. The helpers that answer a menu, the field chooser
 * or the panel are armed before the call that opens the window, and run while that call is still
 * waiting. Values needed afterwards are therefore copied into locals from inside the callbacks and
 * checked once the call has returned. Results are read back from the grid's column order, its line
 * values and the saved layouts. The grids are built new for each test or case, so no layout or
 * value is carried over.
 */
#include "ComplementGrid.h"
#include "support/MessageRecorder.h"

#include "dialogs/input/InputRequest.h"
#include "grid/view/FrmListeChampsScroll.h"
#include "platform/ctl/StdBout.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace grid;

namespace {

// The field chooser, once shown: the rows whose captions are given are
// chosen and "&Valider;F2" pressed by its key.
void chooseFields(const QStringList& captions, QStringList* offered = nullptr)
{
    // The action runs after this function has returned, when the chooser appears. The captions are
    // therefore captured by value, while `offered` is a plain pointer whose list must still exist
    // at that time.
    whenReady([] { return static_cast<QObject*>(visibleTopLevel(QStringLiteral("FrmListeChampsScroll"))); },
              [captions, offered](QObject* o) {
                  auto* chooser = static_cast<FrmListeChampsScroll*>(o);
                  for (int i = 0; i < chooser->lstChamps->count(); ++i) {
                      QListWidgetItem* item = chooser->lstChamps->item(i);
                      if (offered)
                          *offered << item->text();
                      // Rows not asked for are set to unselected, so a row already selected on
                      // opening does not slip into the choice.
                      item->setSelected(captions.contains(item->text()));
                  }
                  QTest::keyClick(chooser->lstChamps, Qt::Key_F2);
              });
}

// Panel helpers: the field of a column and keys typed there.
ctl::StdSais* fieldOf(FrmScrollParam* panel, const QString& id)
{
    // `Saisie` is read with the index found in `identifiants()`, so the two must stay in the same
    // order. An identifier that is not in the panel gives -1 and hence a null pointer.
    const int at = int(panel->identifiants().indexOf(id));
    return at < 0 ? nullptr : panel->Saisie[at];
}

// While the panel is open, `act` runs once its field has the focus.
void inPanel(ComplementGrid& g, std::function<void(FrmScrollParam*)> act)
{
    // The grid is captured by reference and must outlive the wait; `act` is copied because the
    // caller's function object may be gone when the panel opens.
    whenReady(
        [&g]() -> QObject* {
            FrmScrollParam* p = g.panel();
            // `panel()` is null until a panel has been made. Being visible is not enough: the
            // actions type keys and check the focus, which needs the active window.
            return p && p->isVisible() && p->isActiveWindow() ? p : nullptr;
        },
        [act](QObject* o) { act(static_cast<FrmScrollParam*>(o)); });
}

// One grid goes through four menu entries in a row: Col0 adds, Col1 moves, Col2 removes and Col91
// saves. Each step starts from the order left by the one before, so the saved text at the end
// depends on them all.
TEST(ComplementViewTitleMenuTest, AddsMovesRemovesAColumnAndSavesTheLayout)
{
    ComplementGrid g;
    QStringList offered;
    chooseInMenu(QStringLiteral("Col0"));
    chooseFields({QStringLiteral("Unité")}, &offered);
    // Opens the menu, which leads to the chooser. Both answers must be armed by now, and `offered`
    // is filled when this returns.
    g.rightClickTitle(1);
    // The hidden columns with a width are offered, the complement's too.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Unité"), QStringLiteral("Remise"), QStringLiteral("Livraison"),
                                    QStringLiteral("Note"), QStringLiteral("Photo")}));
    ASSERT_EQ(g.shown(), (QStringList{QStringLiteral("Ref"), QStringLiteral("Lib"), QStringLiteral("Qte"),
                                      QStringLiteral("Prix"), QStringLiteral("Unite")}));
    EXPECT_EQ(g.grid.colonne(5)->Largeur(), 40); // there was room

    // Moved before Lib: the drag follows the mouse and ends on a click.
    chooseInMenu(QStringLiteral("Col1"));
    g.rightClickTitle(5);
    ASSERT_TRUE(g.grid.columnDragging());
    // Lib stands at position 2 at this time. Dropping column 5 there gives Unite position 2 and
    // pushes Lib to 3, Qte to 4 and Prix to 5.
    const QPoint target = g.title(2);
    g.mouse(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton);
    g.mouse(QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton);
    g.mouse(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(g.grid.columnDragging());
    EXPECT_EQ(g.shown(), (QStringList{QStringLiteral("Ref"), QStringLiteral("Unite"), QStringLiteral("Lib"),
                                      QStringLiteral("Qte"), QStringLiteral("Prix")}));

    chooseInMenu(QStringLiteral("Col2"));
    // The position is looked up again because the move has shifted Qte from 3 to 4.
    g.rightClickTitle(g.grid.positionOf(QStringLiteral("Qte")));
    EXPECT_EQ(g.shown(), (QStringList{QStringLiteral("Ref"), QStringLiteral("Unite"), QStringLiteral("Lib"),
                                      QStringLiteral("Prix")}));
    // A removed column stays in the grid's list, which is why it can still be found by its
    // identifier; only its place changes.
    EXPECT_TRUE(g.grid.colonne(g.grid.positionOf(QStringLiteral("Qte")))->isAt(place::Connue));

    InputRequest asked;
    // The responder stands in for the input dialog and must exist before the entry is chosen. The
    // request is copied out so that its title can be checked later.
    modal::ScopedResponder<InputRequest> answer([&asked](const InputRequest& r) {
        asked = r;
        return InputRequest::Answer{true, QStringLiteral("Chantier"), false};
    });
    chooseInMenu(QStringLiteral("Col91"));
    g.rightClickTitle(1);
    EXPECT_EQ(asked.title, QStringLiteral("Enregistrer sous..."));

    // Ordering by ID puts the layout that was there first at index 0 and the newly saved one at
    // index 1.
    auto rs = g.db->OpenRecordset(QStringLiteral("SELECT Nom, ChampsScroll, ChampsCompl FROM SysScroll WHERE TypeVue = 'DEMO' ORDER BY ID"));
    QStringList names, scrolls, compls;
    for (; !rs->Eof(); rs->MoveNext()) {
        names << rs->Fields(0).Value().toString();
        scrolls << rs->Fields(1).Value().toString();
        compls << rs->Fields(2).Value().toString();
    }
    // Stops the test here if a row is missing, as the checks below index the second one.
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[1], QStringLiteral("Chantier"));
    // Shown columns are written as identifier@width, each followed by //. Unite carries the 40
    // checked above and Qte is absent since it was removed. The complement's list below has
    // identifiers without widths.
    EXPECT_EQ(scrolls[1], QStringLiteral("Ref@60//Unite@40//Lib@150//Prix@80//"));
    EXPECT_EQ(compls[1], QStringLiteral("Livraison//Note//"));
    EXPECT_EQ(scrolls[0], QStringLiteral("Ref@60//Lib@150//Qte@80//Prix@80//")); // the standard one kept
    EXPECT_EQ(g.grid.layoutId() > 0, true);
}

// Starts from a grid with an empty complement, the state in which Col4 is offered. Sending Remise
// there fills the list and flags the complement for rebuilding.
TEST(ComplementViewTitleMenuTest, SendsAColumnToTheComplement)
{
    ComplementGrid g(ComplementGrid::Options{false, 0, QString()});
    ASSERT_TRUE(g.grid.complementList().isEmpty());
    QStringList offered;
    chooseInMenu(QStringLiteral("Col4"));
    chooseFields({QStringLiteral("Remise")}, &offered);
    g.rightClickTitle(2);
    EXPECT_TRUE(offered.contains(QStringLiteral("Désignation")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Photo"))); // picture columns never go there
    EXPECT_EQ(g.grid.complementList(), QStringList{QStringLiteral("Remise")});
    EXPECT_TRUE(g.grid.complementToRebuild());

    // Once the complement holds a column the entry is no longer offered.
    bool offeredAgain = true;
    chooseInMenu(QString(), [&offeredAgain](QMenu* m) {
        // Read while the menu exists. The flag starts at true, so the test also fails if this
        // callback does not run.
        offeredAgain = m->findChild<QAction*>(QStringLiteral("Col4"))->isVisible();
    });
    g.rightClickTitle(2);
    EXPECT_FALSE(offeredAgain);
}

// Removes columns until Ref is alone. With two left the menu must still offer the removal; with
// one left it must offer neither removal nor move.
TEST(ComplementViewTitleMenuTest, TheLastShownColumnCannotBeRemoved)
{
    ComplementGrid g;
    for (const char* id : {"Lib", "Qte"}) {
        chooseInMenu(QStringLiteral("Col2"));
        // Removing Lib moves Qte from position 3 to 2, so the position is asked for at each turn
        // instead of being written as a number.
        g.rightClickTitle(g.grid.positionOf(QString::fromLatin1(id)));
    }
    ASSERT_EQ(g.shown(), (QStringList{QStringLiteral("Ref"), QStringLiteral("Prix")}));
    bool removable = false;
    chooseInMenu(QStringLiteral("Col2"), [&removable](QMenu* m) {
        removable = m->findChild<QAction*>(QStringLiteral("Col2"))->isVisible();
    });
    g.rightClickTitle(g.grid.positionOf(QStringLiteral("Prix")));
    EXPECT_TRUE(removable);
    ASSERT_EQ(g.shown(), QStringList{QStringLiteral("Ref")});

    // Both flags hold true before the menu opens, `removable` from the step above, so the false
    // expected below can only come from the callback.
    bool movable = true;
    chooseInMenu(QString(), [&](QMenu* m) {
        removable = m->findChild<QAction*>(QStringLiteral("Col2"))->isVisible();
        movable = m->findChild<QAction*>(QStringLiteral("Col1"))->isVisible();
    });
    g.rightClickTitle(1);
    EXPECT_FALSE(removable);
    EXPECT_FALSE(movable);
    EXPECT_EQ(g.shown(), QStringList{QStringLiteral("Ref")});
}

// Asking for Note opens the panel inside `setCurcol`, which returns once F2 has closed it. The
// value then goes to the current line only, and the current column stays on Ref.
TEST(ComplementViewTest, ValidatedValuesReachTheLineAndMarkItModified)
{
    ComplementGrid g;
    ASSERT_FALSE(g.grid.ligneModifiee());
    inPanel(g, [](FrmScrollParam* p) {
        ctl::StdSais* note = fieldOf(p, QStringLiteral("Note"));
        ASSERT_TRUE(note);
        // Livraison comes first in the panel, so the focus here shows that it went to the column
        // asked for.
        EXPECT_TRUE(note->hasFocus());
        EXPECT_EQ(note->Text(), QStringLiteral("note 1"));
        // With the old text selected, the typing replaces "note 1" instead of adding to it.
        note->selectAll();
        QTest::keyClicks(note, QStringLiteral("a livrer"));
        QTest::keyClick(note, Qt::Key_F2);
    });
    // The host asks for a column kept in the complement only.
    g.grid.setCurcol(QStringLiteral("Note"));
    EXPECT_FALSE(g.grid.complementOpen());
    EXPECT_FALSE(g.panel()->isVisible());
    EXPECT_EQ(g.grid.DonneeL(1, QStringLiteral("Note")).toString(), QStringLiteral("a livrer"));
    EXPECT_EQ(g.grid.DonneeL(2, QStringLiteral("Note")).toString(), QStringLiteral("note 2"));
    EXPECT_TRUE(g.grid.ligneModifiee());
    EXPECT_EQ(g.grid.Curcol(), QStringLiteral("Ref"));
    EXPECT_TRUE(g.field->hasFocus());
}

// Two ways of closing that must drop what was typed: Esc, and F2 after the fields have been taken
// out of the panel.
TEST(ComplementViewTest, QuittingOrRemovingEveryFieldLeavesTheLineAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(FrmScrollParam*)> close;
    };
    const Case cases[] = {
        {"Esc", [](FrmScrollParam* p) { QTest::keyClick(fieldOf(p, QStringLiteral("Note")), Qt::Key_Escape); }},
        {"every field removed, then F2",
         [](FrmScrollParam* p) {
             // Armed before the click on the button that opens the chooser.
             chooseFields({QStringLiteral("Livraison"), QStringLiteral("Note")});
             QTest::mouseClick(p->Bouton[3], Qt::LeftButton);
             // Sent to the panel itself, since its fields have just been removed.
             QTest::keyClick(p, Qt::Key_F2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComplementGrid g;
        inPanel(g, [&c](FrmScrollParam* p) {
            ctl::StdSais* note = fieldOf(p, QStringLiteral("Note"));
            note->selectAll();
            QTest::keyClicks(note, QStringLiteral("perdu"));
            // Leaving the field first makes the case cover a value already entered in the panel,
            // not just text still being typed.
            QTest::keyClick(note, Qt::Key_Tab);
            c.close(p);
        });
        // True says that the panel was opened, not that its values were kept. It is false when the
        // cell may not be left or when there is nothing to show.
        EXPECT_TRUE(g.grid.ActiveComplement(QStringLiteral("Note")));
        EXPECT_FALSE(g.panel() && g.panel()->isVisible());
        EXPECT_EQ(g.grid.DonneeL(1, QStringLiteral("Note")).toString(), QStringLiteral("note 1"));
        EXPECT_FALSE(g.grid.ligneModifiee());
    }
}

// The width expected is that of the sample 99/99/99999 measured in the panel's own font, so it is
// worked out inside the callback.
TEST(ComplementViewTest, DateFieldWithoutWidthTakesTheWidthOfItsSample)
{
    ComplementGrid g;
    // The two start with different values, so the comparison fails if the callback never runs.
    int width = 0, expected = -1;
    QString caption;
    inPanel(g, [&](FrmScrollParam* p) {
        width = fieldOf(p, QStringLiteral("Livraison"))->width();
        expected = QFontMetrics(p->font()).horizontalAdvance(QStringLiteral("99/99/99999"));
        caption = p->Texte[0]->text();
        QTest::keyClick(p, Qt::Key_Escape);
    });
    g.grid.ActiveComplement();
    EXPECT_EQ(width, expected);
    EXPECT_EQ(caption, QStringLiteral("Livraison :"));
}

// The host can refuse at two points: leaving the grid's cell, in which case no panel is made, and
// leaving a field of the open panel, which keeps the focus and gets its former value back.
TEST(ComplementViewTest, RefusalToLeaveACell)
{
    ComplementGrid g;
    g.refuseLeaving = true;
    EXPECT_FALSE(g.grid.ActiveComplement(QStringLiteral("Note")));
    EXPECT_EQ(g.panel(), nullptr);
    EXPECT_TRUE(g.field->hasFocus());

    g.refuseLeaving = false;
    bool keptFocus = false;
    QString kept;
    inPanel(g, [&](FrmScrollParam* p) {
        ctl::StdSais* note = fieldOf(p, QStringLiteral("Note"));
        // Switched on only once the panel is open; earlier, it would keep the panel from opening,
        // as in the first half.
        g.refuseLeaving = true;
        note->selectAll();
        QTest::keyClicks(note, QStringLiteral("refuse"));
        QTest::keyClick(note, Qt::Key_Tab);
        keptFocus = note->hasFocus();
        kept = note->Text();
        // Lifted before Esc so that the refusal plays no part in closing the panel.
        g.refuseLeaving = false;
        QTest::keyClick(note, Qt::Key_Escape);
    });
    EXPECT_TRUE(g.grid.ActiveComplement(QStringLiteral("Note")));
    EXPECT_TRUE(keptFocus);
    EXPECT_EQ(kept, QStringLiteral("note 1"));
}

// Without a Quit button, closing the window validates; the host sees the
// field's keys and may refuse a character, and its label follows the value.
TEST(ComplementViewTest, HostEventsAndLabelsWithoutAQuitButton)
{
    ComplementGrid g(ComplementGrid::Options{true, gridstyle::SansQuitterCompl, QString()});
    // The host swallows this character, so typing "xz" after "note 1" must leave "note 1x".
    g.swallowed = 'z';
    QString labelOnOpening, labelAfter;
    bool quitShown = true;
    inPanel(g, [&](FrmScrollParam* p) {
        quitShown = p->Bouton[0]->isVisible();
        ctl::StdSais* note = fieldOf(p, QStringLiteral("Note"));
        const int at = int(p->identifiants().indexOf(QStringLiteral("Note")));
        labelOnOpening = p->Libelle[at]->text();
        // Puts the cursor at the end without selecting, so the typed text is appended.
        note->end(false);
        // Drops the events of the opening, so that the list begins with the typed keys.
        g.events.clear();
        QTest::keyClicks(note, QStringLiteral("xz"));
        QTest::keyClick(note, Qt::Key_Tab);
        labelAfter = p->Libelle[at]->text();
        p->close();
    });
    EXPECT_TRUE(g.grid.ActiveComplement(QStringLiteral("Note")));
    EXPECT_FALSE(quitShown);
    // 88 and 120 are the character codes of X and x, 90 and 122 those of Z and z. The x gives four
    // entries but the z three: 2:0:0 is missing for it, as the text does not change. Taking seven
    // entries leaves out those of the Tab that follows.
    EXPECT_EQ(g.events.mid(0, 7), (QStringList{QStringLiteral("4:88:0"), QStringLiteral("8:120:0"),
                                               QStringLiteral("2:0:0"), QStringLiteral("16:88:0"),
                                               QStringLiteral("4:90:0"), QStringLiteral("8:122:0"),
                                               QStringLiteral("16:90:0")}));
    EXPECT_EQ(labelOnOpening, QStringLiteral("Note = note 1"));
    EXPECT_EQ(labelAfter, QStringLiteral("Note = note 1x"));
    EXPECT_EQ(g.grid.DonneeL(1, QStringLiteral("Note")).toString(), QStringLiteral("note 1x"));
    EXPECT_TRUE(g.grid.ligneModifiee());
}

// The two messages tell apart a complement with no column at all and one whose only column, Photo,
// is a picture and gives no field.
TEST(ComplementViewTest, NothingToShowIsSaid)
{
    struct Case {
        ComplementGrid::Options options;
        const char* text; // an information, with one beep
    };
    const Case cases[] = {
        {{false, 0, QString()}, "Aucune zone n'a été paramétrée !"},
        {{false, 0, QStringLiteral("Photo//")}, "Aucune zone n'est à afficher.\nVeuillez vérifier votre paramétrage !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ComplementGrid g(c.options);
        // Must be in place before the call below, which is the one that raises the message.
        MessageRecorder messages;
        EXPECT_FALSE(g.grid.ActiveComplement());
        // Asserted before `shown[0]` is read, so an absent message ends the test instead of
        // indexing an empty list.
        ASSERT_EQ(messages.texts, QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(messages.shown[0].icon, 1);
        EXPECT_EQ(messages.shown[0].beeps, 1);
        EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Complément")});
        EXPECT_TRUE(g.field->hasFocus());
    }
}

} // namespace
