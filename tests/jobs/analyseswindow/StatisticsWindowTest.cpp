/*
 * Drives the statistics window against a small seeded database and checks what comes out: work
 * table rows, answers given to the printing engine, printed text and messages. SetUp adds a site,
 * its estimate, two customers and their invoices, then a responder that records messages and
 * answers 1. A run needs a default layout in place before the window is opened, then the criteria
 * typed field by field, then Lance. The open window sits in a guarded pointer shared by the
 * helpers and TearDown.
 */
#include "jobs/analyseswindow/frmStatistiques.h"
#include "jobs/followup/ConsumptionFixture.h"

#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/Postes.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "printing/engine/EditionCaller.h"
#include "security/rights/Rights.h"
#include "support/StandardLayoutPrinting.h"
#include "support/FormTexts.h"
#include "support/RecordingPanel.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Site CH1 planned on estimate D1 for customer C1, who also has an
// invoice of 300 and a credit note of 100 in March 2026; CH1 consumed two
// BETON on the sub-tranche "Mur" that month.
class StatisticsWindowTest : public ConsumptionTest {
protected:
    void SetUp() override
    {
        // Has to come first, since the lines below already use `base` and the tranche `mur`,
        // neither of which is set here.
        ConsumptionTest::SetUp();
        for (const char* t : {"Client", "Devis", "Facture", "SuiviMOHisto", "SysStatCht", "SysStatCli"})
            schema::createTable(*base, *schema::companyDatabase().table(QString::fromLatin1(t)));
        // Makes way for a CH1 that has a customer and an estimate. The exact match spares "CH1*",
        // which the multiple selection test expects in the list.
        base->Execute("DELETE FROM Suivi WHERE Code = 'CH1'");
        // `Support` holds the estimate code followed by a tab. Through this row the site gets its
        // planned figures, 100, 120 and 200, from D1.
        add("Suivi", {{"Code", "CH1"}, {"Libelle", "Chantier"}, {"CodeClient", "C1"}, {"TypeSupport", "D"},
                      {"Support", "D1\t"}});
        for (const char* c : {"C1", "C2"})
            add("Client", {{"Code", c}, {"Nom", QStringLiteral("Client %1").arg(QString::fromLatin1(c))}});
        const QDateTime mars(QDate(2026, 3, 10), QTime());
        add("Devis", {{"Code", "D1"}, {"Date", mars}, {"DossierEuro", true}, {"CalculEuro", true}, {"TotalDeb", 100},
                      {"TotalPR", 120}, {"TotalHTNet", 200}});
        add("Facture", {{"Code", "F1"}, {"CodeClient", "C1"}, {"Date", mars}, {"DossierEuro", true}, {"CalculEuro", true},
                        {"TotalDeb", 150}, {"TotalPR", 180}, {"TotalHTNet", 300}, {"Avoir", false}});
        // The amounts are stored positive and `Avoir` alone marks the credit note, so the sign has
        // to be applied when summing: 300 - 100 = 200 and 180 - 60 = 120.
        add("Facture", {{"Code", "A1"}, {"CodeClient", "C1"}, {"Date", mars}, {"DossierEuro", true}, {"CalculEuro", true},
                        {"TotalDeb", 50}, {"TotalPR", 60}, {"TotalHTNet", 100}, {"Avoir", true}});
        // `Fg` acts as a percentage on the price: 10 becomes 12, so two units give 20 direct and
        // 24 cost.
        add("SuiviConsoHisto", {{"CodeSuivi", "CH1"}, {"Tranche", mur}, {"CodeElem", "BETON"},
                                {"Date", QDateTime(QDate(2026, 3, 2), QTime())}, {"Quantite", 2}, {"Prix", 10}, {"Fg", 20}});
        // The responder captures `this`, so TearDown must pop it before the fixture goes away.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.lines.join(QLatin1Char('@'));
            titles << r.title;
            return 1;
        });
    }
    void TearDown() override
    {
        // Lists are top-level windows that may still exist hidden after use, so they are looked up
        // by type rather than by visibility.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w))
                delete w;
        // Does nothing when the window is already gone, because the QPointer is then null. The
        // responder is popped afterwards, so a message raised during destruction is still
        // answered.
        delete form.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        ConsumptionTest::TearDown();
    }
    // Stores layout 1 as this station's default for `edition`. The setting must exist before
    // open(), or the window reports that no layout is defined and stays closed.
    void layout(const char* edition)
    {
        EcritParametreDossier(QStringLiteral("Poste : ") + currentStationNumber(),
                              QStringLiteral("ParamDéfaut_") + QString::fromLatin1(edition), 1);
    }
    // Replaces the whole content of a field and leaves it with Tab. Leaving matters: an unknown
    // code is refused and a known one gets its label at that moment.
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // Returns false when the window declined to open. Activating it is needed because Qt gives
    // keyboard focus to a widget only inside the active window.
    bool open(bool chantier)
    {
        form = frmStatistiques::ActiveForm(nullptr, chantier);
        if (form)
            QApplication::setActiveWindow(form);
        return !form.isNull();
    }
    // March 2026 takes in the whole seed: consumption on the 2nd, estimate and invoices on the
    // 10th.
    void period()
    {
        type(frmStatistiques::kDebut, QStringLiteral("01/03/26"));
        type(frmStatistiques::kFin, QStringLiteral("31/03/26"));
    }
    // One string per record, its columns joined by "|", in the order the query returns them; a
    // query that yields several records therefore needs its own ORDER BY.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot); !rs->Eof(); rs->MoveNext()) {
            QStringList champs;
            for (const QVariant& v : rs->Values())
                champs << v.toString();
            out << champs.join(QLatin1Char('|'));
        }
        return out;
    }
    // Puts a question to the window through the same entry point as the printing engine, as a
    // one-element argument list.
    QVariant ask(int msg, const QVariant& question) { return form->FROMZUVIMPR(msg, {question}); }

    // Being a member, it is in force before SetUp starts and until TearDown has finished.
    security::ScopedSuspend rights;
    QPointer<frmStatistiques> form;
    QStringList texts;
    QStringList titles;
};

