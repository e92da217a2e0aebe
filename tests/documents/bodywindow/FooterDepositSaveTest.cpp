#include "BodyWindowFixture.h"

#include "core/messages/ModalSeam.h"
#include "documents/footerwindow/frmDFPied.h"
#include "platform/ctl/StdSais.h"
#include "printing/Edition.h"

namespace {

// The real body and footer on an invoice of 600.00 without VAT: a deposit
// typed in the footer and saved by the footer itself lowers the amount
// still due in the same save, whichever way the footer saves.
enum class Path { CtrlF2, PageUp, Print };

class FooterDepositSaveTest : public BodyWindowTest, public ::testing::WithParamInterface<Path> {
protected:
    FooterDepositSaveTest() : BodyWindowTest({"Suivi"}) {}

    void SetUp() override
    {
        BodyWindowTest::SetUp();
        document(QStringLiteral("Facture"), QStringLiteral("F0001"),
                 {{"CodeClient", "CL0001"}, {"CalculEuro", false}, {"DossierEuro", false}});
        // Invoiced in full; the supply 3 x 12.50 and the equipment 450 x 1.25,
        // the sections carrying the sums of their lines as a save leaves them.
        auto rs = base->OpenRecordset(QStringLiteral("FactureLigne"), dao::dbOpenTable);
        int n = 1;
        for (LigneDocument l : fixtureLines()) {
            if (l.Type == u'A')
                l.Qte = 450;
            if (l.Type == u'T') {
                const bool premiere = n == 1;
                l.Qte = 1;
                l.Prix.Deb = l.Prix.Pr = premiere ? 18.75 : 281.25;
                l.Prix.Pv = l.Prix.PvNet = premiere ? 37.5 : 562.5;
            }
            l.QteOrig = l.Qte;
            l.PvOrig = l.Prix.Pv;
            l.Avt = 100;
            l.NumBuf = n;
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(QStringLiteral("F0001"));
            rs->Fields(QStringLiteral("NumLig")).SetValue(n++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
    }
    double stored(const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM Facture WHERE Code = 'F0001'").arg(QLatin1String(column))).toDouble();
    }
};

TEST_P(FooterDepositSaveTest, TheFootersOwnSaveMovesTheAmountStillDueWithTheDeposit)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("F0001")));
    key(Qt::Key_F2);
    corps = frmDFCorps::of(form);
    ASSERT_TRUE(corps) << texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(corps));
    press(Qt::Key_F2);
    frmDFPied* pied = corps->footer();
    ASSERT_TRUE(pied && pied->isVisible()) << texts.join(QLatin1Char('|')).toStdString();
    pied->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pied));
    ASSERT_NEAR(stored("NetAPayer"), 600, 1e-9) << texts.join(QLatin1Char('|')).toStdString();

    ctl::StdSais* acompte = pied->field(FooterField::Acompte);
    acompte->setFocus();
    acompte->selectAll();
    QTest::keyClicks(acompte, QStringLiteral("152,45"));
    QTest::keyClick(acompte, Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && focus->window() == pied ? focus : static_cast<QWidget*>(pied);
    // Printing is cancelled at the print dialog, after its save.
    modal::ScopedResponder<printing::PrintDialogRequest> dialog(
        [](const printing::PrintDialogRequest&) { return printing::PrintDialogRequest::Choice{}; });
    switch (GetParam()) {
    case Path::CtrlF2: QTest::keyClick(target, Qt::Key_F2, Qt::ControlModifier); break;
    case Path::PageUp: QTest::keyClick(target, Qt::Key_PageUp); break;
    case Path::Print: QTest::keyClick(target, Qt::Key_F2); break;
    }

    EXPECT_NEAR(stored("Acompte"), 152.45, 1e-9);
    EXPECT_NEAR(stored("NetAPayer"), 447.55, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(FooterSaves, FooterDepositSaveTest, ::testing::Values(Path::CtrlF2, Path::PageUp, Path::Print),
                         [](const ::testing::TestParamInfo<Path>& i) {
                             return i.param == Path::CtrlF2 ? "CtrlF2" : i.param == Path::PageUp ? "PageUp" : "Print";
                         });

} // namespace
