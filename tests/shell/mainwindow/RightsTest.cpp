/*
 * Checks how a list of denied right numbers, written like "/49/", reaches the menu entries, the
 * icons and the refusal messages. LitDroitsUtilisateur takes the list in and
 * AppliqueDroitsUtilisateur then carries it to the window, so the tests call them in that order.
 * Other tests cover refusals that last only while a window is open, whether it is exclusive or
 * modal, and the entries must then return to what the rights allow. One test goes the whole way
 * from the rights editor through the login to a greyed entry.
 */
#include "MainWindowFixture.h"

#include "core/forms/FormOpening.h"
#include "security/rights/MenuRights.h"
#include "security/rights/Rights.h"
#include "shell/menus/RightsCatalogue.h"
#include "support/MessageRecorder.h"
#include "platform/ctl/StdSais.h"
#include "security/userforms/frmDroits.h"
#include "security/userforms/frmPassWord.h"
#include "shell/companylist/ChoisitDossier.h"

#include <QListWidget>
#include <QTest>

#include <QMenuBar>
#include <QTimer>

namespace {

class RightsTest : public MainWindowTest {
protected:
    // The list is applied after the start, so it takes the place of the rights the start left. An
    // empty string denies nothing.
    frmMenu& startDenying(const QString& denied)
    {
        frmMenu& w = start();
        closePopups();
        security::LitDroitsUtilisateur(denied);
        security::AppliqueDroitsUtilisateur();
        return w;
    }
    bool enabled(frmMenu& w, const char* array, int index) { return w.action(QString::fromLatin1(array), index)->isEnabled(); }
};

TEST_F(RightsTest, ADeniedEntryIsGreyedAndItsParentFollowsItsSiblings)
{
    frmMenu& w = startDenying(QStringLiteral("/49/"));
    EXPECT_FALSE(enabled(w, "QuotDev", 0));
    EXPECT_TRUE(enabled(w, "QuotDev", 2));
    // Right 49 greys "QuotDev" 0 only; "QuotDev" 2 is still allowed, so the parent "Quot" 0 stays
    // usable.
    EXPECT_TRUE(enabled(w, "Quot", 0));
    const int icon = menus::rightEntry(49).icon;
    // The index is cast to size_t below, where a negative one would become a huge subscript; the
    // test has to stop here.
    ASSERT_GE(icon, 0);
    EXPECT_FALSE(w.PanIcones->Icone[size_t(icon)]->isEnabled());
    EXPECT_EQ(w.PanIcones->Icone[size_t(icon)]->state(), IconPicture::Disabled);
    EXPECT_TRUE(w.PanIcones->Icone[size_t(menus::rightEntry(56).icon)]->isEnabled());

    // Every estimate right denied: the "Devis" submenu goes grey, the
    // top-level menu keeps its place and its state in "Tag".
    security::LitDroitsUtilisateur(QStringLiteral("/49//50//51//52//53//54//55//109/"));
    security::AppliqueDroitsUtilisateur();
    EXPECT_FALSE(enabled(w, "Quot", 0));
    EXPECT_TRUE(enabled(w, "Quot", 1));
    EXPECT_TRUE(enabled(w, "main", 1003));
    EXPECT_TRUE(w.action(QStringLiteral("main"), 1003)->property("Tag").toBool());

    // A new list replaces the former one and does not add to it: with the empty list, entry,
    // parent and icon all come back.
    security::LitDroitsUtilisateur(QString());
    security::AppliqueDroitsUtilisateur();
    EXPECT_TRUE(enabled(w, "QuotDev", 0));
    EXPECT_TRUE(enabled(w, "Quot", 0));
    EXPECT_EQ(w.PanIcones->Icone[size_t(icon)]->state(), IconPicture::Normal);
}

TEST_F(RightsTest, ADeniedOptionIsRefusedWithItsText)
{
    frmMenu& w = startDenying(QStringLiteral("/90/"));
    MessageRecorder m;
    // Calls menuClick directly, because a disabled QAction ignores trigger() and the refusal would
    // never be reached.
    w.menuClick(QStringLiteral("Util"), 0);
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("L'accès à cette option ne\nvous est pas autorisé.")});
}

TEST_F(RightsTest, AnExclusiveOptionOpenTwiceIsRefusedForNow)
{
    frmMenu& w = startDenying(QString());
    auto* parametrage = new BusinessWindow(QStringLiteral("frmParam"));
    // The window frees itself after the close() below, so the pointer must not be used past that
    // call.
    parametrage->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(OuvreFeuille(&w, parametrage));
    EXPECT_FALSE(enabled(w, "Util", 0));
    // Right 90 is not denied here: the answer is false only because the window is open, which is
    // why the message below ends with "pour l'instant" and differs from the one for a denied
    // right.
    EXPECT_FALSE(security::AccesAutorise(90));

    MessageRecorder m;
    w.menuClick(QStringLiteral("Util"), 0);
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("L'accès à cette option n'est pas\nautorisé pour l'instant.")});
    EXPECT_EQ(m.titles, QStringList{QStringLiteral("Droit d'accès")});

    parametrage->close();
    // Checked straight after close(), with no round of events in between: the entry has to come
    // back with the closing itself, not with the later deletion of the window.
    EXPECT_TRUE(security::AccesAutorise(90));
    EXPECT_TRUE(enabled(w, "Util", 0));
}

