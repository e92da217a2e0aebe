/*
 * Checks the dashboard window: its refusal to open without a layout, the figures it hands the
 * print engine, the calendar reached by F4 and the page printed with the delivered layout. The
 * fixture adds the estimate and invoice tables to the consumption data and records messages. The
 * edition test plays the print engine itself: after the copy start it asks for DEVIS and FACTURE
 * lines until the answer is false, reading headings in between and totals after the last line.
 * That order matters, because the answers depend on the line reached.
 */
#include "jobs/analyseswindow/frmTabBord.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "platform/ctl/StdSais.h"
#include "printing/engine/EditionCaller.h"
#include "security/rights/Rights.h"
#include "support/RecordingPanel.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

// A company in euros with an estimate and a progress invoice in March 2026.
class DashboardWindowTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        ConsumptionTest::SetUp();
        for (const char* t : {"Devis", "Facture"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(t)));
        // Messages are answered with 1 straight away and kept for the tests; "@" marks the line
        // breaks within a text.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.lines.join(QLatin1Char('@'));
            titles << r.title;
            return 1;
        });
    }
    void TearDown() override
    {
        // Destroyed before the responder is withdrawn and the database closed, so the window never
        // outlives what it was opened on. It may be null, which delete accepts.
        delete form.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        ConsumptionTest::TearDown();
    }
    // Types as a user would: the selection lets the new text replace the old one, and the Tab
    // takes the focus out of the field.
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // Puts a single question to the window the way the print engine does, the question being the
    // one argument of the call.
    QVariant ask(int msg, const QVariant& question) { return form->FROMZUVIMPR(msg, {question}); }

    security::ScopedSuspend rights;
    // Follows the window's lifetime: null when none opened or once it has been destroyed.
    QPointer<frmTabBord> form;
    QStringList texts;
    QStringList titles;
};

TEST_F(DashboardWindowTest, WithoutALayoutTheWindowDoesNotOpen)
{
    form = frmTabBord::ActiveForm(nullptr);
    EXPECT_TRUE(form.isNull());
    // One title exactly, which also guarantees that a first text exists for the next check.
    ASSERT_EQ(titles, QStringList{QStringLiteral("Tableau de bord")});
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été")));
}

