/*
 * Drives the consumption analysis window with typed keys and F2, then checks its fields, the
 * answers it gives the print engine and the printed page. The fixture creates the two work table
 * models on top of the consumption data and collects messages instead of stopping for an answer. A
 * layout has to exist before ActiveForm() is called, set by defaultLayout() or
 * StandardLayoutPrinting, since no window comes back without one. After that type() fills the
 * fields, F2 runs the analysis and FROMZUVIMPR() is questioned about the result.
 */
#include "jobs/analyseswindow/frmAnaConso.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "platform/ctl/StdSais.h"
#include "printing/engine/EditionCaller.h"
#include "security/rights/Rights.h"
#include "support/FormTexts.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Site "CH1" and its tranches; the editions' default layouts set per test.
class ConsumptionAnalysisWindowTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        for (const char* t : {"SysAnaConso", "SysAnaConsoHisto"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(t)));
        // Messages get the answer 1 at once. Their lines are joined with "@" so that a test can
        // compare a text of several lines with one string.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.lines.join(QLatin1Char('@'));
            titles << r.title;
            return 1;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the responder and the company's database are still in
        // place. Deleting a null pointer does nothing, which covers the test where no window
        // opened.
        delete form.data();
        // The responder captures this fixture, so it must be withdrawn before the fixture is
        // destroyed: one pop for the push in SetUp.
        modal::Seam<messages::MessageRequest>::popResponder();
        ConsumptionTest::TearDown();
    }
    // The default is kept per station and per edition: the station number is part of the section,
    // the edition's name part of the key.
    static void defaultLayout(const char* edition, int numero)
    {
        EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(),
                              QStringLiteral("ParamDéfaut_") + QString::fromLatin1(edition), numero);
    }
    // Selecting first makes the typed text replace the old content. The Tab then leaves the field
    // as a user would, and the tests read what the window made of the value.
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }

    security::ScopedSuspend rights;
    // Becomes null by itself when the window is destroyed, so TearDown can delete it whatever the
    // test did.
    QPointer<frmAnaConso> form;
    QStringList texts;
    QStringList titles;
};

TEST_F(ConsumptionAnalysisWindowTest, WithoutAnyLayoutTheWindowDoesNotOpen)
{
    form = frmAnaConso::ActiveForm(nullptr);
    EXPECT_TRUE(form.isNull());
    // Stops the test unless there was exactly one message, which also makes texts.first() valid
    // below.
    ASSERT_EQ(titles, QStringList{QStringLiteral("Analyse des fournitures")});
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été")));
}

