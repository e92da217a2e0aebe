/*
 * Drives a total typed in the footer through the net prices and down to the saved rows. The base
 * is altered before anything is opened, because the body reads its lines from there. Opening the
 * footer goes through the body window, the typed total is taken when Tab leaves the field, and the
 * checks then run from the footer field to the body's line store and, after Ctrl+F2, to the base.
 */
#include "BodyWindowFixture.h"

#include "documents/footerwindow/frmDFPied.h"
#include "platform/ctl/StdSais.h"

namespace {

// The real body and footer on the estimate, its supply brought to one unit
// so that every cent of a net total can be reached: 12.50 + 1234 x 1.25.
class FooterActualisationWindowTest : public BodyWindowTest {
protected:
    FooterActualisationWindowTest() : BodyWindowTest({"Suivi"}) {}

    void SetUp() override
    {
        BodyWindowTest::SetUp();
        base->Execute(QStringLiteral("UPDATE Devis SET DossierEuro = False WHERE Code = 'D0001'"));
        base->Execute(QStringLiteral("UPDATE DevisLigne SET Qte = 1 WHERE Code = 'D0001' AND NumLig = 2"));
        // The stored sections carry the sums of their lines, as a save leaves them.
        base->Execute(QStringLiteral("UPDATE DevisLigne SET Qte = 1, Deb = 6.25, Pr = 6.25, Pv = 12.5, PvNet = 12.5 "
                                     "WHERE Code = 'D0001' AND NumLig = 1"));
        base->Execute(QStringLiteral("UPDATE DevisLigne SET Qte = 1, Deb = 771.25, Pr = 771.25, Pv = 1542.5, "
                                     "PvNet = 1542.5 WHERE Code = 'D0001' AND NumLig = 8"));
    }

    // Returns null when the body does not open, and may return a footer that is not visible. The
    // window has to be active before keys are sent, since the focus widget is looked up later.
    frmDFPied* openFooter()
    {
        if (!openBody())
            return nullptr;
        press(Qt::Key_F2);
        frmDFPied* pied = corps->footer();
        if (pied && pied->isVisible()) {
            pied->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(pied));
        }
        return pied;
    }
    static void typeInto(frmDFPied* pied, FooterField f, const QString& text)
    {
        // Selecting the old amount first makes the typed text replace it instead of being added to
        // it.
        ctl::StdSais* s = pied->field(f);
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, text);
        QTest::keyClick(s, Qt::Key_Tab);
    }
    double stored(const char* sql) { return value(QString::fromLatin1(sql)).toDouble(); }
};

TEST_F(FooterActualisationWindowTest, ATypedTotalHTChangesTheNetPricesAndTheFooterShowsAndSavesIt)
{
    frmDFPied* pied = openFooter();
    ASSERT_TRUE(pied);
    ASSERT_NEAR(pied->field(FooterField::TotalHT)->valeur(), 12.5 + 1542.5, 1e-9);

    typeInto(pied, FooterField::TotalHT, QStringLiteral("1700"));

    EXPECT_NEAR(pied->field(FooterField::TotalHT)->valeur(), 1700, 1e-9);
    EXPECT_NEAR(corps->InfosPied().TotalHT, 1700, 1e-9);
    const body::LineStore& s = corps->document().store();
    // At 9.3248 %, 1234 x 1.37 and the supply's 13.67 less the 4.25 over.
    EXPECT_NEAR(s.line(2).Prix.PvNet, 9.42, 1e-9);
    EXPECT_NEAR(s.line(2).Prix.Pv, 12.5, 1e-9) << "the sale price stays";
    for (int n = 1; n <= s.count(); ++n)
        if (s.line(n).Type == u'A') {
            EXPECT_NEAR(s.line(n).Prix.PvNet, 1.37, 1e-9);
        }
    EXPECT_TRUE(corps->document().modified());

    // After the Tab the focus may be nowhere or in another window; the key then goes to the footer
    // itself.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == pied ? focus : static_cast<QWidget*>(pied), Qt::Key_F2,
                    Qt::ControlModifier);

    EXPECT_NEAR(stored("SELECT TotalHT FROM Devis WHERE Code = 'D0001'"), 1700, 1e-9);
    // The rate comes from the two totals: 1700 / 1555 = 1.093248, so 9.3248 %.
    EXPECT_NEAR(stored("SELECT Actua FROM Devis WHERE Code = 'D0001'"), 9.3248, 1e-9);
    EXPECT_NEAR(stored("SELECT PvNet FROM DevisLigne WHERE Code = 'D0001' AND NumLig = 2"), 9.42, 1e-9);
}

} // namespace
