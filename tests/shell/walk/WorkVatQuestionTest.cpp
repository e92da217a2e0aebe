#include "JobSiteFixture.h"
#include "LeaveUnsaved.h"
#include "XInput.h"

#include "support/WaitUntil.h"

#include "dialogs/messages/MessageWindows.h"
#include "dialogs/messages/frmMessage.h"
#include "library/workwindow/frmElemOuv.h"
#include "lists/window/ListPage.h"

#include <QElapsedTimer>

namespace {

// The work record under a real X server and window manager, its VAT
// question shown in its own window and answered from the keyboard.
class WorkVatQuestionTest : public JobSiteTest {
protected:
    frmElemOuv* openWork(frmMenu& w, const QString& code)
    {
        w.action(QStringLiteral("FicOuv"), 0)->trigger();
        settle();
        lists::frmZUVListe* list = shownList(QStringLiteral("ELEMOUV"));
        if (!list)
            return nullptr;
        for (list->MoveFirst(); !list->EOF_() && list->GetID().toString() != code;)
            list->MoveNext();
        QTest::keyClick(list->page(), Qt::Key_Return);
        settle();
        return shown<frmElemOuv>();
    }
};

} // namespace

// "Fichiers" > "Ouvrages" > "Mise à jour", a work without VAT: the space bar
// gives it the next rate, Tab asks whether it applies to the components,
// Enter answers Oui, and what is typed at once lands in the field the Tab
// led to.
TEST_F(WorkVatQuestionTest, WhatIsTypedRightAfterTheVatQuestionIsKeptUnderAWindowManager)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server and its window manager (make x11-walk)";
    XInput keyboard;
    ASSERT_TRUE(keyboard.ready());
    frmMenu& w = start();
    const QString code = read(QStringLiteral("SELECT Min(Code) FROM ElementOuv")).toString();
    ASSERT_FALSE(code.isEmpty());
    companyDatabase()->Execute(QStringLiteral("UPDATE ElementOuv SET CodeTva = 0 WHERE Code = '%1'").arg(code));

    QStringList asked;
    modal::ScopedResponder<messages::MessageRequest> real([&asked](const messages::MessageRequest& r) {
        asked << r.text();
        return messages::showMessageWindow(r);
    });
    QPointer<frmElemOuv> form = openWork(w, code);
    ASSERT_TRUE(form);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
    ctl::StdSais* tva = form->Saisie[frmElemOuv::kChampTva];
    tva->setFocus();
    ASSERT_TRUE(waitUntil([&] { return tva->hasFocus(); }, 2000));
    ASSERT_EQ(tva->Text(), QStringLiteral("0"));

    // Answered once the question has the keyboard and takes keys (it lets
    // those typed in its first 0.4 second go), the digits following the
    // Enter as a quick hand types them.
    bool answered = false;
    QPointer<ctl::StdSais> target;
    QString before;
    QElapsedTimer shownFor;
    QElapsedTimer since;
    since.start();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // Never left up: a question that is not answered fails the test.
        if (box && since.elapsed() > 10000) {
            box->hide();
            return;
        }
        if (answered || !qobject_cast<frmMessage*>(box) || !box->isActiveWindow())
            return;
        if (!shownFor.isValid())
            shownFor.start();
        if (shownFor.elapsed() < 500)
            return;
        answered = true;
        target = qobject_cast<ctl::StdSais*>(form->focusWidget());
        if (target)
            before = target->Text();
        keyboard.press(XInput::kReturn);
        keyboard.press(XInput::kHome);
        keyboard.type(QStringLiteral("15"));
    });
    answer.start(10);
    keyboard.press(XInput::kSpace);
    ASSERT_TRUE(waitUntil([&] { return tva->Text() != QStringLiteral("0"); }, 2000));
    keyboard.press(XInput::kTab);
    ASSERT_TRUE(waitUntil([&] { return answered; }, 5000)) << asked.join('|').toStdString();
    QTest::qWait(500);
    answer.stop();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Confirmez-vous votre saisie"))) << asked[0].toStdString();
    // The field the Tab led to, which the question found the form's own.
    ASSERT_TRUE(target);
    EXPECT_NE(target, tva);
    EXPECT_EQ(QApplication::focusWidget(), target);
    EXPECT_EQ(target->Text(), QStringLiteral("15") + before) << target->objectName().toStdString();
    EXPECT_NE(tva->Text(), QStringLiteral("0"));
    leaveUnsaved(form);
    EXPECT_FALSE(form && form->isVisible());
}
