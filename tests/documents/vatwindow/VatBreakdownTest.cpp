/*
 * Drives the VAT breakdown window from an open document footer and compares what it shows with the
 * totals the engine stored. The fixture saves one invoice and one estimate, opens a footer on
 * either, and reaches the breakdown by key or by button. From an invoice the breakdown can open a
 * further declaration window, whose choice travels back through the breakdown to the footer only
 * when the breakdown is quit. That declaration window holds up the call that opens it, so the
 * tests act on it from a timer started beforehand.
 */
#include "documents/footerwindow/FooterWindowFixture.h"

#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/vatwindow/VatWindows.h"
#include "documents/vatwindow/frmDFTva.h"
#include "support/FormTexts.h"
#include "taxes/window/OptionTVA.h"

#include <QCheckBox>
#include <QTimer>

namespace {

// Half a cent: two amounts closer than this are the same once rounded to cents.
constexpr double kCent = 0.005;

// An invoice with supplies on VAT codes 1 and 2 and two footer lines, its
// totals stored by the engine, its footer open with the VAT windows in place.
class VatBreakdownTest : public FooterWindowTest {
protected:
    // The VAT windows are installed before any footer is opened, since the footer's Alt+T has to
    // find them. The estimate carries a single VAT code and no footer line, as only its buttons
    // are examined.
    void SetUp() override
    {
        FooterWindowTest::SetUp();
        vatwindows::install();
        addDocument(QStringLiteral("Facture"), QStringLiteral("F0001"),
                    {priced(1, 60, 80, 100, 1), priced(2, 100, 120, 150, 2)});
        addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 1, true, -10);
        addFooterLine(QStringLiteral("Facture"), QStringLiteral("F0001"), 2, false, 50);
        addDocument(QStringLiteral("Devis"), QStringLiteral("D0001"), {priced(1, 60, 80, 100, 1)});
    }
    void TearDown() override
    {
        // The analysis goes before the footer it is opened over.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmDFTva*>(w) || qobject_cast<OptionTVA*>(w))
                delete w;
        FooterWindowTest::TearDown();
    }
    // Alt+T from the footer.
    frmDFTva* analysis()
    {
        press(Qt::Key_T, Qt::AltModifier);
        return shownAnalysis();
    }
    // Returns the visible breakdown, or null if there is none, so callers assert on it first. It
    // is activated and waited for because the tests then send it key presses.
    static frmDFTva* shownAnalysis()
    {
        frmDFTva* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmDFTva*>(w); t && t->isVisible())
                window = t;
        if (window) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
    // Does not wait or activate: it is called while the option window is already running, or to
    // check that none came up.
    static OptionTVA* shownOption()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<OptionTVA*>(w); o && o->isVisible())
                return o;
        return nullptr;
    }
};

TEST_F(VatBreakdownTest, TheBreakdownIsTheEnginesStoredTotals)
{
    // The engine has to store its totals before the header row is read, otherwise the comparison
    // would use the columns as they stood earlier.
    ASSERT_TRUE(CalculeTotauxDocument(*base, QStringLiteral("FACCLI"), QStringLiteral("F0001"), 1.0));
    auto row = openDocumentHeader(*base, QStringLiteral("Facture"), QStringLiteral("F0001"));
    ASSERT_TRUE(row);
    const auto stored = [&](const QString& name) { return readColumn(*row, name, 0.0).toDouble(); };
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0001")));
    frmDFTva* window = analysis();
    ASSERT_TRUE(window);
    // The row index is the VAT code itself. Row 0 stands for no VAT and row 6 holds the totals.
    for (int code : {1, 2}) {
        EXPECT_NEAR(window->HTNet[size_t(code)]->valeur(), stored(QStringLiteral("HTNet%1").arg(code)), kCent) << code;
        EXPECT_NEAR(window->TVA[size_t(code)]->valeur(), stored(QStringLiteral("TVA%1").arg(code)), kCent) << code;
    }
    // Guards the fixture itself: 2 x 150 = 300, less 10 % is 270, plus 50 is 320. Without an
    // amount on code 2 the loop above could pass by comparing zeros.
    EXPECT_NEAR(stored(QStringLiteral("HTNet2")), 320, kCent) << "the fixture holds two codes";
    EXPECT_NEAR(window->HTNet[6]->valeur(), stored(QStringLiteral("TotalHTNet")), kCent);
    EXPECT_NEAR(window->TVA[6]->valeur(), stored(QStringLiteral("TotalTVA")), kCent);
    EXPECT_EQ(window->Taux[0]->text(), QStringLiteral("Aucun"));
    EXPECT_EQ(window->Code[6]->text(), QStringLiteral("Total"));
    EXPECT_DOUBLE_EQ(window->TVA[0]->valeur(), 0);
    EXPECT_EQ(window->Taux[2]->text(), QStringLiteral("20,00"));
}