TEST_F(StatisticsWindowTest, WithoutALayoutOrAnyCustomerTheWindowDoesNotOpen)
{
    EXPECT_FALSE(open(true));
    ASSERT_EQ(titles, QStringList{QStringLiteral("Statistiques")});
    EXPECT_TRUE(texts.first().startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été")));

    layout("STATCLI");
    base->Execute("DELETE FROM Client");
    // Drops the layout message of the first attempt, so that the comparison below sees just the
    // second refusal.
    texts.clear();
    EXPECT_FALSE(open(false));
    EXPECT_EQ(texts, QStringList{QStringLiteral("Aucun client n'a été défini@dans la société en cours.")});
}

TEST_F(StatisticsWindowTest, SiteStatisticsFillTheWorkTableAndPrintItSortedOnTheChosenColumn)
{
    layout("STATCHT");
    ASSERT_TRUE(open(true));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Statistiques Chantiers"));
    EXPECT_EQ(form->Texte[frmStatistiques::kCode]->text(), QStringLiteral("Suivi :"));
    // The start of the period defaults to 1 January of the current year, hence the clock in the
    // expected text.
    EXPECT_EQ(form->Saisie[frmStatistiques::kDebut]->Text(),
              QStringLiteral("01/01/") + QDate::currentDate().toString(QStringLiteral("yy")));
    EXPECT_EQ(form->Saisie[frmStatistiques::kClassement]->Text(), QStringLiteral("1"));
    EXPECT_EQ(form->Saisie[frmStatistiques::kCode]->placeholderText(), QStringLiteral("Tous"));

    type(frmStatistiques::kCode, QStringLiteral("CH1"));
    EXPECT_EQ(form->Label0->text(), QStringLiteral("Chantier"));
    period();
    // Column 5 is the actual margin here, which shows up below as ORDER BY MargeRea. The margins
    // are 200 - 120 = 80 planned and 200 - 24 = 176 actual.
    type(frmStatistiques::kClassement, QStringLiteral("5"));
    EXPECT_TRUE(form->Lance(QLatin1Char('E')));
    ASSERT_FALSE(form->workTable().isEmpty());
    // Consumption on the sub-tranche counts: 2 × 10 direct, 2 × 12 cost.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodeSuivi, DebPrev, PrPrev, TotalHT, DebRea, PrRea, MargePrev, MargeRea FROM ")
                   + form->workTable()),
              QStringList{QStringLiteral("CH1|100|120|200|20|24|80|176")});
    EXPECT_EQ(ask(printing::kCallValue, QStringLiteral("NOMTABLE")).toString(),
              QStringLiteral("SELECT * FROM ") + form->workTable() + QStringLiteral(" ORDER BY MargeRea"));
    EXPECT_EQ(ask(printing::kCallHeading, 1).toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(ask(printing::kCallHeading, 2).toDate(), QDate(2026, 3, 31));

    // Unloading empties the work table.
    const QString table = form->workTable();
    // The name was copied beforehand because the window may not outlive close(). The table itself
    // must remain, or the count could not run.
    form->close();
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) FROM ") + table).toInt(), 0);
}

