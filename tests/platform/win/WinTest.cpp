#include "platform/win/Beep.h"
#include "platform/win/PendingInput.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TEST(WinTwipsTest, FifteenPerPixel)
{
    EXPECT_EQ(win::twipsToPixels(6000), 400);
    EXPECT_EQ(win::twipsToPixels(7), 0);
    // Rounds to the nearest pixel: 8 / 15 is 0.53 and gives 1, while 7 / 15 is 0.47 and gives 0.
    EXPECT_EQ(win::twipsToPixels(8), 1);
    EXPECT_EQ(win::pixelsToTwips(33), 495);
}

TEST(WinBeepTest, IsCounted)
{
    // The count is kept outside the test, so it is brought to zero first.
    win::resetBeepCount();
    win::Beep();
    win::Beep();
    EXPECT_EQ(win::beepCount(), 2);
}

class WinPendingInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        edit = new QLineEdit(&form);
        stop = new QPushButton("&Interrompre", &form);
        layout->addWidget(edit);
        layout->addWidget(stop);
        form.show();
        edit->setFocus();
        // Delivers the events caused by showing and focusing now, so that they do not mix with
        // what the test posts.
        QCoreApplication::processEvents();
    }
    void postKey(int key, const QString& text = QString())
    {
        // Posted events wait in Qt's queue, which owns and deletes them; they must therefore come
        // from new.
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
    void postClick(QWidget* target)
    {
        const QPointF p(1, 1);
        const QPointF g = target->mapToGlobal(p);
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }
    QWidget form;
    QLineEdit* edit = nullptr;
    QPushButton* stop = nullptr;
};

TEST_F(WinPendingInputTest, EscIsReportedAndNoInputReachesWidgets)
{
    postKey(Qt::Key_A, "a");
    postKey(Qt::Key_Escape);
    EXPECT_TRUE(TraiteMessagesAttente(27, &form));
    EXPECT_EQ(edit->text(), ""); // removed, not dispatched
    EXPECT_FALSE(TraiteMessagesAttente(27, &form)); // the queue is empty now
}

TEST_F(WinPendingInputTest, OtherKeysAreDroppedWithoutAnswer)
{
    postKey(Qt::Key_B, "b");
    EXPECT_FALSE(TraiteMessagesAttente(27, &form));
    EXPECT_EQ(edit->text(), "");
}

TEST_F(WinPendingInputTest, ClickOnTheWindowCountsButDoesNotPress)
{
    int clicked = 0;
    QObject::connect(stop, &QPushButton::clicked, [&] { ++clicked; });
    postClick(stop);
    // A click on the widget passed in answers true, yet the press is taken off the queue and the
    // button never emits clicked. The same click does not count for another window, as checked
    // below.
    EXPECT_TRUE(TraiteMessagesAttente(27, stop));
    EXPECT_EQ(clicked, 0);

    QWidget other;
    other.show();
    postClick(stop);
    EXPECT_FALSE(TraiteMessagesAttente(27, &other));
}

TEST_F(WinPendingInputTest, TimersStillRun)
{
    bool fired = false;
    // A zero timer fires once events are processed, so the call has to run timers while it holds
    // back input.
    QTimer::singleShot(0, [&] { fired = true; });
    TraiteMessagesAttente(27, &form);
    EXPECT_TRUE(fired);
}

} // namespace
