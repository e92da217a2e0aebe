/*
 * Plays a user in the modal password window and checks who gets in, which messages appear and
 * which rights are loaded afterwards. A test writes its users to the database, then calls login()
 * with a function that types and presses keys. That function runs from a timer inside the window's
 * own event loop, because GetPassWord does not return before the window is closed. The verdict
 * comes back from login(), and `shown` tells whether a window came up at all.
 */
#include "lists/choice/frmListe.h"
#include "security/rights/Rights.h"
#include "security/userforms/frmPassWord.h"
#include "security/users/UserTable.h"
#include "platform/ctl/StdSais.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace security;

namespace {

// The loaded rights and the current user live outside the database, so they are released before
// and after a test; otherwise one login would still be in force in the next test.
class LoginFormTest : public SchemaCompanyTest {
protected:
    LoginFormTest() : SchemaCompanyTest({QStringLiteral("SysUtil")}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        LibereDroits();
    }
    void TearDown() override
    {
        LibereDroits();
        SchemaCompanyTest::TearDown();
    }
    void addUser(const QString& name, const QString& password, const QString& rights = QString())
    {
        writeUser(*base, {name, password, rights});
    }
    // Runs the login, `drive` playing the user in the window; false from
    // `shown` when no window came up.
    bool login(const std::function<void(frmPassWord&)>& drive)
    {
        shown = false;
        // A zero timer cannot fire before an event loop runs, and the first one to run is that of
        // the modal window. The window is therefore already active when the function looks for it.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<frmPassWord*>(QApplication::activeModalWidget());
            if (!w)
                return;
            shown = true;
            QApplication::setActiveWindow(w);
            // Activation arrives as an event. It has to be handled before `drive` runs, since the
            // tests check which field has the focus.
            QCoreApplication::processEvents();
            drive(*w);
            // A window left open by `drive` would keep GetPassWord waiting for ever, so it is
            // closed here, which counts as giving up.
            if (w->isVisible())
                w->close();
        });
        const bool accepted = frmPassWord::GetPassWord();
        // Without a window the timer is still pending: let it find nothing.
        QCoreApplication::processEvents();
        return accepted;
    }
    static void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    static void key(QWidget* target, Qt::Key k)
    {
        QTest::keyClick(target, k);
        QCoreApplication::processEvents();
    }

    bool shown = false;
};

TEST_F(LoginFormTest, NoWindowWithoutUsersOrWithAnEmptyCompanyPassword)
{
    // Right 49 is denied beforehand, so finding it granted afterwards proves that a login without
    // a window resets the rights and does not merely leave them alone.
    LitDroitsUtilisateur(QStringLiteral("/49/"));
    MessageRecorder m;
    EXPECT_TRUE(login([](frmPassWord&) {}));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(DroitAccorde(49)) << "all rights granted";

    addUser(kCompanyPasswordName, QString());
    EXPECT_TRUE(login([](frmPassWord&) {}));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(m.texts.isEmpty());
}

