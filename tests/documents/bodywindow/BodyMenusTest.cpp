/*
 * Drives the document body's menus, icon bar and full-screen mode with real clicks and keys, and
 * checks the lines, the settings and the look asked of the main window. A popup menu holds the
 * event loop while it shows, so each test hands whenPopup its reaction before the click or key
 * that opens the menu. The fixtures build on one another: the first opens bodies and reads line
 * types, the second replaces tooltips and the address opener with recorders, the third supplies a
 * main window of its own.
 */
#include "BodyWindowFixture.h"
#include "PopupDriving.h"

#include "core/forms/FormTable.h"
#include "core/forms/MainWindowLook.h"
#include "core/forms/OuvreSiteWeb.h"
#include "core/forms/Tooltips.h"
#include "core/system/ProgramStarter.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "documents/bodywindow/BodyIconBar.h"
#include "documents/bodywindow/BodyIconStrip.h"
#include "documents/bodywindow/BodyPlacement.h"
#include "documents/bodywindow/BodyMenus.h"
#include "documents/bodywindow/CellEntry.h"
#include "documents/engine/PressePapierLignes.h"
#include "platform/win/Twips.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>
#include <QTimer>

using namespace body;

namespace {

// The enabled state of the entries, read while the menu shows.
struct Seen {
    QMap<QString, bool> enabled;
    // Text of the highlighted entry, empty when none is highlighted.
    QString active;
};

class BodyMenusTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installCellEntry();
        // The line clipboard is shared by the whole program, so lines copied by one test would
        // otherwise be offered for pasting in the next.
        PressePapierLignes().clear();
    }
    frmPopupMenu& menus() { return BodyMenus::of(corps)->frmPopMenu(); }
    QString types() const
    {
        QString t;
        const LineStore& s = corps->document().store();
        for (int i = 1; i <= s.count(); ++i)
            t += s.line(i).Type;
        return t;
    }
    // Aims at column 1, as column 0 is the row header.
    QPoint rowPoint(int row) const { return corps->grid()->cellRect(row, 1).center(); }
    void rightClick(int row) { QTest::mouseClick(corps->grid(), Qt::RightButton, {}, rowPoint(row)); }
    void clickRowHeader(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The x comes from the header's width and the y from the row, so the click selects the row
        // and does not enter a cell.
        const QPoint at(BodyGrid::kRowHeaderWidth / 2, corps->grid()->cellRect(row, 0).center().y());
        QTest::mouseClick(corps->grid(), Qt::LeftButton, mods, at);
    }
    // Notes the states of the menu's entries (and of a submenu's), then
    // leaves it.
    void seeAndLeave(Seen& seen, QMenu* submenuOf = nullptr)
    {
        // The callback keeps a reference to seen, so the caller's object must live until the menu
        // has closed.
        whenPopup(nullptr, [&seen, submenuOf](QMenu* m) {
            const auto note = [&seen](QMenu* menu) {
                for (QAction* a : menu->actions())
                    if (!a->isSeparator())
                        seen.enabled.insert(a->text(), a->isEnabled());
            };
            note(m);
            if (submenuOf)
                note(submenuOf);
            seen.active = m->activeAction() ? m->activeAction()->text() : QString();
            // Escape ends the menu without a choice, which lets the click that opened it return.
            QTest::keyClick(m, Qt::Key_Escape);
        });
    }
};