TEST_F(DashboardWindowTest, TheEditionReadsTheEstimateLinesThenTheInvoicesAndTheirNetTotals)
{
    EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(), QStringLiteral("ParamDéfaut_TABBORD"), 1);
    form = frmTabBord::ActiveForm(nullptr);
    ASSERT_FALSE(form.isNull());
    QApplication::setActiveWindow(form);
    // The period is typed in reverse. The estimate and invoice added later are dated 31 March, so
    // they are found only if the dates are exchanged and the last day is included.
    type(frmTabBord::kDebut, QStringLiteral("31/03/26"));
    type(frmTabBord::kFin, QStringLiteral("01/03/26"));
    QTest::keyClick(form, Qt::Key_F2);
    // The tables are still empty at this point, so the run ends in this message; "@" stands for
    // its line break.
    EXPECT_EQ(texts, QStringList{QStringLiteral("Aucun enregistrement ne correspond@à l'intervalle de dates spécifié.")});
    EXPECT_EQ(titles, QStringList{QStringLiteral("Information")});

    const QDateTime day(QDate(2026, 3, 31), QTime());
    add("Devis", {{"Code", "D1"}, {"Date", day}, {"Etat", "0"}, {"DossierEuro", true}, {"CalculEuro", true},
                  {"TotalDeb", 50}, {"TotalPR", 60}, {"TotalHT", 100}, {"TotalHTNet", 100}});
    // F1 is dated before the period and serves only as the predecessor of F2, whose amounts are
    // cumulative: 1500 less the 1000 already invoiced leaves 500 for the period.
    add("Facture", {{"Code", "F1"}, {"Date", QDateTime(QDate(2026, 2, 1), QTime())}, {"TotalHT", 1000},
                    {"DossierEuro", true}, {"CalculEuro", true}, {"Avoir", false}});
    add("Facture", {{"Code", "F2"}, {"Date", day}, {"FacPrec", "F1"}, {"TotalHT", 1500}, {"TotalDeb", 900},
                    {"TotalHTNet", 1500}, {"TotalTVA", 300}, {"TotalTTC", 1800}, {"DossierEuro", true},
                    {"CalculEuro", true}, {"Avoir", false}});
    // The message of the empty run has been checked; the rows now exist and the same window is run
    // again with the same dates.
    texts.clear();
    EXPECT_TRUE(form->Lance(QLatin1Char('E')));

    // Starts the reading from the beginning; the DEVIS and FACTURE questions that follow depend on
    // it.
    ask(printing::kCallCopyStart, QVariant());
    // Each DEVIS question moves to the next estimate line and tells whether there was one. The
    // headings then describe that line, until the false answer below.
    EXPECT_TRUE(ask(printing::kCallValue, QStringLiteral("DEVIS")).toBool());
    EXPECT_EQ(ask(printing::kCallHeading, 1).toInt(), 1);
    EXPECT_DOUBLE_EQ(ask(printing::kCallHeading, 6).toDouble(), 100);
    EXPECT_DOUBLE_EQ(ask(printing::kCallHeading, 10).toDouble(), 50);
    EXPECT_FALSE(ask(printing::kCallValue, QStringLiteral("DEVIS")).toBool());
    // Asked once the estimate lines are exhausted: a total, here equal to the single line.
    EXPECT_DOUBLE_EQ(ask(printing::kCallHeading, 104).toDouble(), 100);
    // Invoices, and no credit-note line.
    EXPECT_TRUE(ask(printing::kCallValue, QStringLiteral("FACTURE")).toBool());
    EXPECT_EQ(ask(printing::kCallHeading, 14).toString(), QStringLiteral("Facture"));
    // A second line would have been the credit notes; no invoice has Avoir set, so the lines end
    // here.
    EXPECT_FALSE(ask(printing::kCallValue, QStringLiteral("FACTURE")).toBool());
    const struct {
        int net;
        double expected;
    } totals[] = {{111, 1}, {112, 300}, {115, 500}, {116, 1500}, {117, 300}, {118, 1800}};
    // The expected 500 is 1500 - 1000, and 300 for heading 112 agrees with the same third of the
    // 900 outlay. Headings 116 to 118 keep F2's full amounts. A failure shows the heading's
    // number.
    for (const auto& t : totals)
        EXPECT_DOUBLE_EQ(ask(printing::kCallHeading, t.net).toDouble(), t.expected) << t.net;
    // Agrees with the margin as a percentage: (500 - 300) / 500 = 40 %.
    EXPECT_DOUBLE_EQ(ask(printing::kCallHeading, 119).toDouble(), 40);
}

} // namespace

// The status panel must announce F4 when a date field gains the focus, F4 must open the calendar,
// and the announcement must go when another window becomes active.
TEST_F(DashboardWindowTest, F4OnADateOpensTheCalendar)
{
    RecordingPanel panel;
    EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(), QStringLiteral("ParamDéfaut_TABBORD"), 1);
    form = frmTabBord::ActiveForm(nullptr);
    ASSERT_FALSE(form.isNull());
    for (const int champ : {frmTabBord::kDebut, frmTabBord::kFin}) {
        // Repeated for each field because the calendar opened in the previous pass may have taken
        // the activation.
        QApplication::setActiveWindow(form);
        form->Saisie[size_t(champ)]->setFocus();
        // The focus passes through the other date first: setting it on a field that already has it
        // would send no focus event, and the panel text would not be renewed.
        form->Saisie[size_t(champ == frmTabBord::kDebut ? frmTabBord::kFin : frmTabBord::kDebut)]->setFocus();
        form->Saisie[size_t(champ)]->setFocus();
        EXPECT_EQ(panel.text, QStringLiteral("F4 : Calendrier")) << champ;
        QTest::keyClick(form->Saisie[size_t(champ)], Qt::Key_F4);
        frmCalendrier* calendar = frmCalendrier::instance(false);
        ASSERT_TRUE(calendar) << champ << texts.join('|').toStdString() << titles.join('|').toStdString();
        EXPECT_TRUE(calendar->isVisible()) << champ;
        // Closed so that the next pass has to open it again for its own field.
        calendar->close();
    }
    // Another window active: the status panel is cleared.
    QApplication::setActiveWindow(form);
    // Moving between the dates brings the announcement back, so that its disappearance below can
    // be observed.
    form->Saisie[frmTabBord::kDebut]->setFocus();
    form->Saisie[frmTabBord::kFin]->setFocus();
    ASSERT_EQ(panel.text, QStringLiteral("F4 : Calendrier"));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_EQ(panel.text, QString());
}

