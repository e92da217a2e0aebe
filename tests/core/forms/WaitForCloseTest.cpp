#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class WaitForCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forms::resetFormTable();
        forms::setMainWindow(&main);
        main.show();
    }
    void TearDown() override
    {
        forms::setMainWindow(nullptr);
        forms::resetFormTable();
    }
    // Waits for the form as a caller does. Should the wait never end by
    // itself, the form is deleted after a while, which ends it: a form still
    // there afterwards shows that the wait ended on its own.
    static bool waitEndedByItself(QWidget* form)
    {
        QPointer<QWidget> kept(form);
        QTimer::singleShot(15000, form, [form] { delete form; });
        AttendFermetureFeuille(form);
        return !kept.isNull();
    }
    QWidget main;
};

} // namespace

// A modal form is waited for as it opens: once its caller waits for it in
// turn, it is closed already.
TEST_F(WaitForCloseTest, AModalFormAlreadyClosedEndsTheWaitAtOnce)
{
    QPointer<QWidget> form = new QWidget(&main, Qt::Window);
    QTimer::singleShot(0, form, [form] { form->close(); });
    ASSERT_TRUE(OuvreFeuille(&main, form, nullptr, kModeModal));
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(waitEndedByItself(form));
    LibereFeuille(form);
    delete form;
}

// A form whose opening never showed it does not hold its caller for ever.
TEST_F(WaitForCloseTest, AFormNeverShownEndsTheWait)
{
    QPointer<QWidget> form = new QWidget(&main, Qt::Window);
    EXPECT_TRUE(waitEndedByItself(form));
    delete form;
}

// The wait lasts while the form is up, and ends when it closes.
TEST_F(WaitForCloseTest, AFormShownIsWaitedForUntilItCloses)
{
    QPointer<QWidget> form = new QWidget(&main, Qt::Window);
    ASSERT_TRUE(OuvreFeuille(&main, form));
    bool closedByTimer = false;
    QTimer::singleShot(100, form, [form, &closedByTimer] {
        closedByTimer = true;
        form->close();
    });
    ASSERT_TRUE(waitEndedByItself(form));
    EXPECT_TRUE(closedByTimer);
    EXPECT_FALSE(form->isVisible());
    LibereFeuille(form);
    delete form;
}
