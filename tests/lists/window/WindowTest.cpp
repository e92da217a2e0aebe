/*
 * Drives a real frmZUVListe with simulated keys, clicks, wheel turns and timer ticks, then checks
 * what the list shows, what it tells its owner and what is left in the Client table. The fixture
 * fills the table, open() builds and shows the window, and TestOwner logs the calls that come
 * back. Most checks read the code of the current record, since that shows where a key or click has
 * led. Window, owner and company database are shared through the fixture, and the window has to go
 * before the database does. A MessageRecorder must exist before the key that raises a message,
 * because it supplies the answer.
 */
#include "lists/ListFixture.h"
#include "support/MessageRecorder.h"
#include "support/FormTexts.h"
#include "QtPrinters.h"
#include "lists/engine/ListEngine.h"
#include "core/taskfile/Postes.h"
#include "core/messages/ModalSeam.h"
#include "core/forms/Tooltips.h"
#include "lists/sql/FieldPriority.h"
#include "lists/window/ChosenRows.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/FieldPick.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/runtime/RuntimeError.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>
#include <QTest>

using namespace lists;

namespace {

// Records every call back and keeps the window open when asked.
class TestOwner : public ListOwner {
public:
    // Negative codes are logged and nothing more; a real button press also reads the chosen key.
    // The key is taken here, during the call, because the window may be gone once the call
    // returns. setNoUnload() comes before onButton so that the wish to stay open is already known
    // if the handler throws.
    void FromZUVListe(frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override
    {
        codes << indexBouton;
        type = TypeListe;
        if (indexBouton >= 0) {
            chosen = FListe->GetID();
            FListe->setNoUnload(keepOpen);
            if (onButton)
                onButton(FListe, indexBouton);
        }
    }
    // Optional reaction to a button, run inside the window's own call; left empty, a press is just
    // recorded.
    std::function<void(frmZUVListe*, int)> onButton;
    // Indexes received, in order of arrival, negative ones included. Tests clear it or look at the
    // last entry to single out one action.
    QList<int> codes;
    QString type;
    QVariant chosen;
    // Copied to the window at each button press, so a change takes effect from the next press on.
    bool keepOpen = false;
};

// Shared ground for the window tests: sixty customers, a recording owner and at most one window
// that TearDown() has to delete.
class WindowTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // Codes run from C01 and balances go up by 10, so the restriction set in open(), a balance
        // of at most 500, keeps C01 to C50 and leaves ten customers out.
        addClients(60);
        setCompanyDatabase(db);
    }
    void TearDown() override
    {
        // The window goes first, while the database it lists is still set. If it has already
        // deleted itself, the QPointer holds null and the delete does nothing.
        delete window.data();
        setCompanyDatabase(nullptr);
        ListFixture::TearDown();
    }
    // Builds the list on the three columns Code, Nom and Solde, sorted by code, and returns it
    // once it is on screen. The window keeps a pointer to the fixture's owner, which outlives it
    // because TearDown() deletes the window before the members are destroyed.
    frmZUVListe* open(const QString& buttons)
    {
        DefListe def;
        def.typeListe = QStringLiteral("CLIENT");
        def.table = QStringLiteral("Client");
        def.sqlDefaut = QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code");
        def.boutons = buttons;
        def.boutonsHoriz = true;
        def.multiSelect = true;
        def.feuille = &owner;
        def.gestionTotaux = true;
        window = new frmZUVListe;
        window->Init(def, QStringLiteral("frmTest"));
        // Set before show(), so the list comes up already restricted. A later AddWhere() narrows
        // the list further without lifting this condition.
        window->AddWherePrincipal(QStringLiteral("Client.Solde <= 500"));
        window->show();
        // Keys, clicks and page heights mean little until the window is really shown, hence the
        // wait.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }
    // Code of the record the list stands on, the usual witness of where a key has led.
    QString current() { return window->GetID().toString(); }

    TestOwner owner;
    // Becomes null by itself when the window is deleted, which lets tests accept either a
    // destroyed or a hidden window after closing.
    QPointer<frmZUVListe> window;
};

TEST_F(WindowTest, ListsPagesMarksSearchesAndHandsBackTheChoice)
{
    // The first number of a button entry is the index given to the owner, whatever the entry's
    // place in the bar: Valider comes second here and still reports 0.
    frmZUVListe* w = open(QStringLiteral("1,&Fermer,Ech,27,2;0,&Valider,Ent,13,1"));
    // These two codes arrive while the window opens, before a button is pressed, which is why
    // TestOwner treats negative codes apart.
    ASSERT_TRUE(owner.codes.contains(-2));
    ASSERT_TRUE(owner.codes.contains(-3));
    EXPECT_EQ(owner.type, QStringLiteral("CLIENT"));
    EXPECT_EQ(current(), QStringLiteral("C01"));
    EXPECT_EQ(w->NbrTotal(), 50);   // the owner's restriction holds

    QWidget* page = w->page();
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Down);
    EXPECT_EQ(current(), QStringLiteral("C03"));
    // The number of lines on a page depends on the window's height and font, so it is asked of the
    // engine. From C03, a page of 10 lines would lead to C13; the code is padded to two digits to
    // match.
    const int lines = w->engine().pageLines();
    QTest::keyClick(page, Qt::Key_PageDown);
    EXPECT_EQ(current(), QString(QStringLiteral("C%1")).arg(3 + lines, 2, 10, QLatin1Char('0')));
    QTest::keyClick(page, Qt::Key_End);
    EXPECT_EQ(current(), QStringLiteral("C50"));
    QTest::keyClick(page, Qt::Key_Home);
    EXPECT_EQ(current(), QStringLiteral("C01"));

