#include "MainWindowFixture.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "security/rights/Rights.h"
#include "security/userforms/frmDroits.h"
#include "security/userforms/frmPassWord.h"
#include "security/users/UserTable.h"
#include "shell/companyinfo/frmRensGaux.h"
#include "shell/companylist/ChoisitDossier.h"
#include "shell/companylist/frmChoixSoc.h"
#include "support/WaitUntil.h"

#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// A company whose only user, MARC, may not touch the identity (5), the
// rights (6) nor the VAT rates (17); the main window started and MARC
// logged in as he would.
class RestrictedUserTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        auto db = dao::OpenDatabase(folder(dossier) + QStringLiteral("Pradel.mdb"));
        security::writeUser(*db, {QStringLiteral("MARC"), QStringLiteral("M1"), security::deniedList({5, 6, 17})});
    }

    frmMenu& startAsMarc()
    {
        bool asked = false;
        answerLogin([&](frmPassWord& login) {
            asked = true;
            QTest::keyClicks(login.TxtNom, QStringLiteral("marc"));
            QTest::keyClick(login.TxtNom, Qt::Key_Tab);
            QTest::keyClicks(login.TxtMotPasse, QStringLiteral("m1"));
            QTest::keyClick(login.TxtMotPasse, Qt::Key_F2);
        });
        frmMenu& w = start();
        closePopups();
        EXPECT_TRUE(asked);
        return w;
    }

    // Runs `act` on the login window once it is up (it is modal).
    static void answerLogin(const std::function<void(frmPassWord&)>& act)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            auto* login = qobject_cast<frmPassWord*>(QApplication::activeModalWidget());
            if (!login || !login->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            QApplication::setActiveWindow(login);
            act(*login);
        });
        poll->start(0);
    }

    // "Général" > "Dossiers", F9, "Valider": the identity window of the new
    // company, as the main window shows it.
    frmRensGaux* createFromTheMenu(frmMenu& w)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll] {
            auto* choix = qobject_cast<frmChoixSoc*>(QApplication::activeModalWidget());
            if (!choix || !choix->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            QApplication::setActiveWindow(choix);
            Messages confirm(1);
            QTest::keyClick(choix->LstSoc, Qt::Key_F9);
        });
        poll->start(0);
        w.action(QStringLiteral("General"), 0)->trigger();
        frmRensGaux* identity = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (identity = frmRensGaux::current()) && identity->isVisible(); }));
        if (identity)
            QApplication::setActiveWindow(identity);
        return identity;
    }

    QVariant defSte(const QString& company, const QString& field)
    {
        auto db = dao::OpenDatabase(folder(company) + QStringLiteral("Pradel.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("DefSte"), dao::dbOpenTable);
        return rs->Eof() ? QVariant(QStringLiteral("<no row>")) : rs->Fields(field).Value();
    }
    bool enabled(frmMenu& w, const char* array, int index) { return w.action(QString::fromLatin1(array), index)->isEnabled(); }
};

// The new company has no users yet: MARC works in it as its administrator.
// Its identity window takes the keyboard, the name typed is saved, the
// rights editor opens and gives the company its first user, and the
// company is a euro one.
TEST_F(RestrictedUserTest, ACompanyCreatedByARestrictedUserIsHisToNameAndToGiveUsers)
{
    frmMenu& w = startAsMarc();
    ASSERT_EQ(currentFolderName(), dossier);
    EXPECT_FALSE(enabled(w, "Init", 1)) << "MARC's own restrictions hold in his company";

    QPointer<frmRensGaux> identity = createFromTheMenu(w);
    ASSERT_TRUE(identity);
    const QString created = currentFolderName();
    ASSERT_NE(created, dossier);
    EXPECT_TRUE(identity->isEnabled());
    EXPECT_EQ(defSte(created, QStringLiteral("DossierEuro")).toBool(), true);

    Messages m;
    ctl::StdSais* name = identity->Saisie[1];
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral("Plomberie Marc"));
    QTest::keyClick(name, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    ASSERT_TRUE(waitUntil([&] { return identity.isNull() || !identity->isVisible(); }));
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join('|').toStdString();
    EXPECT_EQ(defSte(created, QStringLiteral("RS")).toString(), QStringLiteral("Plomberie Marc"));
    EXPECT_EQ(defSte(created, QStringLiteral("DossierEuro")).toBool(), true);
    closePopups();

    EXPECT_TRUE(enabled(w, "Init", 1));
    EXPECT_TRUE(enabled(w, "Init", 7));
    w.action(QStringLiteral("Init"), 1)->trigger();
    QCoreApplication::processEvents();
    frmDroits* editor = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmDroits*>(top); f && f->isVisible())
            editor = f;
    ASSERT_NE(editor, nullptr);
    QApplication::setActiveWindow(editor);
    editor->TxtSelectif->setFocus();
    QTest::keyClicks(editor->TxtSelectif, QStringLiteral("O"));
    editor->TxtNom->setFocus();
    QTest::keyClicks(editor->TxtNom, QStringLiteral("LEA"));
    editor->TxtMotPasse->setFocus();
    QTest::keyClicks(editor->TxtMotPasse, QStringLiteral("L2"));
    QTest::keyClick(editor, Qt::Key_F2);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join('|').toStdString();
    auto db = dao::OpenDatabase(folder(created) + QStringLiteral("Pradel.mdb"));
    EXPECT_EQ(security::userNames(*db), QStringList{QStringLiteral("LEA")});
}

