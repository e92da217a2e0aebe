/*
 * Takes a freshly created company through the main window: leaving or cancelling the company list,
 * opening the lists of the menu, creating a customer, and starting again. Entries are triggered as
 * from the menu, then the windows that result are looked for among the top-level ones. The company
 * list is modal, so its driver must be armed before the entry that opens it. The end of the
 * program is merely counted by the fixture, which lets a test go on using the main window
 * afterwards.
 */
#include "MainWindowFixture.h"

#include "core/messages/NotAvailable.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "shell/companylist/frmChoixSoc.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

// A list can be unloaded and still exist as a widget until its deletion runs, so both its own
// state and its visibility are asked.
QList<lists::frmZUVListe*> openLists()
{
    QList<lists::frmZUVListe*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && !l->isUnloaded() && l->isVisible())
            found << l;
    return found;
}

// Runs `act` on the company list once it is up (it is modal).
void whenCompanyListShows(const std::function<void(frmChoixSoc&)>& act)
{
    // Polls from inside the modal loop, so it must be armed before the trigger that opens the
    // list. The action is copied into the callback because the caller's temporary is gone when the
    // timer fires.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* choix = qobject_cast<frmChoixSoc*>(QApplication::activeModalWidget());
        if (!choix || !choix->isVisible())
            return;
        // Stopped before the action runs: keys sent to the list may run event loops of their own,
        // in which a timer still going would start the action again. The timer is deleted later
        // because this code runs from its own signal.
        poll->stop();
        poll->deleteLater();
        QApplication::setActiveWindow(choix);
        act(*choix);
    });
    poll->start(0);
}

QString notAvailable()
{
    // The messages recorded come without the first two characters of the constant, so they are cut
    // before comparing.
    return QString::fromUtf8(kNotAvailableText).mid(2);
}

} // namespace

using NewUserTest = MainWindowTest;

TEST_F(NewUserTest, LeavingTheCompanyListAfterDeletingTheOpenCompanyEndsTheProgram)
{
    frmMenu& w = start();
    closePopups();
    bool deleted = false;
    whenCompanyListShows([&](frmChoixSoc& choix) {
        Messages m(1);
        QTest::keyClick(choix.LstSoc, Qt::Key_F10);
        deleted = !QDir(folder(dossier)).exists();
        // With the open company deleted there is nothing to go back to, so the button now offers
        // to quit. Escape then takes that way out.
        EXPECT_EQ(choix.Bouton[0]->Caption(), QStringLiteral("&Quitter;Echap"));
        QTest::keyClick(choix.LstSoc, Qt::Key_Escape);
    });
    w.action(QStringLiteral("General"), 0)->trigger();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(companyDatabase(), nullptr);

    // A list entry reached without a company is refused in words.
    MessageRecorder messages;
    w.action(QStringLiteral("FicCli"), 0)->trigger();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Aucun dossier n'est ouvert."));
    EXPECT_TRUE(openLists().isEmpty());
}

TEST_F(NewUserTest, CancellingTheCompanyListKeepsTheCompanyAndReopensTheMenu)
{
    frmMenu& w = start();
    closePopups();
    whenCompanyListShows([](frmChoixSoc& choix) { QTest::keyClick(choix.LstSoc, Qt::Key_Escape); });
    w.action(QStringLiteral("General"), 0)->trigger();
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(currentFolderName(), dossier);
    // The menu opens once the main window is active again.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_NE(w.reopenedEntry(), nullptr);
    // The menu comes back on its title in the bar, not on the entry that was chosen in it.
    EXPECT_EQ(w.reopenedEntry(), w.menu(QStringLiteral("General"))->menuAction());
    closePopups();
}

