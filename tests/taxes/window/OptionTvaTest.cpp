/*
 * Tests the window that asks how VAT is declared, through two boxes of which one is ticked at a
 * time. open passes ActiveForm the label index, the starting type and whether the choice is
 * locked; the tests then act on the window and read GetTypeTva once it is hidden. True stands for
 * the box TVA[0] and false for TVA[1]. Closing does not delete the window, so the fixture does.
 */
#include "platform/ctl/StdBout.h"
#include "support/FormTexts.h"
#include "taxes/window/OptionTVA.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class OptionTvaTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The QPointer is null when a test has deleted its window or never opened one, and
        // deleting null does nothing.
        delete option;
        QCoreApplication::processEvents();
    }
    void open(int indexLib, bool type, bool disabled)
    {
        option = new OptionTVA;
        option->ActiveForm(nullptr, indexLib, type, disabled);
        option->activateWindow();
        QApplication::setActiveWindow(option);
        QCoreApplication::processEvents();
    }
    QPointer<OptionTVA> option;
};

TEST_F(OptionTvaTest, LockedDocumentShowsItsTypeAndValidatesIt)
{
    open(1, true, true);
    EXPECT_TRUE(option->TVA[0]->isChecked());
    EXPECT_FALSE(option->TVA[1]->isChecked());
    EXPECT_FALSE(option->TVA[0]->isEnabled());
    EXPECT_FALSE(option->TVA[1]->isEnabled());
    QTest::mouseClick(option->Bouton[1], Qt::LeftButton);
    EXPECT_FALSE(option->isVisible());
    EXPECT_TRUE(option->GetTypeTva());
}

TEST_F(OptionTvaTest, QuitKeepsTheGivenTypeValidateTakesTheTickedBox)
{
    open(2, false, false);
    QTest::mouseClick(option->TVA[0], Qt::LeftButton);
    EXPECT_TRUE(option->TVA[0]->isChecked());
    EXPECT_FALSE(option->TVA[1]->isChecked());
    // TVA[0] is ticked at this point, yet Escape must give back the false passed to open.
    QTest::keyClick(option, Qt::Key_Escape);
    EXPECT_FALSE(option->isVisible());
    EXPECT_FALSE(option->GetTypeTva());

    open(2, false, false);
    QTest::mouseClick(option->TVA[1], Qt::LeftButton); // unticking one ticks the other
    EXPECT_TRUE(option->TVA[0]->isChecked());
    // F2 validates, so this time the ticked TVA[0] turns the given false into true.
    QTest::keyClick(option, Qt::Key_F2);
    EXPECT_TRUE(option->GetTypeTva());
}

TEST_F(OptionTvaTest, LabelsFollowTheCallersIndex)
{
    // Index 7 takes its first label from the case of 2 and its second from the case of 1, so an
    // index outside 0 to 2 does not fall back on one single row.
    const struct {
        int index;
        const char* first;
        const char* second;
    } cases[] = {
        {0, "Déclaration de TVA sur encaissement / décaissement", "Déclaration de TVA sur débit / crédit"},
        {1, "Déclaration de TVA sur les encaissements", "Déclaration de TVA sur les débits"},
        {2, "Déclaration de TVA sur les décaissements", "Déclaration de TVA sur les crédits"},
        {7, "Déclaration de TVA sur les décaissements", "Déclaration de TVA sur les débits"},
    };
    for (const auto& c : cases) {
        open(c.index, false, false);
        EXPECT_EQ(option->Texte[0]->text(), QString::fromUtf8(c.first)) << c.index;
        EXPECT_EQ(option->Texte[1]->text(), QString::fromUtf8(c.second)) << c.index;
        option->Bouton_Click(0);
        delete option;
    }
}

TEST_F(OptionTvaTest, AskingWaitsForTheWindowToClose)
{
    // Planned before the call, because demande returns only once the window is closed. The timer
    // fires while it waits, ticks the second box and validates, which turns the given true into
    // false.
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<OptionTVA*>(w); o && o->isVisible()) {
                o->TVA[1]->setChecked(true);
                o->Bouton_Click(1);
            }
    });
    EXPECT_FALSE(OptionTVA::demande(nullptr, 1, true));
}

TEST_F(OptionTvaTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("OptionTVA"), [] {
        auto* w = new OptionTVA;
        w->ActiveForm(nullptr, 0, true);
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
