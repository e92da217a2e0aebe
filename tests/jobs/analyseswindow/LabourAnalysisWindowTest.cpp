/*
 * Exercises the labour analysis window in its two forms, by employee and by site, on a company
 * created and opened for each test. SetUp records 8 hours at 20 for employee 1 on site CH1, the
 * base of the expected figures. Apart from the layout test, the windows are constructed directly
 * instead of through ActiveForm(), so they open without a default layout. Fields are filled by
 * SetText(), Lance() fills a work table, and the tests read that table, question FROMZUVIMPR() or
 * search the printed text.
 */
#include "jobs/analyseswindow/frmAnaMo.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QLabel>
#include <QTest>
#include <QPointer>

namespace {

// Unlike a fixture with a bare database, this one goes through the application's own opening of a
// company, and add() and value() work on whichever company is open.
class LabourAnalysisWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The order counts: the user is registered, the folder made current, then the company
        // opened, before a row can be added. A failed ASSERT here makes GoogleTest skip the test
        // body but still run TearDown.
        ASSERT_TRUE(InscritUtilisateur(60));
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        taskContext().identity = QStringLiteral("Poste A");
        add("Salarie", {{"Code", 1}, {"Nom", "DUPONT"}});
        add("SuiviMo", {{"CodeSuivi", "CH1"}, {"CodeSalarie", 1}, {"Date", QDateTime(QDate(2026, 3, 2), QTime())},
                        {"Tranche", 0}, {"TransPaye", false}});
        // The entry number is read back as the highest one, so the hours attach to the SuiviMo row
        // just added.
        add("SuiviMOHisto", {{"CodeHisto", value("SELECT Max(CodeHisto) FROM SuiviMo")},
                             {"CodeRub", "[HN]"},
                             {"Quantite", 8},
                             {"Valeur", 20}});
    }
    void TearDown() override
    {
        // Safe on null, as when no window opened. The window goes before the task file is closed
        // and the base fixture takes the company away.
        delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    // Adds one row through a recordset: AddNew starts it, the fields are set by name, and nothing
    // is stored until Update.
    static void add(const QString& table, const QVariantMap& values)
    {
        auto rs = companyDatabase()->OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    // Gives the first field of the first row, or an invalid variant when the query returns no row.
    static QVariant value(const QString& sql)
    {
        auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    QPointer<frmAnaMo> form;
};

} // namespace

// ActiveForm() must return null after a single message, titled for the analysis by employee that
// "SALARI" asks for.
TEST_F(LabourAnalysisWindowTest, WithoutALayoutTheWindowDoesNotOpen)
{
    MessageRecorder messages;
    form = frmAnaMo::ActiveForm(nullptr, QStringLiteral("SALARI"));
    EXPECT_TRUE(form.isNull());
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Aucun paramétrage d'édition n'a été")));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Analyse de la main d'oeuvre par salarié"));
}

TEST_F(LabourAnalysisWindowTest, ARunFillsTheWorkTableTheEditionAsksFor)
{
    MessageRecorder messages;
    // True selects the analysis by employee, so Code takes an employee's number.
    form = new frmAnaMo(true);
    form->Saisie[frmAnaMo::Code]->SetText(QStringLiteral("1"));
    // Entered in reverse; the headings below must give them back in order, and the entry of 2
    // March must still be found.
    form->Saisie[frmAnaMo::Debut]->SetText(QStringLiteral("31/03/26"));
    form->Saisie[frmAnaMo::Fin]->SetText(QStringLiteral("01/03/26"));
    form->Saisie[frmAnaMo::DetailAutre]->SetText(QStringLiteral("O"));
    form->Saisie[frmAnaMo::DetailDate]->SetText(QStringLiteral("N"));
    form->Saisie[frmAnaMo::TypePeriode]->SetText(QStringLiteral("J"));
    // The result is not looked at; the work table read below shows what the run did.
    form->Lance(QLatin1Char('E'));
    const QString table = form->workTable();
    ASSERT_TRUE(table.startsWith(QStringLiteral("Tmp_AnaMo")));
    // Joining the columns with bars checks the row in one comparison: 8 hours at 20 make 160.
    EXPECT_EQ(value(QStringLiteral("SELECT CodeSuivi & '|' & CodeSalarie & '|' & [Nb HN] & '|' & [Montant HN] FROM [%1]")
                        .arg(table))
                  .toString(),
              QStringLiteral("CH1|1|8|160"));
    EXPECT_EQ(form->FROMZUVIMPR(3, {1}).toString(), QStringLiteral("01/03/2026")) << "the dates put in order";
    EXPECT_EQ(form->FROMZUVIMPR(3, {2}).toString(), QStringLiteral("31/03/2026"));
    // Call 2 takes the name of a value, whereas call 3 takes the number of a heading. The two
    // detail answers reflect the "O" and "N" entered above.
    EXPECT_EQ(form->FROMZUVIMPR(2, {QStringLiteral("NOMTABLE")}).toString(), table);
    EXPECT_TRUE(form->FROMZUVIMPR(2, {QStringLiteral("DETAILSUI")}).toBool());
    EXPECT_FALSE(form->FROMZUVIMPR(2, {QStringLiteral("DETAILDATE")}).toBool());

    // No employee 2 exists in this test, so the run has to fail with one message instead of giving
    // an empty edition.
    form->Saisie[frmAnaMo::Code]->SetText(QStringLiteral("2"));
    messages.texts.clear();
    EXPECT_FALSE(form->Lance(QLatin1Char('E')));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Aucune donnée ne correpond aux critères spécifiés."));
}