// The two editions get different layout numbers, 1 and 2, so the number shown after the switch
// proves that the layout followed the edition.
TEST_F(ConsumptionAnalysisWindowTest, KindOfAnalysisSwitchesEditionAndPeriodChoices)
{
    defaultLayout("AnaConso", 1);
    defaultLayout("AnaConsoD", 2);
    form = frmAnaConso::ActiveForm(nullptr);
    ASSERT_FALSE(form.isNull());
    QApplication::setActiveWindow(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Analyse des consommations"));
    // The start defaults to the first of the current month, so the expected text is computed from
    // today's date.
    EXPECT_EQ(form->Saisie[frmAnaConso::kDebut]->Text(),
              QStringLiteral("01/") + QDate::currentDate().toString(QStringLiteral("MM/yy")));
    EXPECT_EQ(form->edition(), QStringLiteral("AnaConso"));
    EXPECT_EQ(form->Saisie[frmAnaConso::kOption]->Text(), QStringLiteral("F"));
    EXPECT_FALSE(form->Saisie[frmAnaConso::kTranches]->isEnabled());

    // "H" changes the edition, and with it the layout number and the role of the option field,
    // whose value goes from F to J.
    type(frmAnaConso::kType, QStringLiteral("H"));
    EXPECT_EQ(form->edition(), QStringLiteral("AnaConsoD"));
    EXPECT_EQ(form->Saisie[frmAnaConso::kParametrage]->Text(), QStringLiteral("2"));
    EXPECT_EQ(form->Texte[frmAnaConso::kOption]->text(), QStringLiteral("Type de période:"));
    EXPECT_EQ(form->Saisie[frmAnaConso::kOption]->Text(), QStringLiteral("J"));

    // The tranche field was disabled at opening; with a site and the level "O" it opens and its
    // caption becomes the name of that level.
    type(frmAnaConso::kSuivi, QStringLiteral("CH1"));
    type(frmAnaConso::kNiveau, QStringLiteral("O"));
    EXPECT_TRUE(form->Saisie[frmAnaConso::kTranches]->isEnabled());
    EXPECT_EQ(form->Texte[frmAnaConso::kTranches]->text(), QStringLiteral("Ouvrages:"));

    // Nothing consumed in the period.
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(texts, QStringList{QStringLiteral("Aucune donnée ne correpond aux critères spécifiés.")});
    // The work table's name remains available after a run that found nothing, and the print engine
    // is given the same one.
    EXPECT_FALSE(form->tableName().isEmpty());
    EXPECT_EQ(form->FROMZUVIMPR(printing::kCallValue, {QStringLiteral("NOMTABLE")}).toString(), form->tableName());
    // Level 1 puts four blanks before the label.
    EXPECT_EQ(form->FROMZUVIMPR(printing::kCallValue, {QStringLiteral("LIBELLEDECALE"), QStringLiteral("Mur"), 1})
                  .toString(),
              QStringLiteral("    Mur"));
}

// A period typed backwards past 2029 is put in order without losing its
// century: the edition's headings get 2031 and 2032.
TEST_F(ConsumptionAnalysisWindowTest, AReversedPeriodPast2029IsExchangedWithItsCentury)
{
    defaultLayout("AnaConso", 1);
    form = frmAnaConso::ActiveForm(nullptr);
    ASSERT_FALSE(form.isNull());
    QApplication::setActiveWindow(form);
    type(frmAnaConso::kDebut, QStringLiteral("01/01/2032"));
    type(frmAnaConso::kFin, QStringLiteral("01/01/2031"));
    QTest::keyClick(form, Qt::Key_F2);
    // The field shows two digits of the year, so the headings below are what prove the century was
    // kept.
    EXPECT_EQ(form->Saisie[frmAnaConso::kDebut]->Text(), QStringLiteral("01/01/31"));
    EXPECT_EQ(form->FROMZUVIMPR(printing::kCallHeading, {1}).toDate(), QDate(2031, 1, 1));
    EXPECT_EQ(form->FROMZUVIMPR(printing::kCallHeading, {2}).toDate(), QDate(2032, 1, 1));
}

// The delivered layouts, the global analysis and the history: each alone
// opens the window on its kind, and the page holds the supply consumed on
// the site's tranche with its quantity.
TEST_F(ConsumptionAnalysisWindowTest, TheDeliveredLayoutsPrintTheSuppliesConsumed)
{
    add("SuiviConsoHisto", {{"CodeSuivi", "CH1"}, {"Tranche", mur}, {"CodeElem", "BETON"},
                            {"Date", QDate(2026, 3, 2)}, {"Quantite", 2}, {"Prix", 10}, {"Fg", 20}});
    // Each pass provides one edition alone, so the window has to open on that kind without being
    // told.
    for (const QString& edition : {QStringLiteral("AnaConso"), QStringLiteral("AnaConsoD")}) {
        QTemporaryDir folder;
        StandardLayoutPrinting printing(QDir(folder.path()), edition);
        // Messages of an earlier pass would otherwise make the emptiness check below fail.
        texts.clear();
        form = frmAnaConso::ActiveForm(nullptr);
        ASSERT_FALSE(form.isNull()) << texts.join('|').toStdString();
        QApplication::setActiveWindow(form);
        EXPECT_EQ(form->edition(), edition);
        type(frmAnaConso::kSuivi, QStringLiteral("CH1"));
        type(frmAnaConso::kDebut, QStringLiteral("01/03/26"));
        type(frmAnaConso::kFin, QStringLiteral("31/03/26"));
        type(frmAnaConso::kSortie, QStringLiteral("I"));
        QTest::keyClick(form, Qt::Key_F2);
        EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
        const QString text = printing.printed();
        EXPECT_TRUE(text.contains(QStringLiteral("Analyse des consommations"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("01/03/2026"))) << qPrintable(text);
        // A dot does not match a line break, which keeps the pattern from joining words of distant
        // lines. The quantity 2 prints with a decimal comma.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("CH1\\s.*BETON.*\\s2,00\\s")))) << qPrintable(text);
        // Deleted here so that the window goes before this pass's layout and folder, which are
        // destroyed at the closing brace.
        delete form.data();
    }
}

} // namespace

namespace {

TEST_F(ConsumptionAnalysisWindowTest, TextsFitTheWindow)
{
    defaultLayout("AnaConso", 1);
    defaultLayout("AnaConsoD", 2);
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmAnaConso"), [this] {
        // Keeping the window in the fixture lets TearDown delete it if it still exists after the
        // check.
        form = frmAnaConso::ActiveForm(nullptr);
        return form.data();
    });
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
}

} // namespace