TEST_F(RightsTest, AModalWindowDisablesTheMenuAndTheIconBar)
{
    frmMenu& w = startDenying(QStringLiteral("/49/"));
    const int icon = menus::rightEntry(49).icon;
    const int other = menus::rightEntry(56).icon;
    BusinessWindow modal(QStringLiteral("frmModale"));
    QList<bool> during;
    // Queued before the modal opening, which does not return until the window is closed. The
    // lambda runs inside that wait, notes the states and closes the window; without its close()
    // the test would hang.
    QTimer::singleShot(0, &w, [&] {
        for (QAction* a : w.menuBar()->actions())
            during << a->isEnabled();
        during << w.PanIcones->Icone[size_t(other)]->isEnabled();
        modal.close();
    });
    OuvreFeuille(&w, &modal, nullptr, kModeModal);
    // An empty list contains no true either, so this makes sure that the lambda ran before the
    // next check counts for anything.
    ASSERT_FALSE(during.isEmpty());
    EXPECT_FALSE(during.contains(true));
    EXPECT_TRUE(enabled(w, "main", 1003));
    EXPECT_TRUE(w.PanIcones->Icone[size_t(other)]->isEnabled());
    // The end of the modal window brings back the state the rights give, not a state where
    // everything is enabled: icon 56 is usable again, icon 49 stays grey.
    EXPECT_FALSE(w.PanIcones->Icone[size_t(icon)]->isEnabled());
}

} // namespace

namespace {

// The VAT rates option runs alone: its window registers the exclusive work
// with the whole-company key, and a second opening is refused for now.
TEST_F(RightsTest, TheVatRatesOptionRunsOnce)
{
    frmMenu& w = startDenying(QString());
    w.action(QStringLiteral("Init"), 7)->trigger();
    QWidget* rates = nullptr;
    // trigger() hands back no window, so it is looked for by object name among the top-level ones,
    // visible ones only.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmTvaEncais") && top->isVisible())
            rates = top;
    ASSERT_NE(rates, nullptr);
    EXPECT_FALSE(security::AccesAutorise(17));
    EXPECT_FALSE(enabled(w, "Init", 7));
    MessageRecorder m;
    w.menuClick(QStringLiteral("Init"), 7);
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("L'accès à cette option n'est pas\nautorisé pour l'instant.")});
    rates->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(security::AccesAutorise(17));
    EXPECT_TRUE(enabled(w, "Init", 7));
}

} // namespace

namespace {

// Goes through the menu entry as a user would, so right 6 must be allowed when it is called. Gives
// nullptr when no visible editor came up; the caller has to check.
frmDroits* openRightsEditor(frmMenu& w)
{
    w.action(QStringLiteral("Init"), 1)->trigger();
    QCoreApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmDroits*>(top); f && f->isVisible())
            return f;
    return nullptr;
}

// A user saved in the rights editor without the estimate entry finds it
// greyed once logged in at the next opening of the company.
TEST_F(RightsTest, AUserSavedWithoutTheEstimateEntryLogsInWithItGreyed)
{
    frmMenu& w = startDenying(QString());
    EXPECT_TRUE(enabled(w, "QuotDev", 0));
    frmDroits* editor = openRightsEditor(w);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->TxtSelectif->Text(), "N");
    editor->TxtSelectif->setFocus();
    QTest::keyClicks(editor->TxtSelectif, QStringLiteral("O"));
    editor->TxtNom->setFocus();
    QTest::keyClicks(editor->TxtNom, QStringLiteral("MARC"));
    editor->TxtMotPasse->setFocus();
    QTest::keyClicks(editor->TxtMotPasse, QStringLiteral("M1"));
    const auto items = editor->LstDroits->findItems(QStringLiteral("Devis : Saisie"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // The selected lines are the rights the user gets, so unselecting this one denies the estimate
    // entry and leaves the others.
    items[0]->setSelected(false);
    MessageRecorder m;
    QTest::keyClick(editor, Qt::Key_F2);
    EXPECT_TRUE(m.texts.isEmpty()) << qPrintable(m.texts.join('|'));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(security::AccesAutorise(6)) << "the editor's work ended";

    bool asked = false;
    // The login is modal and holds ChoisitDossier until it is left, so the answer is queued
    // beforehand. It is tried once: if the active modal window is not the login at that moment,
    // nothing is typed and `asked` stays false.
    QTimer::singleShot(0, [&] {
        auto* login = qobject_cast<frmPassWord*>(QApplication::activeModalWidget());
        if (!login)
            return;
        asked = true;
        login->TxtNom->setFocus();
        // Typed in lower case although saved as MARC and M1: the login has to accept both.
        QTest::keyClicks(login->TxtNom, QStringLiteral("marc"));
        login->TxtMotPasse->setFocus();
        QTest::keyClicks(login->TxtMotPasse, QStringLiteral("m1"));
        QTest::keyClick(login->TxtMotPasse, Qt::Key_F2);
        // A login that was refused is still on screen; closing it lets ChoisitDossier return, and
        // the test fails on its checks instead of hanging.
        if (login->isVisible())
            login->close();
    });
    EXPECT_EQ(ChoisitDossier(dossier, false), FolderChoice::Opened);
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(enabled(w, "QuotDev", 0));
    // Another entry stays usable, so the login did not simply grey everything.
    EXPECT_TRUE(enabled(w, "QuotFac", 0));
}

} // namespace