// Every list of the menu, on a new company: it opens and Esc closes it, or
// it says it is not available; the engine's own errors never show.
TEST_F(NewUserTest, EveryMenuListOpensAndClosesOrSaysItIsNotAvailable)
{
    frmMenu& w = start();
    closePopups();
    int opened = 0;
    for (const menus::MenuEntry& e : menus::menuEntries()) {
        QAction* a = w.action(e.array, e.index);
        // An entry the window does not have gives a null action, and a hidden one cannot be chosen
        // by a user: both are passed over.
        if (e.action != menus::Action::List || !a || !a->isVisible())
            continue;
        // New for each entry, so that the counts below concern this one alone.
        MessageRecorder messages;
        a->trigger();
        const QList<lists::frmZUVListe*> lists = openLists();
        if (lists.isEmpty()) {
            ASSERT_EQ(messages.texts.size(), 1) << qPrintable(e.name());
            EXPECT_EQ(messages.texts[0], notAvailable()) << qPrintable(e.name());
            continue;
        }
        ++opened;
        EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(e.name()) << ": " << qPrintable(messages.texts.join('|'));
        ASSERT_EQ(lists.size(), 1) << qPrintable(e.name());
        // Escape may delete the list at once or merely unload it. The guarded pointer turns null
        // in the first case, and the check accepts both.
        QPointer<lists::frmZUVListe> list = lists.first();
        QTest::keyClick(list->page(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(list.isNull() || list->isUnloaded()) << qPrintable(e.name()) << " stays open on Esc";
        closePopups();
    }
    // Keeps the test from passing when all the lists are refused: the loop alone would accept
    // that.
    EXPECT_GE(opened, 2) << "the customers and payment terms lists open on a new company";
}

TEST_F(NewUserTest, AMenuListWithoutItsRecordWindowSaysSoOnItsButtonsAndClosesOnFermer)
{
    frmMenu& w = start();
    closePopups();
    // Every menu list has its record window now: this one is taken away.
    menus::unregisterEntryPoint(QStringLiteral("frmGestMvtStock.OuvreListe"));
    w.action(QStringLiteral("Stock"), 0)->trigger();
    ASSERT_EQ(openLists().size(), 1);
    QPointer<lists::frmZUVListe> list = openLists().first();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Mouvements de stock"));
    auto button = [&](const QString& caption) -> QPushButton* {
        // Compared by its beginning, since a caption may carry its key after a semicolon, as
        // "&Quitter;Echap" does.
        for (auto* b : list->findChildren<ctl::StdBout*>(QStringLiteral("Bouton")))
            if (b->Caption().startsWith(caption))
                return b;
        return nullptr;
    };
    for (const char* caption : {"&Créer", "&Modifier", "&Suppr.", "&Imprimer", "C&opier"}) {
        QPushButton* b = button(QString::fromUtf8(caption));
        ASSERT_NE(b, nullptr) << caption;
        MessageRecorder messages;
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(messages.texts.size(), 1) << caption;
        EXPECT_EQ(messages.texts[0], notAvailable()) << caption;
        // The refusal must leave the list usable, and the next button of the loop needs it open.
        EXPECT_FALSE(list->isUnloaded()) << caption;
    }
    QTest::mouseClick(button(QStringLiteral("&Fermer")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.isNull() || list->isUnloaded());
}

TEST_F(NewUserTest, TheMainWindowComesBackWhereItWasLeft)
{
    // Leaving without confirmation: the close below then needs no answer from a user.
    EcritParametre(QStringLiteral("Confirmation"), QStringLiteral("Quitter"), QStringLiteral("Non"));
    frmMenu& w = start();
    closePopups();
    w.setGeometry(60, 40, 640, 480);
    ASSERT_TRUE(w.close());
    EXPECT_EQ(programEnds, 1);
    // The first window is destroyed before the second is built, so the geometry can come back
    // through the settings and not from a window still alive.
    window.reset();
    setDerSoc(QStringLiteral("-") + dossier);
    frmMenu& again = start();
    closePopups();
    EXPECT_EQ(currentFolderName(), dossier);
    EXPECT_EQ(again.geometry(), QRect(60, 40, 640, 480));
}

// The start leaves every menu closed, once the window is on the screen too:
// a menu opened by itself took the first click on another title only to
// close.
TEST_F(NewUserTest, TheStartOpensNoMenu)
{
    // Built by hand and not through start(), because the pending first activation has to be seen
    // before the window is shown.
    window = std::make_unique<frmMenu>();
    ASSERT_TRUE(window->firstActivationPending());
    window->move(150, 120);
    window->show();
    QApplication::setActiveWindow(window.get());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(window->reopenedEntry(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(window->menu(QStringLiteral("Quot"))->isVisible());
}

TEST_F(NewUserTest, TheCustomersListOpensTheCustomerRecordToCreateOne)
{
    frmMenu& w = start();
    closePopups();
    w.action(QStringLiteral("FicCli"), 0)->trigger();
    ASSERT_EQ(openLists().size(), 1);
    QPointer<lists::frmZUVListe> list = openLists().first();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Clients"));
    MessageRecorder messages;
    // Insert on the page of the list is the key for creating a record.
    QTest::keyClick(list->page(), Qt::Key_Insert);
    QWidget* fiche = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("frmClient") && t->isVisible())
            fiche = t;
    // Prints the messages recorded, since a refusal would explain why no record window is there.
    ASSERT_NE(fiche, nullptr) << messages.texts.join('|').toStdString();
    EXPECT_EQ(fiche->windowTitle(), QStringLiteral("Fiche Client [Créer]"));
    fiche->close();
    // The record window is closed first, then the list it was opened from is removed directly.
    // Deleting a null pointer does nothing, so a list already gone is no problem.
    delete list.data();
}
