/*
 * Drives the recap window of an estimate as a user would, from the body grid with F6 and then with
 * keys and buttons in the window itself. The window lists the estimate's sections with two value
 * columns, one of them active, and can send the body back to a section's heading. Tests open and
 * sum the body first, since the figures come from its lines. What the window remembers is read
 * back from the saved parameters after it closes.
 */
#include "documents/bodywindow/SideFormsFixture.h"

#include "core/settings/Parametres.h"
#include "documents/editor/BodySettings.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/recapwindow/frmDFRecap.h"
#include "platform/runtime/Format.h"

#include "support/FormTexts.h"

#include <QHeaderView>
#include <QTableWidget>

using namespace body;

namespace {

// The estimate's two sections: "Gros oeuvre" on line 1, "Second oeuvre" on
// line 9, summed when the body opens.
class RecapWindowTest : public SideFormsTest {
protected:
    void SetUp() override
    {
        SideFormsTest::SetUp();
        installRecapWindow();
    }
    void TearDown() override
    {
        // The hook is static and a test's lambda captures its own local list by reference, so it
        // must be cleared before another test can call it.
        frmDFRecap::infosHook() = nullptr;
        SideFormsTest::TearDown();
    }

    // Returns false instead of asserting, so that the calling test can stop with ASSERT_TRUE. The
    // sums are recomputed explicitly, as the expected figures depend on them.
    bool openSummed()
    {
        if (!openBody())
            return false;
        recomputeAllBlocks(corps->document());
        return true;
    }
    frmDFRecap* recap() { return frmDFRecap::existing(corps); }
    // Dereferences the item directly, so it is only valid for rows that have one; rows below the
    // last section do, with empty text.
    QString cell(int row, int col) { return recap()->Grille->item(row, col)->text(); }
    QString title(int col) { return recap()->Grille->horizontalHeaderItem(col)->text(); }
    // The active column is recognisable by its white title, which is the only sign of it read
    // here.
    bool activeTitle(int col) { return recap()->Grille->horizontalHeaderItem(col)->foreground().color() == Qt::white; }
    void pressRecap(Qt::Key k) { QTest::keyClick(recap()->Grille, k); }
    static QString saved(const char* key) { return LitParametre(stationSection(), QStringLiteral("Devis:") + QLatin1String(key)); }
    QString amount(double v) { return runtime::Format(v, QStringLiteral("#,0.00;;#")); }
};

TEST_F(RecapWindowTest, WithoutSavedChoiceF6ShowsCostAndCostPriceOfEachSectionWithTheLeftColumnActive)
{
    ASSERT_TRUE(openSummed());
    ASSERT_EQ(saved("Recapitulatif"), QString());
    goTo(2, kDesignationColumn);
    press(Qt::Key_F6);
    ASSERT_TRUE(recap() && recap()->isVisible());
    EXPECT_EQ(recap()->windowTitle(), QStringLiteral("Récapitulatif ") + corps->windowTitle());
    EXPECT_EQ(title(2), QStringLiteral("Déboursé"));
    EXPECT_EQ(title(3), QStringLiteral("Prix Revient"));
    EXPECT_TRUE(activeTitle(2));
    EXPECT_FALSE(activeTitle(3));
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Gros oeuvre"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Second oeuvre"));
    // 3 × 6.25 of cement; 1,234 × 0.625 of scaffolding.
    EXPECT_EQ(cell(0, 2), QStringLiteral("18,75"));
    EXPECT_EQ(cell(1, 2), amount(771.25));
    EXPECT_EQ(cell(1, 3), amount(at(9).Prix.Pr));
    // The grid keeps a fixed number of rows however few sections there are; here two are filled
    // and the third is already blank.
    EXPECT_EQ(recap()->Grille->rowCount(), frmDFRecap::kRowsDrawn);
    EXPECT_EQ(cell(2, 1), QString());
    EXPECT_EQ(recap()->selectedRow(), 0);
    // The choice and the place are written as the window goes.
    pressRecap(Qt::Key_Escape);
    // The order is left column, right column, active grid column: cost is 5, cost price is 7, and
    // 2 is the left one of the two.
    EXPECT_EQ(saved("Recapitulatif"), QStringLiteral("5;7;2"));
    EXPECT_EQ(saved("PositionRecapitulatif").split(u';').size(), 2);
}