TEST_F(LoginFormTest, CompanyPasswordAloneIsTypedInLowerCaseAndEnterValidates)
{
    addUser(kCompanyPasswordName, QStringLiteral("SOC"));
    int labelMoved = 0;
    EXPECT_TRUE(login([&](frmPassWord& w) {
        EXPECT_FALSE(w.TxtNom->isVisible());
        EXPECT_EQ(w.LblMotPasse->text(), "Mot de passe société:");
        // A second window, never shown, gives the label's normal height. The difference of 12
        // means that the label sits 12 pixels higher when the name field above it is hidden.
        const frmPassWord named;
        labelMoved = named.LblMotPasse->y() - w.LblMotPasse->y();
        EXPECT_EQ(QApplication::focusWidget(), w.TxtMotPasse);
        type(w.TxtMotPasse, QStringLiteral("soc"));
        key(w.TxtMotPasse, Qt::Key_Return);
    }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(labelMoved, 12);
}

TEST_F(LoginFormTest, ThreeWrongPasswordsRefuseTheCompany)
{
    addUser(QStringLiteral("MARC"), QStringLiteral("M1"));
    setLastUser(QStringLiteral("MARC"));
    MessageRecorder m; // Continuer
    int cleared = 0;
    EXPECT_FALSE(login([&](frmPassWord& w) {
        EXPECT_EQ(w.TxtNom->Text(), "MARC") << "the last user is proposed";
        EXPECT_EQ(QApplication::focusWidget(), w.TxtMotPasse);
        // The attempts are X0, X1 and X2. The first two are answered with the wrong password
        // message and an emptied field; the third brings the final refusal and closes the window
        // with its text still there, hence 2 clearings for 3 messages.
        for (int i = 0; i < 3; ++i) {
            type(w.TxtMotPasse, QStringLiteral("X%1").arg(i));
            key(w.TxtMotPasse, Qt::Key_F2);
            cleared += w.TxtMotPasse->text().isEmpty();
        }
    }));
    EXPECT_EQ(cleared, 2) << "cleared for each retry; the third closes the window";
    EXPECT_EQ(m.texts, QStringList({"Ce mot de passe n'est pas correct.", "Ce mot de passe n'est pas correct.",
                                    "L'accès n'est pas autorisé."}));
    EXPECT_EQ(m.titles.last(), "Mot de passe");
    ASSERT_EQ(m.shown[0].buttons.size(), 2);
    EXPECT_EQ(m.shown[0].buttons[0].caption, "&Continuer");
}

TEST_F(LoginFormTest, AnnulerAfterAWrongPasswordGivesUpWithoutTheRefusal)
{
    addUser(QStringLiteral("MARC"), QStringLiteral("M1"));
    setLastUser(QStringLiteral("MARC"));
    // Answers with the second button instead of the first. The login then fails after a single
    // message, without the final refusal.
    MessageRecorder m(2);
    EXPECT_FALSE(login([&](frmPassWord& w) {
        type(w.TxtMotPasse, QStringLiteral("no"));
        key(w.TxtMotPasse, Qt::Key_F2);
    }));
    EXPECT_EQ(m.texts, QStringList{"Ce mot de passe n'est pas correct."});
}

TEST_F(LoginFormTest, UserChosenInTheListLogsInAndIsProposedNextTime)
{
    addUser(QStringLiteral("ANNE"), QStringLiteral("A1"), QStringLiteral("/56/"));
    addUser(QStringLiteral("MARC"), QStringLiteral("M1"), QStringLiteral("/49//104/"));
    // This name is not in the table, so the window must open with an empty name and with the
    // password disabled until a user is chosen.
    setLastUser(QStringLiteral("PARTI"));
    MessageRecorder m;
    QStringList listed;
    // Stands in for the user in the choice list. The answer counts from 1: with ANNE and MARC
    // listed, 2 picks MARC.
    modal::ScopedResponder<lists::ChoiceListRequest> choose([&](const lists::ChoiceListRequest& r) {
        listed = r.lines;
        EXPECT_EQ(r.title, "Utilisateurs");
        return 2;
    });
    EXPECT_TRUE(login([&](frmPassWord& w) {
        EXPECT_TRUE(w.TxtNom->text().isEmpty()) << "an unknown last user is forgotten";
        EXPECT_EQ(QApplication::focusWidget(), w.TxtNom);
        EXPECT_FALSE(w.TxtMotPasse->isEnabled());
        key(w.TxtNom, Qt::Key_F4);
        EXPECT_EQ(w.TxtNom->Text(), "MARC");
        EXPECT_TRUE(w.TxtMotPasse->isEnabled());
        type(w.TxtMotPasse, QStringLiteral("m1"));
        key(w.TxtMotPasse, Qt::Key_F2);
    }));
    EXPECT_EQ(listed, (QStringList{"ANNE", "MARC"}));
    EXPECT_TRUE(m.texts.isEmpty());
    // The stored list names the rights denied. MARC's "/49//104/" takes 49 away, while 56 is
    // missing only from ANNE's rights, so having it granted shows that the right row was loaded.
    EXPECT_FALSE(DroitAccorde(49));
    EXPECT_TRUE(DroitAccorde(56));
    EXPECT_EQ(rightsState().userName, "MARC");
    EXPECT_EQ(rightsState().password, "M1");
    EXPECT_EQ(lastUser(), "MARC");

    // The next login proposes him.
    EXPECT_TRUE(login([&](frmPassWord& w) {
        EXPECT_EQ(w.TxtNom->Text(), "MARC");
        type(w.TxtMotPasse, QStringLiteral("M1"));
        key(w.TxtMotPasse, Qt::Key_F2);
    }));
}

TEST_F(LoginFormTest, UnknownNameIsRefusedOnLeavingTheField)
{
    addUser(QStringLiteral("MARC"), QStringLiteral("M1"));
    MessageRecorder m;
    EXPECT_FALSE(login([&](frmPassWord& w) {
        type(w.TxtNom, QStringLiteral("paul"));
        EXPECT_EQ(w.TxtNom->text(), "PAUL");
        // Leaving the field is what has the name looked up. The refusal brings the focus back to
        // it, so the password cannot be reached with an unknown name.
        key(w.TxtNom, Qt::Key_Tab);
        EXPECT_EQ(m.texts.size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w.TxtNom);
        // Giving up with the unknown name still in the field must not have it refused a second
        // time: the count checked after the login is still 1.
        key(w.TxtNom, Qt::Key_Escape);
    }));
    ASSERT_EQ(m.texts.size(), 1) << qPrintable(m.texts.join('|'));
    EXPECT_EQ(m.texts[0], "Cet utilisateur n'existe pas.\n\nAppuyez sur la touche F4, ou cliquez sur\n"
                          "l'icône de recherche pour consulter la liste.");
}

} // namespace