// Follows a multiple choice from the list to the result. Employee 3 has 5 hours in the same period
// and is left out, so a lost filter would show as 13 hours instead of 8.
TEST_F(LabourAnalysisWindowTest, EmployeesChosenInTheListAreAnalysedTogether)
{
    add("Salarie", {{"Code", 2}, {"Nom", "MARTIN"}});
    add("Salarie", {{"Code", 3}, {"Nom", "PETIT"}});
    add("SuiviMo", {{"CodeSuivi", "CH1"}, {"CodeSalarie", 3}, {"Date", QDateTime(QDate(2026, 3, 2), QTime())},
                    {"Tranche", 0}, {"TransPaye", false}});
    add("SuiviMOHisto", {{"CodeHisto", value("SELECT Max(CodeHisto) FROM SuiviMo")},
                         {"CodeRub", "[HN]"},
                         {"Quantite", 5},
                         {"Valeur", 20}});
    MessageRecorder messages;
    form = new frmAnaMo(true);
    // Shown and made active so that the field can hold the focus and receive F4.
    form->show();
    QApplication::setActiveWindow(form);
    form->Saisie[frmAnaMo::Code]->setFocus();
    QTest::keyClick(form->Saisie[frmAnaMo::Code], Qt::Key_F4);
    lists::frmZUVListe* list = nullptr;
    // The list opens as a window of its own, so it is looked for among the top-level widgets:
    // visible, and of the employee type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && l->GetType() == "SALARI")
            list = l;
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QApplication::setActiveWindow(list);
    list->page()->setFocus();
    // Starts from the first row so that Shift+Down extends the selection over exactly the first
    // two.
    list->MoveFirst();
    QTest::keyClick(list->page(), Qt::Key_Down, Qt::ShiftModifier);   // employees 1 and 2
    // F2 confirms the selection and passes it back to the analysis window.
    QTest::keyClick(list->page(), Qt::Key_F2);
    // Carries out the deletions postponed by deleteLater(), which would otherwise wait for an
    // event loop that the test does not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->chosen(), (QStringList{"1", "2"}));
    EXPECT_EQ(form->Label0->text(), QStringLiteral("1, 2"));

    form->Saisie[frmAnaMo::Debut]->SetText(QStringLiteral("01/03/26"));
    form->Saisie[frmAnaMo::Fin]->SetText(QStringLiteral("31/03/26"));
    form->Saisie[frmAnaMo::DetailAutre]->SetText(QStringLiteral("N"));
    form->Saisie[frmAnaMo::DetailDate]->SetText(QStringLiteral("N"));
    form->Lance(QLatin1Char('E'));
    // One row holding 8 hours: the query counts rows as well as adding up, so an empty row for
    // employee 2 would be noticed too.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) & '|' & Sum([Nb HN]) FROM [%1]").arg(form->workTable())).toString(),
              QStringLiteral("1|8"))
        << "employee 3 was not chosen, and employee 2 has no hours";
}

// Renders the form by site, made directly since no layout is needed to check the texts.
TEST_F(LabourAnalysisWindowTest, TextsFitAtEveryScale)
{
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmAnaMo"), [] {
        return static_cast<QWidget*>(new frmAnaMo(false));
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// The delivered layouts, by employee and by site: the period, then the
// hours and their amount on the row of the employee and the site.
TEST_F(LabourAnalysisWindowTest, TheDeliveredLayoutsPrintTheHoursOfEachRow)
{
    for (const bool byEmployee : {true, false}) {
        QTemporaryDir folder;
        // The edition's name has to go with the window's form, AnaMo by employee and AnaMoCht by
        // site, or the window would find no layout to print.
        StandardLayoutPrinting printing(QDir(folder.path()), byEmployee ? QStringLiteral("AnaMo")
                                                                        : QStringLiteral("AnaMoCht"));
        MessageRecorder messages;
        form = new frmAnaMo(byEmployee);
        // The same entry is reached from either side: employee 1 or site CH1.
        form->Saisie[frmAnaMo::Code]->SetText(byEmployee ? QStringLiteral("1") : QStringLiteral("CH1"));
        form->Saisie[frmAnaMo::Debut]->SetText(QStringLiteral("01/03/26"));
        form->Saisie[frmAnaMo::Fin]->SetText(QStringLiteral("31/03/26"));
        form->Saisie[frmAnaMo::DetailAutre]->SetText(QStringLiteral("O"));
        form->Saisie[frmAnaMo::DetailDate]->SetText(QStringLiteral("N"));
        form->Saisie[frmAnaMo::TypePeriode]->SetText(QStringLiteral("J"));
        // Selects the delivered layout by its number, as the constructor is used here without
        // ActiveForm().
        form->Saisie[frmAnaMo::Parametrage]->SetText(QStringLiteral("1"));
        ASSERT_TRUE(form->Lance(QLatin1Char('I'))) << messages.texts.join('|').toStdString();
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
        const QString text = printing.printed();
        EXPECT_TRUE(text.contains(byEmployee ? QStringLiteral("par salarié") : QStringLiteral("par chantier")))
            << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("01/03/2026"))) << qPrintable(text);
        // The grouping key comes first, so employee and site change places between the two
        // editions; the hours and the amount stay 8 and 160.
        const QString row = byEmployee ? QStringLiteral("1\\s+CH1\\s+8,00\\s+160,00")
                                       : QStringLiteral("CH1\\s+1\\s+8,00\\s+160,00");
        EXPECT_TRUE(text.contains(QRegularExpression(row))) << qPrintable(text);
        // Destroyed within the pass, before its layout and folder. If an ASSERT above leaves the
        // test early, TearDown does it instead.
        delete form.data();
    }
}