TEST_F(RecapWindowTest, AllerMakesTheSectionHeadingCurrentAndQuitterKeepsTheLine)
{
    ASSERT_TRUE(openSummed());
    goTo(2, kDesignationColumn);
    press(Qt::Key_F6);
    ASSERT_TRUE(recap());
    EXPECT_EQ(recap()->selectedRow(), 0);
    pressRecap(Qt::Key_Down);
    QTest::mouseClick(recap()->Bouton[1], Qt::LeftButton);
    EXPECT_FALSE(recap()->isVisible());
    EXPECT_EQ(line(), 9);

    goTo(12, kDesignationColumn);
    press(Qt::Key_F6);
    ASSERT_TRUE(recap()->isVisible());
    EXPECT_EQ(recap()->selectedRow(), 1);
    pressRecap(Qt::Key_Home);
    QTest::mouseClick(recap()->Bouton[0], Qt::LeftButton);
    EXPECT_FALSE(recap()->isVisible());
    EXPECT_EQ(line(), 12);

    // Enter goes too.
    press(Qt::Key_F6);
    pressRecap(Qt::Key_Up);
    pressRecap(Qt::Key_Return);
    EXPECT_EQ(line(), 1);
    EXPECT_EQ(win::beepCount(), 0);
}

TEST_F(RecapWindowTest, PlusAndMinusChangeTheActiveColumnAndTheChoiceIsKept)
{
    ASSERT_TRUE(openSummed());
    press(Qt::Key_F6);
    ASSERT_TRUE(recap());
    pressRecap(Qt::Key_Plus);
    // The column list counts from zero while modes count from one, so mode 6, reached from 5, is
    // entry 5.
    EXPECT_EQ(title(2), corps->document().columns()[5].longTitle());
    EXPECT_EQ(cell(1, 2), runtime::Format(at(9).Prix.Fg, QStringLiteral("#,0.0000;;#")));
    pressRecap(Qt::Key_Right);
    EXPECT_TRUE(activeTitle(3));
    EXPECT_FALSE(activeTitle(2));
    // Back from cost price: overheads are on the left, so cost.
    pressRecap(Qt::Key_Minus);
    EXPECT_EQ(title(3), QStringLiteral("Déboursé"));
    // The Modes button steps forwards, past the overheads held on the left.
    QTest::mouseClick(recap()->Bouton[3], Qt::LeftButton);
    EXPECT_EQ(title(3), QStringLiteral("Prix Revient"));
    pressRecap(Qt::Key_Escape);
    EXPECT_EQ(saved("Recapitulatif"), QStringLiteral("6;7;3"));
}

TEST_F(RecapWindowTest, ASavedChoiceComesBackAtTheNextLoad)
{
    // Must be written before F6, because the window reads the choice when it loads.
    EcritParametre(stationSection(), QStringLiteral("Devis:Recapitulatif"), QStringLiteral("10;17;3"));
    ASSERT_TRUE(openSummed());
    press(Qt::Key_F6);
    ASSERT_TRUE(recap());
    EXPECT_EQ(title(2), corps->document().columns()[9].longTitle());
    EXPECT_EQ(title(3), corps->document().columns()[16].longTitle());
    EXPECT_TRUE(activeTitle(3));
    EXPECT_EQ(cell(1, 2), amount(at(9).Prix.Pv));
}

TEST_F(RecapWindowTest, InfosOpensTheInformationOnTheSelectedSection)
{
    QList<int> asked;
    // Replaces the opening of the information form, so the test only records which line was asked
    // for.
    frmDFRecap::infosHook() = [&](frmDFCorps*, int ligne, const RecapEntry&) { asked << ligne; };
    ASSERT_TRUE(openSummed());
    press(Qt::Key_F6);
    pressRecap(Qt::Key_End);
    pressRecap(Qt::Key_F5);
    EXPECT_EQ(asked, QList<int>{9});
}

TEST_F(RecapWindowTest, TextsFitAtEveryScale)
{
    ASSERT_TRUE(openSummed());
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFRecap"), [this] {
        // A fresh window is built for the check instead of the one F6 opens, so InitForm is called
        // here by hand.
        auto* w = new frmDFRecap(corps);
        w->InitForm();
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
