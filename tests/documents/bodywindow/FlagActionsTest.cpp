/*
 * Sets and clears line flags from the keyboard and checks their effect on totals, on neighbouring
 * lines and on the saved rows. A test moves with goTo(), presses the shortcut, looks at the line
 * in the store through at(), then saves with Ctrl+F2 and compares the table. Store and table
 * number lines differently, because the lines that continue a text are not stored as rows of their
 * own.
 */
#include "BodyWindowFixture.h"

#include "documents/bodywindow/CellEntry.h"
#include "documents/editor/DesignationEdit.h"

using namespace body;

namespace {

// The fixture's lines: 1 T, 2 F (3 x 12.50), 3 O, 4 its text, 5 F,
// 6 o, 7 M, 8 S, 9 T, 10 free text, 11 its text, 12 A (1234 x 1.25).
class FlagActionsTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installCellEntry();
    }
    // Starts from the first line and steps down until n is reached. n must be a line the cursor
    // can get to, since nothing else ends the loop.
    void goTo(int n)
    {
        press(Qt::Key_Home, Qt::ControlModifier);
        while (line() < n)
            press(Qt::Key_Down);
        ASSERT_EQ(line(), n);
    }
    const LigneDocument& at(int n) const { return corps->document().store().line(n); }
    QString storedFlags(const char* field)
    {
        QString t;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT %1 FROM DevisLigne WHERE Code = 'D0001' AND NumLig > 0 "
                                                     "ORDER BY NumLig")
                                          .arg(QLatin1String(field)),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            t += rs->Fields(0).Value().toBool() ? u'x' : u'.';
        return t;
    }
};

TEST_F(FlagActionsTest, CtrlNAndCtrlEFlagABlockAndTheSavedLinesKeepTheFlags)
{
    ASSERT_TRUE(openBody());
    goTo(2);
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(at(2).Drapeaux.Variante);
    EXPECT_DOUBLE_EQ(at(1).Prix.Deb, 0) << "the section's only priced line left it";
    EXPECT_DOUBLE_EQ(at(8).Prix.Pv, 0) << "and its subtotal";
    EXPECT_TRUE(corps->document().modified());
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(at(2).Drapeaux.Variante);
    EXPECT_DOUBLE_EQ(at(1).Prix.Deb, 3 * 6.25);
    EXPECT_DOUBLE_EQ(at(8).Prix.Pv, 37.5);
    press(Qt::Key_N, Qt::ControlModifier);

    // From the work's text: the work and all it holds.
    goTo(4);
    press(Qt::Key_E, Qt::ControlModifier);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(at(n).Drapeaux.NonEdit, n >= 3 && n <= 7) << n;
    EXPECT_EQ(line(), 4);
    press(Qt::Key_Down);
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(at(5).Drapeaux.NonEdit) << "a component of a not printed work stays so";
    // The count is absolute, so it also shows that the earlier shortcuts made no sound.
    EXPECT_EQ(win::beepCount(), 1);

    press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_FALSE(corps->document().modified());
    EXPECT_EQ(storedFlags("Variante"), QStringLiteral(".x........"));
    EXPECT_EQ(storedFlags("NonEdit"), QStringLiteral("..xxxx...."));
    corps->document().store().checkInvariants();
}

TEST_F(FlagActionsTest, CtrlPTogglesAPageBreakButNotInsideATextAndCtrlLReflowsTheDesignation)
{
    ASSERT_TRUE(openBody());
    goTo(4);
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(at(4).Drapeaux.SautPage);
    EXPECT_EQ(texts.filter(QStringLiteral("saut de page")),
              QStringList{"L'insertion d'un saut de page n'est pas\nautorisé à l'intérieur d'un libellé."});
    EXPECT_EQ(win::beepCount(), 0);
    EXPECT_FALSE(corps->document().modified());

    goTo(2);
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(at(2).Drapeaux.SautPage);
    EXPECT_TRUE(corps->document().modified());
    EXPECT_FALSE(corps->pagination().current());

    // The work's hard break goes: its designation runs on.
    goTo(3);
    ASSERT_TRUE(at(3).Drapeaux.SautLigne);
    press(Qt::Key_L, Qt::ControlModifier);
    const QString suivie = QStringLiteral("Mur en parpaings de vingt centimètres enduit deux faces");
    EXPECT_EQ(designationText(corps->document().store(), 3), suivie);
    EXPECT_EQ(line(), 3);
    corps->document().store().checkInvariants();

    press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(value(QStringLiteral("SELECT Libelle FROM DevisLigne WHERE Code = 'D0001' AND NumLig = 3")).toString(),
              suivie);
    EXPECT_EQ(storedFlags("SautPage"), QStringLiteral(".x........"));
}

} // namespace
