#include "documents/bodywindow/SideFormsFixture.h"

#include "core/format/Arrondit.h"
#include "core/settings/DocumentSettings.h"
#include "documents/detailwindow/frmDFDetail.h"
#include "documents/editor/ModifValeurLigne.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "support/FormTexts.h"

using namespace body;

namespace {

// The work on line 3 (quantity 2) gets priced contents: 3 blocks of
// parpaing (line 5), and 1.5 hours of labour (line 7, inside the
// sub-work of line 6).
class DetailWindowTest : public SideFormsTest {
protected:
    bool openPriced(double qteOuvrage = 2)
    {
        if (!openBody())
            return false;
        LineStore& store = corps->document().store();
        LigneDocument& parpaing = store.at(5);
        parpaing.Qte = 3;
        // Three decimals make rounding matter: 3 × 1.115 = 3.345 and 1.5 × 20.335 = 30.5025 do not
        // fall on whole cents.
        parpaing.Prix.Deb = parpaing.Prix.Pr = 1.115;
        parpaing.Prix.Pv = parpaing.Prix.PvNet = 2.005;
        LigneDocument& enduit = store.at(6);
        enduit.Qte = 1;
        LigneDocument& pose = store.at(7);
        pose.Qte = 1.5;
        pose.Temps = 1;
        pose.Prix.Deb = pose.Prix.Pr = 20.335;
        pose.Prix.Pv = pose.Prix.PvNet = 30.335;
        store.at(3).Qte = qteOuvrage;
        // The assignments above touch single lines only, so the work and its section keep their
        // old totals until this recomputation.
        recomputeAllBlocks(corps->document());
        detail = new frmDFDetail;
        detail->InitForm(corps, nullptr, [this](int ligne) { changed << ligne; });
        return true;
    }
    // The detail of the work, shown and active.
    void showDetail(bool locked = false, const QString& titre = QString())
    {
        detail->ActiveForm(3, locked, titre);
        // The keyboard focus only works in an active window, and typeInto and the F5 test rely on
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(detail));
    }
    double field(int i) const { return detail->Saisie[size_t(i)]->valeur(); }
    // The `leave` key ends the entry: Tab moves on to another field, while Return on the total
    // time also closes the window.
    void typeInto(int i, const QString& value, Qt::Key leave = Qt::Key_Tab)
    {
        ctl::StdSais* s = detail->Saisie[size_t(i)];
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, value);
        QTest::keyClick(s, leave);
    }

    // A QPointer does not own the window, but turns null if the window is destroyed.
    QPointer<frmDFDetail> detail;
    QList<int> changed;
};

TEST_F(DetailWindowTest, TheThreeCostsOfAWorkAddUpToItsCostInUnitAndTotalValues)
{
    ASSERT_TRUE(openPriced());
    showDetail(false, QStringLiteral("[Mur]"));
    ASSERT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("Détail [Mur] (valeur unitaire)"));
    const LigneDocument& work = at(3);
    ASSERT_GT(work.Prix.Deb, 0);
    // The fields go by threes: 0 to 2 add up to the work's Deb, 3 to 5 to its Pr and 6 to 8 to its
    // Pv.
    EXPECT_NEAR(field(0) + field(1) + field(2), work.Prix.Deb, 1e-9);
    EXPECT_NEAR(field(3) + field(4) + field(5), work.Prix.Pr, 1e-9);
    EXPECT_NEAR(field(6) + field(7) + field(8), work.Prix.Pv, 1e-9);
    EXPECT_EQ(field(2), 0);
    // The two shares make up 100 percent; the tolerance leaves room for the rounding of each.
    EXPECT_NEAR(field(11) + field(12), 100, 0.02);
    // Field 18 shows the quantity of the work, and is hidden once the window switches to total
    // values.
    EXPECT_DOUBLE_EQ(field(18), 2);
    EXPECT_TRUE(detail->Saisie[18]->isVisible());

    QTest::keyClick(detail->Saisie[frmDFDetail::kLabourTime], Qt::Key_F5);
    EXPECT_TRUE(detail->totalMode());
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("Détail [Mur] (valeurs totales)"));
    EXPECT_EQ(detail->Bouton[1]->text(), QStringLiteral("Valeur unitaire;F5"));
    EXPECT_FALSE(detail->Saisie[18]->isVisible());
    // The total is multiplied by the quantity first and rounded to two decimals afterwards. The
    // three parts must add up to that rounded figure, so rounding may not leave a cent between
    // them and the total.
    EXPECT_NEAR(field(0) + field(1) + field(2), Arrondit(work.Prix.Deb * 2, 2), 1e-9);
    EXPECT_NEAR(field(14), Arrondit(work.Prix.Deb * 2, 2), 1e-9);
    // The focus comes back to the field that had it.
    detail->Saisie[frmDFDetail::kLabourTime]->setFocus();
    QTest::keyClick(detail->Saisie[frmDFDetail::kLabourTime], Qt::Key_F5);
    EXPECT_FALSE(detail->totalMode());
    EXPECT_EQ(QApplication::focusWidget(), detail->Saisie[frmDFDetail::kLabourTime]);
}

