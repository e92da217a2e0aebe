#include "BodyWindowFixture.h"

#include "documents/footerwindow/frmDFPied.h"

namespace {

// An invoice whose body and footer are open: the user closes every window
// at once, the header (and with it the body) first, then whatever is still
// showing, as the desktop does when the program's windows are all closed.
class BodyClosedUnderFooterTest : public BodyWindowTest {
protected:
    BodyClosedUnderFooterTest() : BodyWindowTest({"Suivi"}) {}

    void SetUp() override
    {
        BodyWindowTest::SetUp();
        document(QStringLiteral("Facture"), QStringLiteral("F0001"),
                 {{"CodeClient", "CL0001"}, {"CalculEuro", false}, {"DossierEuro", false}});
        auto rs = base->OpenRecordset(QStringLiteral("FactureLigne"), dao::dbOpenTable);
        int n = 1;
        for (LigneDocument l : {priced(u'F', QStringLiteral("Ciment"), 3, 12.5)}) {
            l.NumBuf = n;
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(QStringLiteral("F0001"));
            rs->Fields(QStringLiteral("NumLig")).SetValue(n++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
    }
};

TEST_F(BodyClosedUnderFooterTest, ClosingTheHeaderThenTheFooterInOneTurnTakesTheFooterAwayWithTheBody)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("F0001")));
    key(Qt::Key_F2);
    corps = frmDFCorps::of(form);
    ASSERT_TRUE(corps) << texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(corps));
    press(Qt::Key_F2);
    QPointer<frmDFPied> pied = corps->footer();
    ASSERT_TRUE(pied && pied->isVisible()) << texts.join(QLatin1Char('|')).toStdString();

    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(corps.isNull()) << "the body goes with its header";
    // Whatever the footer still shows is closed in the same turn: it must
    // not reach for the body that is gone.
    if (pied && pied->isVisible())
        pied->close();
    if (pied) {
        EXPECT_FALSE(pied->isVisible());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pied.isNull()) << "the footer goes with its body";
}

} // namespace