    // Space marks, Shift+Down marks the run.
    QTest::keyClick(page, Qt::Key_Space);
    EXPECT_EQ(w->NbrSelect(), 1);
    QTest::keyClick(page, Qt::Key_Space);
    EXPECT_EQ(w->NbrSelect(), 0);

    // Typing goes to the search field; Enter finds the first match.
    QTest::keyClicks(page, QStringLiteral("C2"));
    auto* search = w->findChild<QLineEdit*>(QStringLiteral("txtRecherche"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->text(), QStringLiteral("C2"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(current(), QStringLiteral("C20"));
    // Shift+Enter goes on from the current record: C20 was the first code matching C2, so the next
    // one is C21.
    QTest::keyClick(search, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(current(), QStringLiteral("C21"));
    {
        MessageRecorder messages;
        // A search without a match gives a message and leaves the current record where it was, on
        // C21.
        search->setText(QStringLiteral("ZZ"));
        QTest::keyClick(search, Qt::Key_Return);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text(), QStringLiteral("\"ZZ\" non trouvé."));
        EXPECT_EQ(current(), QStringLiteral("C21"));
    }

    // Enter presses the validating button: the owner gets index 0 and the
    // chosen key, and the window closes.
    page->setFocus();
    // Drops the codes of the opening, so that the first entry is the one sent by Enter.
    owner.codes.clear();
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(owner.codes.value(0), 0);
    EXPECT_EQ(owner.chosen.toString(), QStringLiteral("C21"));
    // Lets the closing finish; the window may then be deleted or merely hidden, and both count as
    // closed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(WindowTest, OwnerKeepsTheWindowOpenAndF2StandsForEnter)
{
    frmZUVListe* w = open(QStringLiteral("0,&Valider,Ent,13,1"));
    owner.keepOpen = true;
    QTest::keyClick(w->page(), Qt::Key_F2);
    EXPECT_EQ(owner.codes.last(), 0);
    EXPECT_TRUE(w->isVisible());
    // Has to be reset before close(), because the owner copies keepOpen to the window during the
    // call that closing triggers.
    owner.keepOpen = false;
    w->page()->setFocus();
    QTest::keyClick(w->page(), Qt::Key_Escape);   // no Esc button: nothing
    EXPECT_TRUE(w->isVisible());
    w->close();   // closing from the title bar reports the Esc index (0 here)
    EXPECT_EQ(owner.codes.last(), 0);
}

TEST_F(WindowTest, AnErrorInAHandlerIsReportedAndTheListStaysOpen)
{
    frmZUVListe* w = open(QStringLiteral("0,&Valider,Ent,13,1"));
    owner.keepOpen = true;
    // The handler throws from within the window's call to its owner. The error has to become one
    // message carrying its number, and must not escape through the event loop.
    owner.onButton = [](frmZUVListe*, int) {
        throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
    };
    MessageRecorder recorder;
    QTest::keyClick(w->page(), Qt::Key_F2);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_TRUE(recorder.shown[0].text().contains(QStringLiteral("Référence : 3021"))) << recorder.shown[0].text().toStdString();
    EXPECT_TRUE(w->isVisible());
    // With the handler removed, an ordinary key shows that the list still works after the error.
    owner.onButton = nullptr;
    QTest::keyClick(w->page(), Qt::Key_Down);
    EXPECT_EQ(current(), QStringLiteral("C02"));
}

TEST_F(WindowTest, ClickedLineBecomesCurrentAndClickWithCtrlMarksIt)
{
    frmZUVListe* w = open(QStringLiteral("0,&Fermer,Ech,27,2"));
    auto* page = w->page();
    // Middle of the fifth line: the header, four whole lines, then half a line. Aiming at the
    // middle keeps the click clear of the borders between lines.
    const int y = page->headerHeight() + page->lineHeight() * 4 + page->lineHeight() / 2;
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
    EXPECT_EQ(current(), QStringLiteral("C05"));
    // One line lower, so C06 becomes current and marked. The count of 1 also shows that the plain
    // click on C05 marked nothing.
    QTest::mouseClick(page, Qt::LeftButton, Qt::ControlModifier, QPoint(20, y + page->lineHeight()));
    EXPECT_EQ(current(), QStringLiteral("C06"));
    EXPECT_EQ(w->NbrSelect(), 1);
    // Esc closes a closing-only bar.
    QTest::keyClick(page, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

// What a window takes from its list: the marked rows in list order, else
// the current one, else nothing when the list is empty.
TEST_F(WindowTest, ChosenRowsAreTheMarkedOnesElseTheCurrentOne)
{
    frmZUVListe* w = open(QStringLiteral("0,&Fermer,Ech,27,2;1,&Valider,F2,113,1"));
    QStringList chosen;
    // Takes no row as argument: it reads the record the list stands on, so forEachChosenRow() has
    // to move the list to a row before calling it.
    const auto take = [&] { chosen << w->valeur(QStringLiteral("Code")).toString(); };
    QWidget* page = w->page();
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Down);
    // Nothing is marked, so the current line, C02, is the whole choice.
    lists::forEachChosenRow(w, take);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("C02")});

    // Balances start at 10, so no customer passes. The list is then empty and the callback must
    // not run at all.
    w->AddWhere(QStringLiteral("Client.Solde < 0"));
    ASSERT_EQ(w->NbrTotal(), 0);
    chosen.clear();
    lists::forEachChosenRow(w, take);
    EXPECT_TRUE(chosen.isEmpty());

    // An empty condition lifts the previous one while the owner's restriction stays. The list has
    // records again and Home gives the marking a known start.
    w->AddWhere(QString());
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Home);
    QTest::keyClick(page, Qt::Key_Space);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Space);
    // Moves off the second marked line, to C05. The current record is then an unmarked one, and
    // its absence from the result shows that marks take precedence over it.
    QTest::keyClick(page, Qt::Key_Down);
    ASSERT_EQ(w->NbrSelect(), 2);
    chosen.clear();
    lists::forEachChosenRow(w, take);
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("C01"), QStringLiteral("C04")}));
}