TEST_F(BodyMenusTest, WithASelectionTheLineMenuOffersCutCopyAndDeleteOnly)
{
    ASSERT_TRUE(openBody());
    clickRowHeader(2);
    clickRowHeader(3, Qt::ShiftModifier);
    ASSERT_TRUE(corps->selection());
    PressePapierLignes().lignes.push_back(LigneDocument()); // lines in the clipboard: paste still not offered

    Seen seen;
    // The options submenu is read through its action, without being opened.
    seeAndLeave(seen, menus().MnuLigDevFac[16]->menu());
    // Row 5 lies outside the selected rows 2 and 3, so this also shows that a right click
    // elsewhere does not move the selection.
    rightClick(5);
    // A label that is not in the menu counts as disabled here and as enabled in the next loop, so
    // a renamed entry fails in both.
    for (const char* on : {"&Couper", "Cop&ier", "&Supprimer", "&Imprimer", "&Métré général"})
        EXPECT_TRUE(seen.enabled.value(QString::fromUtf8(on))) << on;
    for (const char* off : {"&Insérer ...", "C&oller", "&Rechercher", "O&ptions"})
        EXPECT_FALSE(seen.enabled.value(QString::fromUtf8(off), true)) << off;
    EXPECT_EQ(seen.active, QStringLiteral("&Couper")) << "the first entry that can be chosen is highlighted";
    EXPECT_EQ(corps->selection(), std::make_pair(2, 3)) << "the right button keeps the selection";
    // The escape takes exactly four hex digits, so the F after it is a line type of its own.
    EXPECT_EQ(types(), QStringLiteral("TFO\u00D6FoMST EA"));
}

TEST_F(BodyMenusTest, OnASubtotalLineNotIncludedAndSubtotalAreDisabled)
{
    ASSERT_TRUE(openBody());
    for (int i = 1; i < 8; ++i)
        press(Qt::Key_Down);
    ASSERT_EQ(typeOf(line()), QStringLiteral("S"));
    Seen seen;
    whenPopup(nullptr, [&](QMenu* m) {
        // Both submenus are read from their actions while the parent menu is open.
        for (QMenu* sub : {menus().MnuLigDevFac[0]->menu(), menus().MnuLigDevFac[16]->menu()})
            for (QAction* a : sub->actions())
                seen.enabled.insert(a->text(), a->isEnabled());
        QTest::keyClick(m, Qt::Key_Escape);
    });
    press(Qt::Key_F12); // Options
    EXPECT_FALSE(seen.enabled.value(QStringLiteral("Non &compris"), true));
    EXPECT_FALSE(seen.enabled.value(QStringLiteral("Sous-t&otal"), true));
    EXPECT_TRUE(seen.enabled.value(QStringLiteral("&Tranche")));
    EXPECT_TRUE(seen.enabled.value(QStringLiteral("Saut de &page avant")));
    EXPECT_EQ(line(), 8) << "leaving the menu changes nothing";
}

TEST_F(BodyMenusTest, InsertSectionFromTheMenuInsertsItAndItIsSaved)
{
    ASSERT_TRUE(openBody());
    // The entry of the main menu opens the submenu, so the second reaction is set up inside the
    // first and is given the parent menu.
    whenPopup(nullptr, [this](QMenu* m) {
        clickEntry(m, menus().MnuLigDevFac[0]);
        whenPopup(m, [this](QMenu* sub) { clickEntry(sub, menus().MnuLigDevFacIns[1]); });
    });
    rightClick(2); // Ciment
    EXPECT_EQ(types(), QStringLiteral("TTFO\u00D6FoMST EA"));
    EXPECT_EQ(line(), 2) << "the cursor on the new section";
    EXPECT_TRUE(corps->document().modified());
    press(Qt::Key_F2, Qt::ControlModifier);
    // The table is read back directly, so that the check covers what was stored and not what the
    // window holds.
    auto rs = base->OpenRecordset(
        QStringLiteral("SELECT Type FROM DevisLigne WHERE Code = 'D0001' AND NumLig > 0 ORDER BY NumLig"),
        dao::dbOpenSnapshot);
    QString saved;
    for (; !rs->Eof(); rs->MoveNext())
        saved += rs->Fields(0).Value().toString();
    EXPECT_TRUE(saved.startsWith(QStringLiteral("TTF"))) << saved.toStdString();
}