// Left with Esc before anything is typed, the new company still has its
// identity row, in euros: opened again it asks for no conversion from
// francs.
TEST_F(RestrictedUserTest, ANewCompanyLeftWithoutItsNameIsStillAEuroCompany)
{
    frmMenu& w = startAsMarc();
    QPointer<frmRensGaux> identity = createFromTheMenu(w);
    ASSERT_TRUE(identity);
    const QString created = currentFolderName();
    Messages m(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return identity.isNull() || !identity->isVisible(); }));
    closePopups();
    EXPECT_EQ(defSte(created, QStringLiteral("DossierEuro")).toBool(), true);

    m.texts.clear();
    EXPECT_EQ(ChoisitDossier(created, false), FolderChoice::Opened);
    closePopups();
    EXPECT_FALSE(m.any(QStringLiteral("franc"))) << m.texts.join('|').toStdString();
    EXPECT_FALSE(m.any(QStringLiteral("Franc"))) << m.texts.join('|').toStdString();
    EXPECT_EQ(currentFolderName(), created);
}

// A workstation whose last user is MARC: at the next opening his name is
// there and the password field has the focus, as the login window puts it
// when the name is known; typing it logs in. The first time, with no name
// known, the focus is in the name field and the name typed goes there.
TEST_F(RestrictedUserTest, TheLoginPutsTheFocusWhereTheNextThingToTypeGoes)
{
    QString firstFocus, firstName, firstPassword;
    answerLogin([&](frmPassWord& login) {
        firstFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("marc"));
        firstName = login.TxtNom->Text();
        firstPassword = login.TxtMotPasse->Text();
        QTest::keyClick(login.TxtNom, Qt::Key_Tab);
        QTest::keyClicks(login.TxtMotPasse, QStringLiteral("m1"));
        QTest::keyClick(login.TxtMotPasse, Qt::Key_F2);
    });
    frmMenu& w = start();
    closePopups();
    EXPECT_EQ(firstFocus, QStringLiteral("TxtNom"));
    EXPECT_EQ(firstName, QStringLiteral("MARC"));
    EXPECT_EQ(firstPassword, QString());
    ASSERT_EQ(currentFolderName(), dossier);

    QString focus, name;
    answerLogin([&](frmPassWord& login) {
        focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        name = login.TxtNom->Text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("m1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    });
    Messages m;
    EXPECT_EQ(ChoisitDossier(dossier, false), FolderChoice::Opened);
    EXPECT_EQ(name, QStringLiteral("MARC"));
    EXPECT_EQ(focus, QStringLiteral("TxtMotPasse"));
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join('|').toStdString();
    EXPECT_FALSE(enabled(w, "Init", 1)) << "MARC's rights";
}

// Esc on the login window gives the opening up, not the program: the company
// is closed and the company list is there to choose another one.
TEST_F(RestrictedUserTest, EscOnTheLoginAtStartLeavesForTheCompanyList)
{
    bool asked = false;
    answerLogin([&](frmPassWord& login) {
        asked = true;
        QTest::keyClick(login.TxtNom, Qt::Key_Escape);
    });
    bool listShown = false;
    int endsWhileListed = -1;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto* choix = qobject_cast<frmChoixSoc*>(QApplication::activeModalWidget());
        if (!choix || !choix->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        listShown = true;
        endsWhileListed = programEnds;
        EXPECT_EQ(companyDatabase(), nullptr);
        EXPECT_EQ(choix->Bouton[0]->Caption(), QStringLiteral("&Quitter;Echap"));
        // Another opening of the same company, logged in this time.
        answerLogin([](frmPassWord& login) {
            QTest::keyClicks(login.TxtNom, QStringLiteral("marc"));
            QTest::keyClick(login.TxtNom, Qt::Key_Tab);
            QTest::keyClicks(login.TxtMotPasse, QStringLiteral("m1"));
            QTest::keyClick(login.TxtMotPasse, Qt::Key_F2);
        });
        QApplication::setActiveWindow(choix);
        QTest::keyClick(choix->LstSoc, Qt::Key_Return);
    });
    poll->start(0);
    start();
    closePopups();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(endsWhileListed, 0);
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(currentFolderName(), dossier);
}

} // namespace