// A customer form's answer to the delete button of its list.
class WindowDeleteTest : public WindowTest {
protected:
    // The window is opened here, with the handler in place first. keepOpen lets the list survive
    // the press so that tests can look at it after the deletion.
    void SetUp() override
    {
        WindowTest::SetUp();
        owner.keepOpen = true;
        owner.onButton = [this](frmZUVListe* list, int index) {
            // 3 is the index of the Suppr. entry in the bar opened below; the other button leaves
            // confirmed untouched.
            if (index == 3)
                confirmed = ConfirmeSuppression(list, QStringLiteral("suppression"), QStringLiteral("client"), false, QString(),
                                                false, true);
        };
        open(QStringLiteral("0,&Fermer,Ech,27,2;;3,&Suppr.,Sup,46,15"));
    }
    // Reads the table itself and not the list, so a row that merely vanished from the screen would
    // still be found. Stopping at C05 keeps the expected lists short: five codes before a
    // deletion.
    QStringList codesInDatabase()
    {
        QStringList codes;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Client WHERE Code <= 'C05' ORDER BY Code"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            codes << rs->Fields(0).Value().toString();
        return codes;
    }
    // Last answer of ConfirmeSuppression(), false until a deletion has been accepted.
    bool confirmed = false;
};

TEST_F(WindowDeleteTest, DelKeyAsksAboutTheCurrentCustomerAndDeletesItOnOui)
{
    QWidget* page = window->page();
    QTest::keyClick(page, Qt::Key_Down);
    {
        MessageRecorder messages(2);   // "Non": nothing goes
        QTest::keyClick(page, Qt::Key_Delete);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Suppression"));
        EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Confirmez-vous la suppression\ndu client courant ?"));
        EXPECT_FALSE(confirmed);
    }
    EXPECT_EQ(codesInDatabase().size(), 5);
    // The answer 1 accepts where 2 refused above. The same key on the same line now deletes C02.
    MessageRecorder messages(1);
    QTest::keyClick(page, Qt::Key_Delete);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(codesInDatabase(), QStringList({"C01", "C03", "C04", "C05"}));
    // The record after the deleted one becomes current, so the user keeps the place in the list.
    EXPECT_EQ(current(), QStringLiteral("C03"));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowDeleteTest, MarkedCustomersAreCountedInThePluralAndDeletedTogether)
{
    QWidget* page = window->page();
    // Marks C01, then C03 two lines lower. C02 in between stays unmarked and must survive.
    QTest::keyClick(page, Qt::Key_Space);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Space);
    MessageRecorder messages(1);
    QTest::keyClick(page, Qt::Key_Delete);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Confirmez-vous la suppression\ndes 2 clients sélectionnés ?"));
    EXPECT_EQ(codesInDatabase(), QStringList({"C02", "C04", "C05"}));
    // The marks go with the deleted records; none may remain to count in the next action.
    EXPECT_EQ(window->NbrSelect(), 0);
}