TEST_F(BodyMenusTest, OptionsEntriesToggleTheLineFlagsAndShowThemChecked)
{
    ASSERT_TRUE(openBody());
    whenPopup(nullptr, [this](QMenu* m) {
        clickEntry(m, menus().MnuLigDevFac[16]);
        // This entry sets the page break before the line, seen below as SautPage.
        whenPopup(m, [this](QMenu* sub) { clickEntry(sub, menus().MnuLigDevFacOpt[2]); });
    });
    rightClick(2);
    EXPECT_TRUE(corps->document().store().line(2).Drapeaux.SautPage);

    Seen seen;
    whenPopup(nullptr, [&](QMenu* m) {
        // The map is borrowed for one flag under a key of the test's own. The tick has to be read
        // while the menu is open.
        seen.enabled.insert(QStringLiteral("checked"), menus().MnuLigDevFacOpt[2]->isChecked());
        QTest::keyClick(m, Qt::Key_Escape);
    });
    rightClick(2);
    EXPECT_TRUE(seen.enabled.value(QStringLiteral("checked")));
}

TEST_F(BodyMenusTest, CopyThenPasteFromTheMenuGoThroughTheLineClipboard)
{
    ASSERT_TRUE(openBody());
    clickRowHeader(2);
    whenPopup(nullptr, [this](QMenu* m) { clickEntry(m, menus().MnuLigDevFac[3]); });
    rightClick(2);
    ASSERT_EQ(PressePapierLignes().lignes.size(), 1u);
    // Paste is not offered while lines are selected, so the selection must go before the second
    // half.
    press(Qt::Key_Escape); // the selection goes
    ASSERT_FALSE(corps->selection());

    whenPopup(nullptr, [this](QMenu* m) { clickEntry(m, menus().MnuLigDevFac[4]); });
    rightClick(1);
    EXPECT_EQ(types(), QStringLiteral("FTFO\u00D6FoMST EA"));
    EXPECT_EQ(corps->document().store().line(1).Libelle.trimmed(), QStringLiteral("Ciment"));
}

TEST_F(BodyMenusTest, TheColumnMenuPopsOnATitleAndHandsTheChoiceToTheLayouts)
{
    ASSERT_TRUE(openBody());
    int prepared = -1;
    QString chosen;
    // Called before the menu shows, with the number of the column clicked. It makes one layout
    // entry visible, so that there is something to choose.
    windowHooks().prepareColumnMenu = [&](frmDFCorps*, frmPopupMenu& m, int numero) {
        prepared = numero;
        m.MnuColDevFac[frmPopupMenu::kFirstLayoutEntry]->setText(QStringLiteral("&0 - Standard"));
        m.MnuColDevFac[frmPopupMenu::kFirstLayoutEntry]->setVisible(true);
    };
    // The menu's name, the entry's index and the column number are noted in one string, so that a
    // single comparison covers the three.
    windowHooks().columnMenuChosen = [&](frmDFCorps*, const QString& titre, int index, int numero) {
        chosen = QStringLiteral("%1 %2 %3").arg(titre).arg(index).arg(numero);
        return true;
    };
    QStringList hidden, shown;
    whenPopup(nullptr, [&](QMenu* m) {
        // The names are those of the grid's side: an entry visible in this submenu stands for a
        // column not displayed, so its text goes to hidden, and the other way round.
        for (QAction* a : menus().MnuColDevFacIns)
            (a->isVisible() ? hidden : shown) << a->text();
        clickEntry(m, menus().MnuColDevFac[frmPopupMenu::kFirstLayoutEntry]);
    });
    QLabel* designation = corps->Titre[kDesignationColumn];
    QTest::mouseClick(designation, Qt::RightButton, {}, designation->rect().center());
    EXPECT_EQ(prepared, kDesignationColumn);
    EXPECT_EQ(chosen, QStringLiteral("MnuColDevFac 3 %1").arg(kDesignationColumn));
    EXPECT_TRUE(shown.contains(QStringLiteral("Désignation"))) << "a displayed column is not offered";
    EXPECT_EQ(shown.size(), int(corps->screen().displayed().size()));
    // Each column of the document is on one side or the other, so the two lists add up to the
    // number of columns.
    EXPECT_EQ(hidden.size() + shown.size(), int(corps->document().columns().size()));

    chosen.clear();
    // Titre[0] stands above the row headers and opens a different menu, hence the other name and
    // the index and column 0.
    whenPopup(nullptr, [&](QMenu* m) { clickEntry(m, menus().MnuPrmDevFac[0]); });
    QTest::mouseClick(corps->Titre[0], Qt::RightButton, {}, corps->Titre[0]->rect().center());
    EXPECT_EQ(chosen, QStringLiteral("MnuPrmDevFac 0 0")) << "the row-header title pops the layout menu";
}

