/*
 * Selects lines of the estimate by row header and by Ctrl+A, and checks what a selection allows,
 * forbids and deletes; a last test hands the sections to a recap. A selection shows in three
 * places that must agree: the range the window reports, the mark on each line and the enabled
 * state of the buttons. While it lasts, inserting is refused with a beep, and Esc or a confirmed
 * deletion ends it.
 */
#include "BodyWindowFixture.h"

#include "documents/bodywindow/CellEntry.h"
#include "documents/editor/SectionRecap.h"
#include "platform/ctl/StdBout.h"

using namespace body;

namespace {

class LineSelectionTest : public BodyWindowTest {
protected:
    void SetUp() override
    {
        BodyWindowTest::SetUp();
        installCellEntry();
    }
    void clickRowHeader(int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint at(BodyGrid::kRowHeaderWidth / 2, corps->grid()->cellRect(row, 0).center().y());
        QTest::mouseClick(corps->grid(), Qt::LeftButton, mods, at);
    }
    // The enabled buttons, "x" for each.
    QString buttons() const
    {
        QString t;
        for (const ctl::StdBout* b : corps->Bouton)
            t += b->isEnabled() ? u'x' : u'.';
        return t;
    }
    // Gives the bounds the same type as the window's selection, so that they can be compared with
    // it directly, an absent selection included.
    std::optional<std::pair<int, int>> range(int first, int last) const { return std::make_pair(first, last); }
    QString types() const
    {
        QString t;
        const LineStore& s = corps->document().store();
        for (int i = 1; i <= s.count(); ++i)
            t += s.line(i).Type;
        return t;
    }
};

TEST_F(LineSelectionTest, RowHeaderClicksSelectLinesThatDisableButtonsAndInsertingUntilEsc)
{
    ASSERT_TRUE(openBody());
    EXPECT_EQ(corps->selection(), std::nullopt);
    EXPECT_EQ(buttons(), QStringLiteral("xxxxxxxxxxx"));

    clickRowHeader(2);
    EXPECT_EQ(corps->selection(), range(2, 2));
    EXPECT_EQ(buttons(), QStringLiteral("xxx.......x"));
    clickRowHeader(5, Qt::ShiftModifier);
    EXPECT_EQ(corps->selection(), range(2, 5));
    EXPECT_TRUE(Selectionne(corps->document().store().line(4)));

    const int count = corps->document().store().count();
    press(Qt::Key_F9);
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(win::beepCount(), 2);
    EXPECT_EQ(corps->document().store().count(), count);
    EXPECT_FALSE(corps->document().store().line(2).Drapeaux.Variante);
    // Calling the handler directly passes over the disabled button, so the handler has to refuse
    // by itself.
    corps->Bouton_Click(7);
    EXPECT_EQ(win::beepCount(), 3) << "the Insérer button waits too";

    press(Qt::Key_Escape);
    EXPECT_EQ(corps->selection(), std::nullopt);
    EXPECT_FALSE(Selectionne(corps->document().store().line(4)));
    EXPECT_EQ(buttons(), QStringLiteral("xxxxxxxxxxx"));
    EXPECT_TRUE(corps->isVisible()) << "Esc took the selection, not the window";

    // Select all stops at the last line that is not blank.
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Down);
    ASSERT_EQ(corps->document().store().count(), 13);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(corps->selection(), range(1, 12));
    EXPECT_EQ(buttons(), QStringLiteral("xxx.......x"));
    press(Qt::Key_Escape);
    EXPECT_EQ(buttons(), QStringLiteral("xxxxxxxxxxx"));
}

TEST_F(LineSelectionTest, F10AndDelDeleteTheSelectedLinesWithTheirBlocksOnceAnsweredOui)
{
    ASSERT_TRUE(openBody());
    QString question;
    int reponse = 2;
    // The answer is read through a reference, so changing the variable later changes the reply to
    // the next question.
    answer = [&](const QString& text) {
        question = text;
        return reponse;
    };
    clickRowHeader(2);
    clickRowHeader(3, Qt::ShiftModifier);
    press(Qt::Key_Delete);
    EXPECT_EQ(question, QStringLiteral("Confirmez-vous la suppression de la sélection ?"));
    EXPECT_EQ(types(), QStringLiteral("TFO\u00D6FoMST EA")) << "Non keeps them";
    EXPECT_EQ(corps->selection(), range(2, 3));

    reponse = 1;
    press(Qt::Key_F10);
    EXPECT_EQ(types(), QStringLiteral("TST EA")) << "the work goes with its contents";
    EXPECT_EQ(corps->selection(), std::nullopt);
    EXPECT_EQ(line(), 2);
    EXPECT_EQ(buttons(), QStringLiteral("xxxxxxxxxxx"));
    EXPECT_TRUE(corps->document().modified());
    EXPECT_EQ(win::beepCount(), 0);
    corps->document().store().checkInvariants();

    press(Qt::Key_F2, Qt::ControlModifier);
    // Six lines remain but five rows, because the continuation text has none; row 0, the
    // out-of-section heading, is left out of the count.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM DevisLigne WHERE Code = 'D0001' AND NumLig > 0")).toInt(), 5);
}

// Stands for the recap form: records what the body hands it.
class RecapStub : public RecapReceiver {
public:
    void PutTabTr(int Indtr, const RecapEntry& e) override { puts << QStringLiteral("%1:%2").arg(Indtr).arg(e.ligne); }
    void ActiveForm(int NbTr, int RowSelect) override { shown << NbTr << RowSelect; }
    QStringList puts;
    QList<int> shown;
};

TEST_F(LineSelectionTest, F6HandsTheSectionsToTheRecapWhichBringsTheCursorToAHeading)
{
    RecapStub recap;
    windowHooks().recap = [&recap](frmDFCorps*) { return &recap; };
    ASSERT_TRUE(openBody());
    press(Qt::Key_End, Qt::ControlModifier);
    const int derniere = line();
    press(Qt::Key_F6);
    EXPECT_EQ(recap.puts, (QStringList{"-1:0", "1:1", "3:9"}));
    // The selected row counts from 0, so 1 is the second section, where Ctrl+End left the cursor.
    EXPECT_EQ(recap.shown, (QList<int>{2, 1})) << "two sections, the second one selected";

    corps->FromRecap(-1);
    EXPECT_EQ(line(), derniere) << "Quitter keeps the current line";
    // What comes back from the recap is a line number and not a section index: 9 is the second
    // heading, whose index is 3.
    corps->FromRecap(1);
    EXPECT_EQ(line(), 1);
    EXPECT_EQ(corps->document().store().current().Type, QChar(u'T'));
    corps->FromRecap(9);
    EXPECT_EQ(line(), 9);
    EXPECT_TRUE(corps->Cellule->isVisible());
    EXPECT_EQ(win::beepCount(), 0);
}

} // namespace