TEST_F(WindowDeleteTest, EmptyListRefusesTheDeletion)
{
    window->AddWhere(QStringLiteral("Client.Code = 'AUCUN'"));
    MessageRecorder messages(1);
    // Called directly, with an accepting answer ready: the refusal must come from the empty list
    // and not from the reply.
    EXPECT_FALSE(ConfirmeSuppression(window, QStringLiteral("suppression"), QStringLiteral("client"), false, QString(), false, true));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Suppression impossible : la liste est vide..."));
    EXPECT_EQ(codesInDatabase().size(), 5);
}

// Ticks of the list's timer until its background count ends.
void countToTheEnd(frmZUVListe* w)
{
    // The limit of 100 ticks keeps a count that fails to finish from hanging the tests; the checks
    // after the call then fail instead.
    for (int i = 0; i < 100 && !w->engine().countFinished(); ++i)
        w->TimerTick();
}

TEST_F(WindowTest, CountRunsInTheBackgroundAndChangesMadeElsewhereRebuildTheList)
{
    frmZUVListe* w = open(QStringLiteral("0,&Fermer,Ech,27,2"));
    auto* total = w->findChild<QLabel*>(QStringLiteral("lblAffTotal"));
    auto* refresh = w->findChild<QToolButton*>(QStringLiteral("btnRefresh"));
    ASSERT_TRUE(total && refresh);
    // Positions count from 0, so this is the fifth record, C05. The first tick then shows 5 + 10 =
    // 15, short of the 50 records there are.
    w->Positionne(4, 2);
    w->TimerTick();
    EXPECT_FALSE(w->engine().countFinished());
    EXPECT_EQ(total->text(), QStringLiteral("15"));   // a first step of ten past the current record
    countToTheEnd(w);
    EXPECT_EQ(total->text(), QStringLiteral("50"));
    EXPECT_EQ(current(), QStringLiteral("C05"));

    // The owner's form adds a customer: the next tick rebuilds the list, which keeps its record.
    db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Solde) VALUES ('C00', 'NOUVEAU', 5)"));
    // C00 sorts before the others and its balance of 5 passes the restriction, so the total
    // becomes 51. C05 moves from fifth to sixth place and stays current, which shows the list
    // finds its record again by key, not by position.
    w->TimerTick();
    countToTheEnd(w);
    EXPECT_EQ(total->text(), QStringLiteral("51"));
    EXPECT_EQ(current(), QStringLiteral("C05"));
    EXPECT_FALSE(refresh->isVisible());

    // With a marked line the list waits for the user: the refresh button shows.
    w->Sélectionne();
    db->Execute(QStringLiteral("DELETE FROM Client WHERE Code = 'C00'"));
    // A rebuild drops the marks, as the end of this test shows, so this tick just offers the
    // refresh and keeps the marked line.
    w->TimerTick();
    EXPECT_TRUE(refresh->isVisible());
    EXPECT_EQ(w->NbrSelect(), 1);
    // Its tip goes through the program's tooltip window, not Qt's.
    QList<QWidget*> tipped;
    forms::TooltipHooks hooks;
    hooks.show = [&](QWidget* control, const QString&) { tipped << control; };
    // The hook writes to a local list, so it is installed just before the mouse moves and taken
    // away right after, before that list can go out of scope.
    forms::setTooltipHooks(std::move(hooks));
    QTest::mouseMove(refresh, refresh->rect().center());
    forms::setTooltipHooks({});
    EXPECT_TRUE(tipped.contains(refresh));
    // The text is kept in the Tag property and Qt's own tip stays empty, otherwise two tips could
    // appear.
    EXPECT_EQ(refresh->property("Tag").toString(), QStringLiteral("Rafraîchir la liste"));
    EXPECT_TRUE(refresh->toolTip().isEmpty());
    QTest::mouseClick(refresh, Qt::LeftButton);
    countToTheEnd(w);
    EXPECT_EQ(total->text(), QStringLiteral("50"));
    EXPECT_FALSE(refresh->isVisible());
    EXPECT_EQ(w->NbrSelect(), 0);
}