// The delivered layout: a company with no layout of its own opens the window
// on it, and the page holds the estimate states, the invoice line and the
// net totals of the period.
TEST_F(DashboardWindowTest, TheDeliveredLayoutPrintsTheEstimatesAndTheInvoicesOfThePeriod)
{
    // Made before the window: it supplies the layout ActiveForm() looks for, as no default is
    // written here.
    StandardLayoutPrinting printing(QDir(dir.path()), QStringLiteral("TABBORD"));
    const QDateTime day(QDate(2026, 3, 12), QTime());
    // D1 and D2 share one state and must print as a single line: 50 + 150 = 200, 60 + 160 = 220,
    // and 120 + 360 = 480 with tax.
    add("Devis", {{"Code", "D1"}, {"Date", day}, {"Etat", "0"}, {"DossierEuro", true}, {"CalculEuro", true},
                  {"TotalDeb", 50}, {"TotalPR", 60}, {"TotalHT", 100}, {"TotalHTNet", 100}, {"TotalTTC", 120}});
    add("Devis", {{"Code", "D2"}, {"Date", day}, {"Etat", "0"}, {"DossierEuro", true}, {"CalculEuro", true},
                  {"TotalDeb", 150}, {"TotalPR", 160}, {"TotalHT", 300}, {"TotalHTNet", 300}, {"TotalTTC", 360}});
    add("Facture", {{"Code", "F1"}, {"Date", day}, {"TotalHT", 1500}, {"TotalDeb", 900}, {"TotalHTNet", 1500},
                    {"TotalTVA", 300}, {"TotalTTC", 1800}, {"DossierEuro", true}, {"CalculEuro", true},
                    {"Avoir", false}});
    // The credit note has positive amounts and Avoir set, so it is subtracted in the net totals:
    // 1800 - 240 = 1560.
    add("Facture", {{"Code", "A1"}, {"Date", day}, {"TotalHT", 200}, {"TotalDeb", 100}, {"TotalHTNet", 200},
                    {"TotalTVA", 40}, {"TotalTTC", 240}, {"DossierEuro", true}, {"CalculEuro", true},
                    {"Avoir", true}});
    form = frmTabBord::ActiveForm(nullptr);
    ASSERT_FALSE(form.isNull()) << texts.join('|').toStdString();
    QApplication::setActiveWindow(form);
    type(frmTabBord::kDebut, QStringLiteral("01/03/26"));
    type(frmTabBord::kFin, QStringLiteral("31/03/26"));
    ASSERT_TRUE(form->Lance(QLatin1Char('I')));
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();

    const QString text = printing.printed();
    EXPECT_TRUE(text.contains(QStringLiteral("Tableau de bord"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("01/03/2026"))) << qPrintable(text);
    // The count's column title prints whole, for the estimates and for the invoices.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("(^|\\s)Nombre\\s+Déboursé"))), 2) << qPrintable(text);
    // The one state line: two estimates, their sums.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b2\\s+200,00\\s+220,00"))))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("480,00"))) << qPrintable(text);
    // Invoices and credit notes each on their line, then the invoices net of
    // the credit notes.
    EXPECT_TRUE(text.contains(QStringLiteral("Facture"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Avoir"))) << qPrintable(text);
    // The optional non-digit allows for a thousands separator, whatever character the page uses.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\D?560,00")))) << qPrintable(text);
}