class BodyMenusIconsTest : public BodyMenusTest {
protected:
    void SetUp() override
    {
        BodyMenusTest::SetUp();
        // The hook keeps the control and the text of the last tip, so the tests need no tooltip on
        // the screen.
        forms::TooltipHooks hooks;
        hooks.show = [this](QWidget* control, const QString& text) {
            tipControl = control;
            tip = text;
        };
        forms::setTooltipHooks(std::move(hooks));
        systemhelpers::setUrlOpener([this](const QString& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // Both hooks capture the fixture and are removed before the base fixture closes its
        // windows.
        forms::setTooltipHooks({});
        systemhelpers::setUrlOpener(nullptr);
        BodyMenusTest::TearDown();
    }
    BodyIconBar* bar() const { return corps->PanIcone; }
    void clickIcon(int i) { QTest::mouseClick(bar()->Icone[size_t(i)], Qt::LeftButton); }
    // Puts the pointer over an icon by replacing the function that reads its position, then runs
    // one tick by hand. No real mouse and no waiting for the timer are needed.
    void tickOver(int i)
    {
        QLabel* icon = bar()->Icone[size_t(i)];
        bar()->pointer = [icon] { return icon->mapToGlobal(icon->rect().center()); };
        bar()->tick();
    }

    QPointer<QWidget> tipControl;
    QString tip;
    QStringList opened;
};

TEST_F(BodyMenusIconsTest, ATickOverAnIconRaisesItAndShowsItsTooltip)
{
    ASSERT_TRUE(openBody());
    corps->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(corps));
    tickOver(1);
    EXPECT_EQ(tip, QStringLiteral("Imprimer"));
    EXPECT_EQ(tipControl, bar()->Icone[1]);
    EXPECT_EQ(bar()->picture(1), kPictureRaised);

    tickOver(12);
    EXPECT_EQ(tip, QStringLiteral("Calculatrice"));
    EXPECT_EQ(bar()->picture(1), kPictureNormal) << "the icon left gets its normal picture back";

    // A point inside the grid is off the bar: the tick drops the tip, restores the last icon and
    // stops the timer.
    bar()->pointer = [this] { return corps->grid()->mapToGlobal(QPoint(40, 40)); };
    bar()->tick();
    EXPECT_EQ(tipControl, nullptr) << "off the icons the tip goes";
    EXPECT_EQ(bar()->picture(12), kPictureNormal);
    EXPECT_FALSE(bar()->InfoTimer->isActive());
}

TEST_F(BodyMenusIconsTest, PressingAndLeavingAnIconDoesNothing)
{
    ASSERT_TRUE(openBody());
    QLabel* icon = bar()->Icone[kIconSection];
    QTest::mousePress(icon, Qt::LeftButton);
    EXPECT_EQ(bar()->picture(kIconSection), kPicturePressed);
    // The move is built by hand with the left button held and a place just outside the icon, which
    // makes it a drag off the icon.
    QMouseEvent out(QEvent::MouseMove, QPointF(-5, -5), icon->mapToGlobal(QPointF(-5, -5)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(icon, &out);
    EXPECT_EQ(bar()->picture(kIconSection), kPictureNormal);
    // Without a position the release falls on the icon's centre, so it is the earlier leaving that
    // cancels the click and not the place of the release.
    QTest::mouseRelease(icon, Qt::LeftButton);
    EXPECT_EQ(types(), QStringLiteral("TFO\u00D6FoMST EA"));

    press(Qt::Key_Down);
    clickIcon(kIconSection);
    EXPECT_EQ(types(), QStringLiteral("TTFO\u00D6FoMST EA")) << "a full click inserts the section";
}

TEST_F(BodyMenusIconsTest, OnAReadOnlyDocumentTheModifyingIconsAreGreyedAndInert)
{
    // The document is reserved before it is opened, and the body then comes up read-only.
    ASSERT_EQ(reserveOnB(49, QStringLiteral("D0001")), "");
    ASSERT_TRUE(open());
    // The question about francs gets answer 2, the others answer 1.
    answer = [](const QString& text) { return text.contains(QStringLiteral("en Franc")) ? 2 : 1; };
    typeCode(QStringLiteral("D0001"));
    corps = frmDFCorps::of(form);
    ASSERT_TRUE(corps && corps->readOnly());
    // With a line in the clipboard, a greyed paste icon can be put down to the read-only state and
    // not to an empty clipboard.
    PressePapierLignes().lignes.push_back(LigneDocument());
    const int count = corps->document().store().count();
    // The comparison works both ways: a modifying icon must be greyed and another one must not.
    // The last icon is left out.
    for (int i = 0; i < kBodyIcons - 1; ++i)
        EXPECT_EQ(bar()->picture(i) == kPictureGreyed, modifyingIcon(i)) << i;
    for (int i : {kIconSave, kIconCut, kIconPaste, kIconSection, kIconArticles, kIconWorks, kIconSubtotal,
                  kIconSpelling})
        clickIcon(i);
    EXPECT_EQ(corps->document().store().count(), count);
    // The article and work icons would have opened these lists.
    EXPECT_EQ(shownList(QStringLiteral("ELEMARTDF")), nullptr);
    EXPECT_EQ(shownList(QStringLiteral("ELEMOUVDF")), nullptr);
    EXPECT_EQ(win::beepCount(), 0) << "inert, not refused";
}

TEST_F(BodyMenusIconsTest, IconFifteenShowsTheArticlesDistributorInformationAndOpensItsPage)
{
    EcritParametre(QStringLiteral("INTERNET"), QStringLiteral("CSO"), QStringLiteral("OUI"));
    base->Execute(QStringLiteral("UPDATE DevisLigne SET CodeElem = 'CAB25' WHERE Code = 'D0001' AND NumLig = 2"));
    auto rs = base->OpenRecordset(QStringLiteral("ElementArt"), dao::dbOpenTable);
    rs->AddNew();
    rs->Fields(QStringLiteral("Code")).SetValue(QStringLiteral("CAB25"));
    rs->Fields(QStringLiteral("InfoCSO")).SetValue(QStringLiteral("Câble 2,5 mm² : disponible sous 48 h"));
    rs->Fields(QStringLiteral("URLCSO")).SetValue(QStringLiteral("http://cso.example/cab25"));
    rs->Update();
    // Lets go of the table before the body opens on the same database.
    rs.reset();

    ASSERT_TRUE(openBody());
    corps->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(corps));
    EXPECT_TRUE(bar()->Icone[kIconDistributor]->isVisibleTo(corps));
    EXPECT_EQ(bar()->picture(kIconDistributor), kPictureGreyed) << "a section has no information";
    // A click on the greyed icon must not reach the opener.
    clickIcon(kIconDistributor);
    EXPECT_TRUE(opened.isEmpty());

    press(Qt::Key_Down);
    EXPECT_EQ(bar()->picture(kIconDistributor), kPictureNormal);
    // The tooltip is the article's own information here, not a fixed label.
    tickOver(kIconDistributor);
    EXPECT_EQ(tip, QStringLiteral("Câble 2,5 mm² : disponible sous 48 h"));
    clickIcon(kIconDistributor);
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://cso.example/cab25")});
}

TEST_F(BodyMenusIconsTest, TheCalculatorIconStartsTheCalculatorOfTheSettingsEvenOnAReadOnlyDocument)
{
    EcritParametre(QStringLiteral("Calculatrice"), QStringLiteral("Nom"), QStringLiteral("/bin/true"));
    QStringList started;
    // The starter notes the program and reports success, so nothing is really launched.
    systemhelpers::setStarter([&](const systemhelpers::ProgramLaunch& l) {
        started << l.program;
        return true;
    });
    ASSERT_EQ(reserveOnB(49, QStringLiteral("D0001")), "");
    ASSERT_TRUE(open());
    typeCode(QStringLiteral("D0001"));
    corps = frmDFCorps::of(form);
    ASSERT_TRUE(corps && corps->readOnly());
    clickIcon(kIconCalculator);
    // The starter refers to a local list and has to be removed before the test ends.
    systemhelpers::setStarter(nullptr);
    EXPECT_EQ(started, QStringList{QStringLiteral("/bin/true")});
}

TEST_F(BodyMenusIconsTest, WithoutTheElectricalDistributorLinkIconFifteenIsHidden)
{
    // The setting that links the distributor is not written here; the calculator icon shows that
    // the bar itself is present.
    ASSERT_TRUE(openBody());
    EXPECT_FALSE(bar()->Icone[kIconDistributor]->isVisibleTo(corps));
    EXPECT_TRUE(bar()->Icone[kIconCalculator]->isVisibleTo(corps));
}

TEST_F(BodyMenusIconsTest, ClosingTheIconBarHidesItAndTheMenuShowsItUnchecked)
{
    ASSERT_TRUE(openBody());
    const int rows = corps->screen().rows();
    clickIcon(kIconCloseBar);
    EXPECT_FALSE(bar()->isVisible());
    // Lets the grid take its new size before its rows are counted again.
    QCoreApplication::processEvents();
    EXPECT_GE(corps->screen().rows(), rows) << "the grid takes the room";
    EXPECT_EQ(LitParametre(stationSection(), QStringLiteral("Devis:Barre d'icônes")), QStringLiteral("0"));

    // Starts as true, so the check below fails if the menu never opened.
    bool checked = true;
    whenPopup(nullptr, [&](QMenu* m) {
        checked = menus().MnuLigDevFacAff[1]->isChecked();
        clickEntry(m, menus().MnuLigDevFac[15]);
        whenPopup(m, [this](QMenu* sub) { clickEntry(sub, menus().MnuLigDevFacAff[1]); });
    });
    rightClick(1);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(bar()->isVisible()) << "the menu entry shows it again";
}

// A main window of the test's own: its client area holds a bottom panel;
// its look records what the body asks of it.
class BodyMenusFullScreenTest : public BodyMenusTest {
protected:
    void SetUp() override
    {
        BodyMenusTest::SetUp();
        main = std::make_unique<QMainWindow>();
        auto* centre = new QWidget(main.get());
        auto* column = new QVBoxLayout(centre);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch();
        bottom = new QFrame(centre);
        bottom->setFixedHeight(30);
        column->addWidget(bottom);
        main->setCentralWidget(centre);
        // The later positions are worked out from this place, with the client area starting near
        // the top left of the screen.
        main->setGeometry(10, 20, 700, 520);
        main->show();
        // Positions on the screen can be relied on only once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        forms::setMainWindow(main.get());
        forms::MainWindowLook& look = forms::mainWindowLook();
        // The look functions are replaced by recorders: "plein:" with the caption for full screen,
        // "normal" for the way back.
        look.fullScreen = [this](const QString& caption) { looks << QStringLiteral("plein:") + caption; };
        look.normal = [this] { looks << QStringLiteral("normal"); };
        look.bottomPanelTop = [this] { return bottom->mapToGlobal(QPoint(0, 0)).y(); };
        setting("Plein écran", QStringLiteral("0"));
        // The place is stored in twips with the top first: 1500 gives y = 100 at 15 twips a pixel,
        // and 1200 gives x = 80.
        setting("Position", QStringLiteral("1500;1200;12000;7500"));
    }
    void TearDown() override
    {
        // The recorders capture the fixture, so they go first. The main window is destroyed last,
        // after the base fixture has finished.
        forms::mainWindowLook() = forms::MainWindowLook();
        BodyMenusTest::TearDown();
        forms::setMainWindow(nullptr);
        main.reset();
    }
    static void setting(const char* key, const QString& v)
    {
        // The settings belong to the station and carry the document type as a prefix, as in
        // "Devis:Position".
        EcritParametre(stationSection(), QStringLiteral("Devis:") + QString::fromUtf8(key), v);
    }
    static QString setting(const char* key)
    {
        return LitParametre(stationSection(), QStringLiteral("Devis:") + QString::fromUtf8(key));
    }
    // The border and caption outside the main window's client area, as far
    // as the screen goes.
    QPoint fullScreenPlace() const
    {
        // At 15 twips a pixel this is 4 pixels left and 23 up. A client area at (10, 20) on a
        // screen starting at (0, 0) gives (6, 0), as the y of -3 is held at the screen's edge.
        const QPoint wanted = forms::mainClientArea().topLeft() + QPoint(win::twipsToPixels(-60), win::twipsToPixels(-345));
        const QRect area = main->screen()->availableGeometry();
        return QPoint(std::max(wanted.x(), area.left()), std::max(wanted.y(), area.top()));
    }
    void activate()
    {
        corps->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(corps));
    }

    std::unique_ptr<QMainWindow> main;
    QFrame* bottom = nullptr;
    QStringList looks;
};

TEST_F(BodyMenusFullScreenTest, FullScreenFromTheMenuCoversTheMainWindowAndTheSavedPlaceBringsItBack)
{
    ASSERT_TRUE(openBody());
    activate();
    EXPECT_EQ(corps->pos().y(), 100) << "the saved place";
    EXPECT_EQ(looks, QStringList{QStringLiteral("normal")});
    // The look asked for at opening is dropped, so that the next check sees just the change to
    // full screen.
    looks.clear();
    // Moves away from the stored place, so that the return from full screen shows which of the two
    // was remembered.
    corps->QWidget::move(60, 90); // moved by the user since

    whenPopup(nullptr, [this](QMenu* m) {
        clickEntry(m, menus().MnuLigDevFac[15]);
        whenPopup(m, [this](QMenu* sub) { clickEntry(sub, menus().MnuLigDevFacAff[0]); });
    });
    rightClick(1);
    EXPECT_EQ(corps->pos(), fullScreenPlace());
    // The bottom of a QRect is its last pixel row, hence the + 1 to compare it with the top of the
    // panel.
    EXPECT_EQ(corps->frameGeometry().bottom() + 1, bottom->mapToGlobal(QPoint(0, 0)).y())
        << "down to the top of the bottom panel";
    EXPECT_EQ(looks, QStringList{QStringLiteral("plein:") + corps->windowTitle()});
    // The place (60, 90) in twips, top first: 90 x 15 = 1350 and 60 x 15 = 900.
    EXPECT_TRUE(setting("Position").startsWith(QStringLiteral("1350;900;"))) << "the place before full screen";
    EXPECT_TRUE(corps->document().settings().pleinEcran);

    looks.clear();
    activate();
    // This icon ends full screen and brings back the remembered place.
    QTest::mouseClick(corps->PanIcone->IconeForm[1], Qt::LeftButton);
    EXPECT_EQ(corps->pos().y(), 90) << "back where it was before full screen";
    EXPECT_EQ(looks, QStringList{QStringLiteral("normal")});
    EXPECT_FALSE(corps->document().settings().pleinEcran);

    // The body goes with its header, so the setting is read after both windows have closed.
    delete form.data();
    QCoreApplication::processEvents();
    EXPECT_EQ(setting("Plein écran"), QStringLiteral("0"));
}

TEST_F(BodyMenusFullScreenTest, OpenedFullScreenTheBodyGivesTheMainWindowItsLookAndQuittingTakesItBack)
{
    // Written before the opening, because the body reads it when it is placed.
    setting("Plein écran", QStringLiteral("1"));
    ASSERT_TRUE(openBody());
    EXPECT_EQ(corps->pos(), fullScreenPlace());
    ASSERT_FALSE(looks.isEmpty());
    // Only the last look counts, as the opening may ask for others on the way.
    EXPECT_EQ(looks.last(), QStringLiteral("plein:") + corps->windowTitle());

    looks.clear();
    press(Qt::Key_Escape);
    EXPECT_FALSE(corps->isVisible());
    EXPECT_EQ(looks, QStringList{QStringLiteral("normal")});
}

TEST_F(BodyMenusFullScreenTest, MinimisedWithItsIconTheBodyTakesItsHeaderAlongAndComesBackFullScreen)
{
    setting("Plein écran", QStringLiteral("1"));
    ASSERT_TRUE(openBody());
    ASSERT_TRUE(form->isVisible());
    looks.clear();
    QTest::mouseClick(corps->PanIcone->IconeForm[0], Qt::LeftButton);
    EXPECT_TRUE(corps->isMinimized());
    EXPECT_FALSE(form->isVisible()) << "the header goes with it";
    // The main window gets its normal look back while the body is minimised, yet the body still
    // remembers that it was full screen, as the checks below show.
    EXPECT_EQ(looks, QStringList{QStringLiteral("normal")});

    corps->showNormal();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(looks.last(), QStringLiteral("plein:") + corps->windowTitle());
    EXPECT_TRUE(corps->document().settings().pleinEcran);
}

// The full-screen place on the screens of the walk: a main window away
// from the screen's left edge (the body went 1604 pixels wide at x = 286 on
// a 1600-pixel screen) and one filling it; the place stays on the screen.
TEST(BodyMenusFullScreenPlaceTest, NeverPassesTheScreensAvailableArea)
{
    // The first and third client areas begin away from the left edge, the second and fourth at the
    // edge itself, where the border has no room.
    const struct {
        QRect screen;
        QRect client;
    } cases[] = {{QRect(0, 0, 1600, 1000), QRect(290, 60, 1300, 880)},
                 {QRect(0, 0, 1600, 1000), QRect(0, 20, 1600, 940)},
                 {QRect(0, 0, 1280, 800), QRect(120, 40, 1150, 720)},
                 {QRect(0, 0, 1280, 800), QRect(0, 20, 1280, 740)}};
    for (const auto& c : cases) {
        // The panel is 30 pixels high: in the first case the client area ends at 940, so the body
        // must stop at 910.
        const int bottom = c.client.bottom() + 1 - 30;
        // The width asked for is the whole screen's, which would pass the right edge from any
        // start but the left one.
        const QRect r = body::fullScreenRect(c.client, bottom, c.screen.width(), c.screen);
        EXPECT_TRUE(c.screen.contains(r)) << c.client.x() << ": " << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
        // 290 - 4 = 286 in the first case, leaving 1314 of the 1600 pixels; in the second, -4 is
        // held at 0.
        EXPECT_EQ(r.left(), std::max(c.screen.left(), c.client.left() - 4));
        EXPECT_EQ(r.right(), c.screen.right()) << "out to the screen's right edge";
        EXPECT_EQ(r.bottom() + 1, bottom) << "down to the bottom panel";
    }
}

TEST_F(BodyMenusFullScreenTest, AResizeByTheUserEndsFullScreen)
{
    setting("Plein écran", QStringLiteral("1"));
    ASSERT_TRUE(openBody());
    looks.clear();
    // A size different from the full-screen one is taken as the user's own, which clears the flag
    // and gives the main window its normal look back.
    corps->resize(corps->width() - 40, corps->height() - 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(corps->document().settings().pleinEcran);
    EXPECT_EQ(looks, QStringList{QStringLiteral("normal")});
}

} // namespace
