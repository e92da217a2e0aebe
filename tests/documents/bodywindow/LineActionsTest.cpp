#include "BodyWindowFixture.h"

#include "documents/bodywindow/CellEntry.h"

using namespace body;

namespace {

class LineActionsTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installCellEntry();
    }
    QString types() const
    {
        QString t;
        const LineStore& s = corps->document().store();
        for (int i = 1; i <= s.count(); ++i)
            t += s.line(i).Type;
        return t;
    }
};

TEST_F(LineActionsTest, F9AndShiftF9InsertLinesAndAreRefusedWhereNothingCanGo)
{
    ASSERT_TRUE(openBody());
    ASSERT_EQ(types(), QStringLiteral("TFO\u00D6FoMST EA"));
    press(Qt::Key_Down);
    ASSERT_EQ(line(), 2);
    press(Qt::Key_F9);
    EXPECT_EQ(types(), QStringLiteral("T FO\u00D6FoMST EA"));
    EXPECT_EQ(line(), 2) << "the cursor stays on the new line";
    EXPECT_EQ(corps->document().store().line(2).IdTranche, QStringLiteral("01"));
    EXPECT_EQ(corps->screen().lineAt(3), 3);
    EXPECT_TRUE(corps->document().modified());

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(line(), 4);
    press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(types(), QStringLiteral("T FEO\u00D6FoMST EA")) << "a text under the supply above";
    EXPECT_EQ(line(), 4);
    EXPECT_EQ(win::beepCount(), 0);

    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(line(), 6);
    press(Qt::Key_F9);
    EXPECT_EQ(types(), QStringLiteral("T FEO\u00D6\u00D6FoMST EA")) << "slipped into the work's text, it continues it";
    press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(types(), QStringLiteral("T FEO\u00D6\u00D6\u00D6FoMST EA"));

    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_F9, Qt::ShiftModifier);
    press(Qt::Key_Down);
    press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(win::beepCount(), 2) << "nothing above the first line; no text under a section heading";
    EXPECT_EQ(corps->document().store().count(), 16);
    corps->document().store().checkInvariants();
}

} // namespace
