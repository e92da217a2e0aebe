/*
 * Checks which kind of purge and how many days the fax purge window returns, by showing it modally
 * and acting on it from a timer. Each test passes ask() the gestures to make and then examines the
 * Answer it brings back.
 */
#include "fax/window/frmPurgeFax.h"
#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"

#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Answer {
    bool validated = false;
    QString kind;
    // Starts at a value no test expects, so a count that was not filled in shows up.
    int days = -1;
};

Answer ask(const std::function<void(frmPurgeFax&)>& act)
{
    frmPurgeFax w;
    // GetStylePurge blocks until the window closes, so the gestures are queued beforehand and run
    // inside its event loop. `act` has to close the window, or the call would not return.
    QTimer::singleShot(0, [&] { act(w); });
    Answer a;
    a.validated = w.GetStylePurge(a.kind, a.days);
    return a;
}

} // namespace

TEST(frmPurgeFaxTest, CancelledSendingsByDefaultWithTheDaysFieldOff)
{
    const Answer a = ask([](frmPurgeFax& w) {
        EXPECT_TRUE(w.Suppr[0]->isChecked());
        EXPECT_FALSE(w.Saisie->isEnabled());
        EXPECT_EQ(w.Saisie->Text(), QStringLiteral("15"));
        QTest::keyClick(&w, Qt::Key_F2);
    });
    EXPECT_TRUE(a.validated);
    EXPECT_EQ(a.kind, QStringLiteral("ANNUL"));
    // The field shows 15 but is disabled, so its content is not returned.
    EXPECT_EQ(a.days, 0);
}

TEST(frmPurgeFaxTest, OlderLinesTakeTheDaysTyped)
{
    const Answer a = ask([](frmPurgeFax& w) {
        // Clicks near the left edge, at the button's mark, because the middle of a wide radio
        // button can lie outside its active area.
        QTest::mouseClick(w.Suppr[1], Qt::LeftButton, {}, QPoint(5, w.Suppr[1]->height() / 2));
        ASSERT_TRUE(w.Saisie->isEnabled());
        w.Saisie->setFocus();
        w.Saisie->SetText(QStringLiteral("30"));
        QTest::keyClick(w.Saisie, Qt::Key_F2);
    });
    EXPECT_TRUE(a.validated);
    EXPECT_EQ(a.kind, QStringLiteral("DUREE"));
    EXPECT_EQ(a.days, 30);
}

TEST(frmPurgeFaxTest, QuitterAnswersFalse)
{
    const Answer a = ask([](frmPurgeFax& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    EXPECT_FALSE(a.validated);
}

TEST(frmPurgeFaxTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmPurgeFax"), [] { return new frmPurgeFax; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}
