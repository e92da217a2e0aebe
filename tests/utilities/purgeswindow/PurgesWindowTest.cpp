/*
 * Opens the purge window on a test company, works it through its date box, tick boxes, button and
 * F2 key, then compares the rows left in the database and the messages shown. Test rows go in
 * before the window opens, because what it finds then decides which kinds are enabled and whether
 * it stays open. The window is held by a pointer that clears itself, so a window that has closed
 * and gone can still be tested and torn down.
 */
#include "utilities/purgeswindow/frmPurges.h"

#include "purchasing/batchdocuments/BatchFixture.h"
#include "utilities/purges/BatchRemoval.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormTable.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class PurgesWindowTest : public BatchTest {
protected:
    PurgesWindowTest() : BatchTest({"FactureFour", "FactureFourLigne", "Suivi"}) {}

    void SetUp() override
    {
        BatchTest::SetUp();
        installBatchRemoval();
    }
    void TearDown() override
    {
        utilities::installeRetraitDocument({});
        if (window)
            window->close();
        QCoreApplication::processEvents();
        delete window.data();
        forms::resetFormTable();
        resetCompanyServices();
        BatchTest::TearDown();
    }
    frmPurges* open()
    {
        window = frmPurges::Purges(nullptr);
        QCoreApplication::processEvents();
        // Read after the events have run, so a window destroyed while opening comes back as null.
        return window;
    }
    void datedInvoice(const QString& code, const QDate& date)
    {
        // The engine's date literals put the month first, so 31 December is written #12/31/yyyy#.
        invoice(code, 100);
        base->Execute(QStringLiteral("UPDATE Facture SET [Date] = #%1# WHERE Code = '%2'")
                          .arg(date.toString("MM/dd/yyyy"), code));
        // Paid: an invoice still owed is kept.
        base->Execute(QStringLiteral("UPDATE FinancEcheancier SET Ech_MontantRegle = MontantEcheance "
                                     "WHERE NumeroDoc = '%1'").arg(code));
    }

    QPointer<frmPurges> window;
};

TEST_F(PurgesWindowTest, ACompanyWithNothingToPurgeClosesAtOnce)
{
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(texts, QStringList{"i#Toutes les purges ont été effectuées."});
}

TEST_F(PurgesWindowTest, EmptyKindsAreDisabledAndTheLimitIsTheEndOfLastYear)
{
    invoice("F1", 10);
    ASSERT_TRUE(open());
    EXPECT_EQ(window->SaisDate->dateValue(), QDate(QDate::currentDate().year() - 1, 12, 31));
    // The one customer invoice enables kind 1 and leaves the five others disabled.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(window->Coche[i]->isEnabled(), i == 1) << i;
    EXPECT_FALSE(window->Saisie[0]->isEnabled());
    EXPECT_EQ(window->TxtTous[1]->text(), "Toutes");
    EXPECT_EQ(window->TxtTous[0]->text(), "Tous");
}

TEST_F(PurgesWindowTest, ValiderChecksAsksThenPurgesTheTickedKinds)
{
    const int year = QDate::currentDate().year();
    // F1 falls on the limit itself and is purged; F2, one day later, stays.
    datedInvoice("F1", QDate(year - 1, 12, 31));
    datedInvoice("F2", QDate(year, 1, 1));
    ASSERT_TRUE(open());
    QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
    EXPECT_EQ(texts.last(), "!#Vous devez sélectionner au moins une pièce à purger !");
    window->Coche[1]->setChecked(true);
    // Answer 2 to the question declines the purge, so both invoices are still there afterwards.
    answer = [](const QString& t) { return t.startsWith("?#") ? 2 : 1; };
    QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
    EXPECT_EQ(texts.last(), "?#Confirmez-vous la purge des éléments sélectionnés ?");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Facture"), 2);
    answer = {};
    QTest::keyClick(window, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(texts.last(), "i#Purge terminée.");
    EXPECT_EQ(value("SELECT Code FROM Facture").toString(), "F2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Facture"), 1);
    // The pointer is tested first because closing may already have destroyed the window.
    EXPECT_FALSE(window && window->isVisible());
}

TEST_F(PurgesWindowTest, TextsFitTheWindow)
{
    // Without a document to purge the window would close before it could be rendered.
    invoice("F1", 10);
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmPurges"), [this] { return open(); });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