TEST_F(WindowTest, TotalsLineSumsTheMarkedColumnsUnderTheOwnersRestriction)
{
    frmZUVListe* w = open(QStringLiteral("0,&Fermer,Ech,27,2"));
    auto* stat = w->findChild<QToolButton*>(QStringLiteral("BtnStat"));
    ASSERT_TRUE(stat && stat->isVisible());
    // Noted before the totals line appears, because that line takes its room from the page.
    const int lines = w->engine().pageLines();
    {
        MessageRecorder messages;
        QTest::mouseClick(stat, Qt::LeftButton);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Calcul des totaux"));
        EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Aucune colonne n'est marquée à totaliser."));
        // The button must spring back when there is nothing to total, or it would look switched on
        // with no line shown.
        EXPECT_FALSE(stat->isChecked());
    }
    // Columns count from 0, so 2 is Solde, the third one selected in open().
    w->engine().columns()[2].totalled = true;
    QTest::mouseClick(stat, Qt::LeftButton);
    EXPECT_TRUE(stat->isChecked());
    // Fifty balances averaging 255 make 12750. Without the owner's restriction the sixty customers
    // would give 18300.
    EXPECT_DOUBLE_EQ(w->engine().columns()[2].total, 12750);   // 10 + 20 + ... + 500
    EXPECT_EQ(w->engine().pageLines(), lines - 1);
    // A narrower restriction sums again.
    w->AddWhere(QStringLiteral("Client.Solde <= 30"));
    // Both restrictions hold together, leaving 10 + 20 + 30, and the total follows without another
    // press of the button.
    EXPECT_DOUBLE_EQ(w->engine().columns()[2].total, 60);
}