TEST_F(DetailWindowTest, AWorkOfQuantityOneCannotBeSwitchedToTotalValues)
{
    ASSERT_TRUE(openPriced(1));
    showDetail();
    // With a quantity of 1 the unit and total values are the same, so the switch is disabled; both
    // the key and the mouse are tried.
    EXPECT_FALSE(detail->Bouton[1]->isEnabled());
    QTest::keyClick(detail->Saisie[frmDFDetail::kLabourTime], Qt::Key_F5);
    QTest::mouseClick(detail->Bouton[1], Qt::LeftButton);
    EXPECT_FALSE(detail->totalMode());
    EXPECT_EQ(detail->windowTitle(), QStringLiteral("Détail (valeur unitaire)"));
}

TEST_F(DetailWindowTest, TwiceTheLabourTimeDoublesTheLabourOfTheWorkAndIsSaved)
{
    ASSERT_TRUE(openPriced());
    showDetail();
    EXPECT_DOUBLE_EQ(field(frmDFDetail::kLabourTime), 1.5);
    const double pv = at(1).Prix.Pv;
    typeInto(frmDFDetail::kLabourTime, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(at(7).Qte, 3);
    EXPECT_DOUBLE_EQ(at(5).Qte, 3);
    EXPECT_DOUBLE_EQ(field(frmDFDetail::kLabourTime), 3);
    EXPECT_DOUBLE_EQ(at(3).Temps, 3);
    // The work and its section follow, and the information is told.
    EXPECT_GT(at(1).Prix.Pv, pv);
    EXPECT_EQ(changed, QList<int>{3});
    EXPECT_TRUE(corps->document().modified());
    // Enter on the total time validates the window.
    typeInto(frmDFDetail::kTotalTime, QStringLiteral("3"), Qt::Key_Return);
    EXPECT_FALSE(detail->isVisible());
    press(Qt::Key_F2, Qt::ControlModifier);
    // The row is found by its label; the doubled quote is the SQL escape for an apostrophe.
    EXPECT_EQ(value(QStringLiteral("SELECT Qte FROM DevisLigne WHERE Code = 'D0001' AND Libelle = 'Pose de l''enduit'"))
                  .toDouble(),
              3);
}

TEST_F(DetailWindowTest, EquipmentTimeComesBackWhenTheCompanyDoesNotCountIt)
{
    // The test only means something with this setting off, so it stops here if the default ever
    // changes.
    ASSERT_FALSE(documentSettings().TempsMat);
    ASSERT_TRUE(openPriced());
    showDetail();
    // The text shown is compared, not the number, so the field must come back exactly as it was
    // displayed.
    const QString avant = detail->Saisie[frmDFDetail::kEquipmentTime]->Text();
    typeInto(frmDFDetail::kEquipmentTime, QStringLiteral("4"));
    EXPECT_EQ(detail->Saisie[frmDFDetail::kEquipmentTime]->Text(), avant);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_DOUBLE_EQ(at(7).Qte, 1.5);
}

TEST_F(DetailWindowTest, LockedTheTimesCannotBeTyped)
{
    ASSERT_TRUE(openPriced());
    showDetail(true);
    for (int i : {frmDFDetail::kLabourTime, frmDFDetail::kEquipmentTime, frmDFDetail::kTotalTime})
        EXPECT_FALSE(detail->Saisie[size_t(i)]->isEnabled()) << i;
    // The time fields are disabled, so Escape is sent to a button; a locked window can still be
    // closed.
    QTest::keyClick(detail->Bouton[0], Qt::Key_Escape);
    EXPECT_FALSE(detail->isVisible());
}

TEST_F(DetailWindowTest, TextsFitAtEveryScale)
{
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmDFDetail"), [] { return new frmDFDetail; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
