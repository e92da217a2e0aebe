/*
 * Stores an invoice flagged as a credit note, then drives the real windows by keyboard from header
 * to body to footer and reads the tables back. SetUp writes the lines and the two due dates before
 * any window opens the document. schedule() turns the due-date rows into one string, so that the
 * result of the footer's save and that of a direct engine call can be compared as plain text. The
 * second test stops at the body and looks at window titles.
 */
#include "BodyWindowFixture.h"

#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/footerwindow/frmDFPied.h"

#include <QGroupBox>

namespace {

// The real body and footer on a credit note of 600.00 without VAT whose
// stored schedule has two due dates, as an import can leave it. A credit
// note is paid back at once: saved from its footer, it gets the one due
// date of its whole net that the engine gives it.
class CreditNoteDueDateTest : public BodyWindowTest {
protected:
    CreditNoteDueDateTest() : BodyWindowTest({"Suivi"}) {}

    void SetUp() override
    {
        BodyWindowTest::SetUp();
        document(QStringLiteral("Facture"), QStringLiteral("A0001"),
                 {{"CodeClient", "CL0001"}, {"CalculEuro", false}, {"DossierEuro", false}, {"Avoir", true}});
        auto rs = base->OpenRecordset(QStringLiteral("FactureLigne"), dao::dbOpenTable);
        int n = 1;
        for (LigneDocument l : fixtureLines()) {
            // 450 x 1.25 gives 562.50; with the 37.50 of the fixture's 3 x 12.50 the net comes to
            // the 600.00 the due dates add up to.
            if (l.Type == u'A')
                l.Qte = 450;
            if (l.Type == u'T') {
                const bool premiere = n == 1;
                l.Qte = 1;
                l.Prix.Deb = l.Prix.Pr = premiere ? 18.75 : 281.25;
                l.Prix.Pv = l.Prix.PvNet = premiere ? 37.5 : 562.5;
            }
            l.NumBuf = n;
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(QStringLiteral("A0001"));
            // The increment comes after NumBuf has taken n, so both numbers of a row agree.
            rs->Fields(QStringLiteral("NumLig")).SetValue(n++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
        // 30 % and 70 % of 600 are 180 and 420. The two modes differ, so the final string shows
        // which one is left.
        for (const auto& [ligne, part, montant, mode] :
             {std::tuple{1, 30.0, 180.0, "C"}, std::tuple{2, 70.0, 420.0, "V"}})
            add(QStringLiteral("FinancEcheancier"),
                {{"TypeDoc", "AC"}, {"NumeroDoc", "A0001"}, {"NLigne", ligne}, {"PourcentageEcheance", part},
                 {"MontantEcheance", montant}, {"ModeDeReglement", mode},
                 {"DateEcheance", QDateTime(QDate(2025, 2, 14), QTime())}});
    }
    // The two rows of SetUp would read "1:30 %=180 C|2:70 %=420 V|". Sorting by NLigne keeps the
    // text comparable between calls, and a document without due dates gives an empty string.
    QString schedule()
    {
        QString s;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT NLigne, PourcentageEcheance, MontantEcheance, ModeDeReglement "
                                                     "FROM FinancEcheancier WHERE NumeroDoc = 'A0001' ORDER BY NLigne"),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            s += QStringLiteral("%1:%2 %=%3 %4|")
                     .arg(rs->Fields(0).Value().toInt())
                     .arg(rs->Fields(1).Value().toDouble())
                     .arg(rs->Fields(2).Value().toDouble())
                     .arg(rs->Fields(3).Value().toString());
        return s;
    }
};

TEST_F(CreditNoteDueDateTest, SavedFromItsFooterItGetsTheEnginesSingleDueDate)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("A0001")));
    key(Qt::Key_F2);
    corps = frmDFCorps::of(form);
    ASSERT_TRUE(corps) << texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(corps));
    press(Qt::Key_F2);
    frmDFPied* pied = corps->footer();
    ASSERT_TRUE(pied && pied->isVisible()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(pied->Reglement->isVisible()) << "no schedule to enter";
    pied->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pied));
    // The focus can be null or lie in another window; the key then goes to the footer itself.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == pied ? focus : static_cast<QWidget*>(pied), Qt::Key_F2,
                    Qt::ControlModifier);
    const QString fromFooter = schedule();
    EXPECT_EQ(fromFooter, QStringLiteral("1:100 %=600 C|")) << texts.join(QLatin1Char('|')).toStdString();

    // The engine alone writes the same.
    ASSERT_TRUE(CalculeTotauxDocument(*base, QStringLiteral("AVOIRCLI"), QStringLiteral("A0001"), 1));
    EXPECT_EQ(schedule(), fromFooter);
}

// The header and the body of a credit note say so.
TEST_F(CreditNoteDueDateTest, ItsHeaderAndBodyAreTitledAsACreditNote)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("A0001")));
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Avoir [A0001 - "))) << form->windowTitle().toStdString();
    key(Qt::Key_F2);
    corps = frmDFCorps::of(form);
    ASSERT_TRUE(corps) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(corps->windowTitle().startsWith(QStringLiteral("Avoir [A0001 - "))) << corps->windowTitle().toStdString();
}

} // namespace