TEST_F(StatisticsWindowTest, CustomerStatisticsCountCreditNotesNegativeAndRefuseAnUnknownCode)
{
    RecordingPanel panel;
    layout("STATCLI");
    ASSERT_TRUE(open(false));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Statistiques Clients"));
    EXPECT_EQ(form->Texte[frmStatistiques::kCode]->text(), QStringLiteral("Client :"));
    form->Saisie[frmStatistiques::kDebut]->setFocus();
    EXPECT_EQ(panel.text, QStringLiteral("F4 : Calendrier"));
    form->Saisie[frmStatistiques::kCode]->setFocus();
    EXPECT_EQ(panel.text, QStringLiteral("F4 : Liste des clients"));
    // C9 was not seeded. The refusal empties the field, and the run further down relies on that:
    // with no code it covers both customers.
    type(frmStatistiques::kCode, QStringLiteral("C9"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QStringLiteral("Ce client n'existe pas.@@Appuyez sur la touche F4, ou cliquez sur@l'icône de "
                                       "recherche pour consulter la liste."));
    EXPECT_EQ(form->Saisie[frmStatistiques::kCode]->Text(), QString());
    period();
    type(frmStatistiques::kClassement, QStringLiteral("2"));
    EXPECT_TRUE(form->Lance(QLatin1Char('E')));
    // Every customer, C2 with nothing; C1's credit note counts against it.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodeClient, NbFac, PrPrev, TotalHT, PrRea FROM ") + form->workTable()
                   + QStringLiteral(" ORDER BY CodeClient")),
              (QStringList{QStringLiteral("C1|2|120|200|24"), QStringLiteral("C2|0|0|0|0")}));
    EXPECT_EQ(ask(printing::kCallValue, QStringLiteral("NOMTABLE")).toString(),
              QStringLiteral("SELECT * FROM ") + form->workTable() + QStringLiteral(" ORDER BY TotalHT"));
}

} // namespace

TEST_F(StatisticsWindowTest, SeveralSitesChosenInTheListAreShownAsASelectionAndRunTogether)
{
    layout("STATCHT");
    ASSERT_TRUE(open(true));
    form->Saisie[frmStatistiques::kCode]->setFocus();
    QTest::keyClick(form->Saisie[frmStatistiques::kCode], Qt::Key_F4);
    lists::frmZUVListe* list = nullptr;
    // The list is a separate top-level window, so it is found by type and visibility, not as a
    // child of the form.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && l->GetType() == "SUIVI")
            list = l;
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QApplication::setActiveWindow(list);
    list->page()->setFocus();
    list->MoveFirst();
    // Shift+Down extends the selection from the first line to the second, and F2 validates both.
    QTest::keyClick(list->page(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(list->page(), Qt::Key_F2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // In the list's order ("Autre" before "Chantier").
    EXPECT_EQ(form->chosen(), (QStringList{"CH1*", "CH1"}));
    EXPECT_EQ(form->Saisie[frmStatistiques::kCode]->placeholderText(), QStringLiteral("Sélection"));
    EXPECT_EQ(form->Label0->text(), QStringLiteral("CH1*, CH1"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(list->isUnloaded()) << "kept, hidden, for the next F4";
    EXPECT_TRUE(form->isEnabled()) << "the hidden list holds the window no more";

    // The list had been made active, so the form must be again before period() types into its
    // fields.
    QApplication::setActiveWindow(form);
    period();
    EXPECT_TRUE(form->Lance(QLatin1Char('E')));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodeSuivi FROM ") + form->workTable() + QStringLiteral(" ORDER BY CodeSuivi")),
              (QStringList{"CH1", "CH1*"}));
}

// The delivered layouts: a line per site, then per customer, with its
// figures.
TEST_F(StatisticsWindowTest, TheDeliveredLayoutsPrintALinePerSiteOrCustomer)
{
    // `line` is a pattern over the printed columns. The customer layout puts the sales total
    // before the planned cost, unlike the column order queried from the work table above.
    const struct {
        bool chantier;
        const char* edition;
        const char* title;
        const char* line;
    } cases[] = {
        {true, "STATCHT", "Statistiques chantiers", "CH1\\s+100,00\\s+120,00\\s+200,00\\s+20,00\\s+24,00\\s+80,00\\s+176,00"},
        {false, "STATCLI", "Statistiques clients", "C1\\s+2\\s+200,00\\s+120,00\\s+24,00"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        // Takes the place of layout() here: the window opens with no other call that sets a
        // default. Declared after `folder`, it is destroyed before the directory is removed.
        StandardLayoutPrinting printing(QDir(folder.path()), QString::fromLatin1(c.edition));
        ASSERT_TRUE(open(c.chantier)) << texts.join('|').toStdString();
        period();
        EXPECT_TRUE(form->Lance(QLatin1Char('I')));
        const QString text = printing.printed();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("01/03/2026"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(c.line)))) << c.edition << qPrintable(text);
        // The next open() overwrites `form`, so a window left alive here would escape TearDown.
        delete form.data();
    }
}

TEST_F(StatisticsWindowTest, TextsFitAtEveryScale)
{
    // Without it ActiveForm would return null and there would be nothing to render. The window is
    // built by the callback, so `form` stays null in this test.
    layout("STATCLI");
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmStatistiques"), [] {
        return static_cast<QWidget*>(frmStatistiques::ActiveForm(nullptr, false));
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