TEST_F(WindowTest, CtrlROffersTheFieldsMarkedForSearchingAndTheChosenOneIsSearched)
{
    // Stored with the field in the database, so it is written before the list opens.
    DefinitProprieteChamp(db.get(), QStringLiteral("Client"), QStringLiteral("Nom"), {5, 5, 2});
    frmZUVListe* w = open(QStringLiteral("0,&Fermer,Ech,27,2"));
    auto* label = w->findChild<QToolButton*>(QStringLiteral("BtnRech0"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Code "));   // the sorted column
    QStringList offered;
    {
        // Stands in for the picking dialog while the block lasts: it notes the labels offered and
        // answers with index 0, the first one.
        modal::ScopedResponder<FieldPickRequest> picker([&](const FieldPickRequest& r) {
            offered = r.labels;
            return 0;
        });
        QTest::keyClick(w->page(), Qt::Key_R, Qt::ControlModifier);
    }
    // Nom alone is offered, being the field given a priority above; Code and Solde are not.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Nom")});
    EXPECT_EQ(label->text(), QStringLiteral("Nom "));
    auto* search = w->findChild<QLineEdit*>(QStringLiteral("txtRecherche"));
    QTest::keyClicks(search, QStringLiteral("mar"));
    QTest::keyClick(search, Qt::Key_Return);
    // No customer code contains these letters, so reaching C02 shows that the search now looks at
    // the names.
    EXPECT_EQ(current(), QStringLiteral("C02"));
}

TEST_F(WindowTest, PlaceIsKeptForTheNextOpening)
{
    frmZUVListe* w = open(QStringLiteral("0,&Fermer,Ech,27,2"));
    w->setGeometry(40, 50, 500, 300);
    w->close();
    QCoreApplication::processEvents();
    // Same list type and same form name as the first window, which is what the kept place is filed
    // under.
    frmZUVListe* again = open(QStringLiteral("0,&Fermer,Ech,27,2"));
    EXPECT_EQ(again->geometry().width(), 500);
}

TEST_F(WindowTest, OpensOnScreenWhateverPlaceWasKept)
{
    // A place left on a wider screen, since unplugged: 2,700 pixels right.
    writeListPlace(db.get(), QStringLiteral("CLIENT"), QStringLiteral("frmTest"), IdentifiantPoste(), false,
                   {2700 * 15, 40 * 15, 500 * 15, 5000 * 15});
    frmZUVListe* w = open(QStringLiteral("0,&Fermer,Ech,27,2"));
    const QRect screen = w->screen()->availableGeometry();
    // The frame is tested, not just the contents, so that the title bar can be reached too. The
    // width of 500 fits the screen and must be left alone.
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
                                                     << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    EXPECT_EQ(w->width(), 500);
}

TEST_F(WindowTest, WheelMovesThreeLinesANotch)
{
    frmZUVListe* w = open(QStringLiteral("0,&Fermer,Ech,27,2"));
    // Qt counts 120 to a wheel notch, and a negative turn goes down the list. sendEvent() delivers
    // at once, so the current record can be read straight after.
    auto turn = [&](int delta) {
        QWheelEvent e(QPointF(20, 40), w->page()->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->page(), &e);
    };
    turn(-120);
    EXPECT_EQ(current(), QStringLiteral("C04"));
    // Two notches in one event make six lines, from C04 to C10.
    turn(-240);
    EXPECT_EQ(current(), QStringLiteral("C10"));
    turn(120);
    EXPECT_EQ(current(), QStringLiteral("C07"));
    // A touchpad's small steps add up to a notch.
    turn(-60);
    // Half a notch moves nothing but must be remembered: with the next half it makes a full one,
    // three lines down to C10.
    EXPECT_EQ(current(), QStringLiteral("C07"));
    turn(-60);
    EXPECT_EQ(current(), QStringLiteral("C10"));
}

// The record buttons of a column bar and a row bar, whole at the default
// font and at 125 % and 150 %; screenshots are saved beside the binary.
TEST_F(WindowTest, EveryCaptionFitsAtEveryScale)
{
    // One button bar to draw: the name for its screenshots, the bar's definition and its
    // direction.
    struct Case {
        const char* name;
        const char* buttons;
        bool horizontal;
    };
    for (const Case& c : {Case{"frmZUVListe-fiche", "0,&Fermer,Ech,27,2;;1,&Créer,Ins,45,13;2,&Modifier,Ent,13,14;3,&Suppr.,Sup,46,15;"
                                                    "4,&Imprimer,F3,114,3;5,C&opier,F5,116,16", false},
                          Case{"frmZUVListe-choix", "0,&Fermer,Ech,27,2;1,&Valider,F2,113,1;;2,&Ss-Traitance,1,", true}}) {
        // The callback builds a fresh list at each call and hands it over as a plain widget, so no
        // state passes from one drawing to another. It does not use open(), since the check
        // handles the showing itself.
        const QStringList problems = formtexts::renderAndCheck(QString::fromLatin1(c.name), [&] {
            DefListe def;
            def.typeListe = QStringLiteral("CLIENT");
            def.table = QStringLiteral("Client");
            def.sqlDefaut = QStringLiteral("SELECT Client.Code, Client.Nom, Client.Solde FROM Client ORDER BY Client.Code");
            // Read as UTF-8 because captions such as Créer have accents; the names above are plain
            // ASCII.
            def.boutons = QString::fromUtf8(c.buttons);
            def.boutonsHoriz = c.horizontal;
            def.feuille = &owner;
            def.gestionTotaux = true;
            auto* list = new frmZUVListe;
            list->Init(def, QStringLiteral("frmTest"));
            list->AddWherePrincipal(QString());
            return static_cast<QWidget*>(list);
        });
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