TEST_F(VatBreakdownTest, AnInvoicesDeclarationOptionGoesBackToTheFooterOnQuitting)
{
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0001")));
    ASSERT_FALSE(pied->GetTypeTva());
    frmDFTva* window = analysis();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Bouton[0]->isVisible());
    // Starts at the opposite of the expected value, so the check below fails if the timer callback
    // never reaches the option window.
    bool boxesEnabled = false;
    QString firstLabel;
    // Must be armed before F7 is sent: the key press returns only once the option window is
    // closed, which the F2 in this callback does. An ASSERT in here leaves the lambda only, not
    // the test.
    QTimer::singleShot(50, window, [&] {
        OptionTVA* option = shownOption();
        ASSERT_TRUE(option);
        boxesEnabled = option->TVA[0]->isEnabled();
        firstLabel = option->Texte[0]->text();
        QTest::mouseClick(option->TVA[0], Qt::LeftButton);
        QTest::keyClick(option, Qt::Key_F2);
    });
    QTest::keyClick(window, Qt::Key_F7);
    EXPECT_TRUE(boxesEnabled);
    EXPECT_EQ(firstLabel, QStringLiteral("Déclaration de TVA sur les encaissements"));
    // The breakdown already holds the new choice while the footer still has the old one; Escape is
    // what hands it over and marks the footer as modified.
    EXPECT_TRUE(window->typeTva());
    EXPECT_FALSE(pied->GetTypeTva()) << "nothing goes back before quitting";
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(pied->GetTypeTva());
    EXPECT_TRUE(pied->modified());
}

TEST_F(VatBreakdownTest, ALockedInvoiceShowsItsOptionWithoutChangingIt)
{
    ASSERT_TRUE(openFooter(QStringLiteral("FACCLI"), QStringLiteral("F0001"), QStringLiteral("Facture validée")));
    ASSERT_TRUE(pied->IsPieceLock());
    ASSERT_TRUE(pied->isVisible()) << texts.join('|').toStdString();
    // Calls the footer's button handler directly instead of going through Alt+T.
    pied->BtnAna_Click(1);
    frmDFTva* window = shownAnalysis();
    ASSERT_TRUE(window);
    // Starts at true, so a callback that never ran shows up as a failure.
    bool boxesEnabled = true;
    QTimer::singleShot(50, window, [&] {
        OptionTVA* option = shownOption();
        ASSERT_TRUE(option);
        boxesEnabled = option->TVA[0]->isEnabled() || option->TVA[1]->isEnabled();
        option->Bouton_Click(1);
    });
    // Same path as F7: the call comes back after the callback has closed the option window.
    // Quitting the breakdown next must leave the footer's option and its modified flag untouched.
    window->Bouton_Click(0);
    EXPECT_FALSE(boxesEnabled);
    window->Bouton_Click(1);
    EXPECT_FALSE(pied->GetTypeTva());
    EXPECT_FALSE(pied->modified());
}

TEST_F(VatBreakdownTest, AnEstimateHasNoDeclarationButton)
{
    ASSERT_TRUE(openFooter(QStringLiteral("DEVCLI"), QStringLiteral("D0001")));
    frmDFTva* window = analysis();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->Bouton[0]->isVisible());
    EXPECT_FALSE(window->Bouton[0]->isEnabled());
    // The key must be refused along with the hidden button. No timer is armed, since no option
    // window is expected to need closing.
    QTest::keyClick(window, Qt::Key_F7);
    EXPECT_FALSE(shownOption());
    // The window may be deleted by its own closing, so it is followed through a QPointer and
    // either outcome, gone or hidden, is accepted.
    QPointer<frmDFTva> shown(window);
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_TRUE(!shown || !shown->isVisible());
}

TEST_F(VatBreakdownTest, TextsFitTheWindow)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFTva"), [] {
        auto* w = new frmDFTva;
        // Large amounts that agree with each other: 5.5 % of 1234567.89 is 67901.23, and the two
        // nets add up to 1333333.32. The window is filled without a footer behind it.
        ParCodeTva taux{0, 5.5, 20, 0, 0, 0};
        ParCodeTva ht{0, 1234567.89, 98765.43, 0, 0, 0};
        ParCodeTva tva{0, 67901.23, 19753.09, 0, 0, 0};
        w->ActiveForm(taux, ht, tva, 1333333.32, 87654.32, nullptr, QStringLiteral("FACCLI"));
        return w;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
