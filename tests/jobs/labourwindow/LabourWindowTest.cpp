/*
 * Drives the labour window with keys and clicks and checks the grid, the messages and the stored
 * rows. The tests cover spreading hours over a period, refused entries, choosing codes from a
 * list, what is remembered on closing, the fit of texts, and the complement without a site. Hours
 * are booked before the window opens, so that it reads them from the tables. Recorded messages add
 * up within a test, so the expected count rises by one for each refusal.
 */
#include "LabourWindowFixture.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "grid/view/FrmScrollParam.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using labour::LabourView;

TEST_F(LabourWindowTest, ASiteWeekShowsOneLinePerEmployeeAndTypedHoursAreSpreadOnTheNextWeek)
{
    // Columns 0 and 1 of the sheet appear in the grid as HN and HA.
    book(1, kWednesday, 0, 8);
    book(2, kWednesday.addDays(1), 1, 3);
    open(QStringLiteral("SUIVI"), QStringLiteral("CH1"));
    EXPECT_EQ(form->Libelle->text(), QStringLiteral("Chantier un"));
    form->changePeriode(QLatin1Char('S'), kWednesday);
    EXPECT_EQ(form->PeriodeTexte->text(), QStringLiteral("Du 02 mars 2026 au 08 mars 2026"));
    ASSERT_EQ(form->grille().CurMaxLigne(), 2);
    EXPECT_EQ(cell(1, "Code"), "1");
    EXPECT_EQ(cell(1, "Libelle"), "DUPONT");
    EXPECT_EQ(form->grille().DonneeL(1, "HN").toDouble(), 8);
    EXPECT_EQ(cell(2, "Libelle"), "MARTIN");
    EXPECT_EQ(form->grille().DonneeL(2, "HA").toDouble(), 3);
    EXPECT_EQ(form->totalTexte(0), QStringLiteral("8,00"));

    MessageRecorder messages;
    typeCell(1, "HN", "10");
    EXPECT_EQ(form->totalTexte(0), QStringLiteral("10,00"));
    // Moving to the next period saves the typed hours first, without a message; the new week is
    // then empty.
    QTest::mouseClick(form->PrecSuiv[1], Qt::LeftButton);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(form->PeriodeTexte->text(), QStringLiteral("Du 09 mars 2026 au 15 mars 2026"));
    EXPECT_EQ(form->grille().CurMaxLigne(), 0);
    // The single Wednesday row of 8 hours has become five rows, one for each working day, holding
    // 10 / 5 = 2 hours.
    EXPECT_EQ(value("SELECT Count(*) FROM SuiviMo WHERE CodeSalarie = 1").toInt(), 5);
    EXPECT_DOUBLE_EQ(value("SELECT Sum(h.Quantite) FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h ON"
                           " m.CodeHisto = h.CodeHisto WHERE m.CodeSalarie = 1 AND h.CodeRub = '[HN]'")
                         .toDouble(),
                     10);
    EXPECT_EQ(value("SELECT Count(*) FROM SuiviMOHisto WHERE Quantite = 2").toInt(), 5) << "2 hours a day";

    // "[-]" in the period field goes back and finds them.
    form->Periode->setFocus();
    // Going back reads the week again, so the 10 is the sum of the five stored days and not a
    // value left in the grid.
    QTest::keyClick(form->Periode, Qt::Key_Minus);
    EXPECT_EQ(form->PeriodeTexte->text(), QStringLiteral("Du 02 mars 2026 au 08 mars 2026"));
    EXPECT_EQ(form->grille().DonneeL(1, "HN").toDouble(), 10);
}

TEST_F(LabourWindowTest, LineCodesCannotChangeNorRepeatAndSplitHoursAreAFloor)
{
    // Eight hours of which six are split: the 6 is the floor checked below.
    book(1, kWednesday, 0, 8, 5, 6);
    book(2, kWednesday, 0, 4);
    open(QStringLiteral("SUIVI"), QStringLiteral("CH1"));
    form->changePeriode(QLatin1Char('J'), kWednesday);
    ASSERT_EQ(form->grille().CurMaxLigne(), 2);
    EXPECT_TRUE(form->PeriodeTexte->text().startsWith(QStringLiteral("Le mercredi 04 mars 2026")));

    MessageRecorder messages;
    // The employee of a stored line cannot be replaced; the cell must go back to "1".
    typeCell(1, "Code", "2");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Avant de faire une modification de code")));
    EXPECT_EQ(messages.titles[0], QStringLiteral("Attention"));
    EXPECT_EQ(cell(1, "Code"), "1");

    form->grille().SetFocus();
    form->grille().MoveCellule(2, "Code");
    // Down on the last line opens a new one, which is where a repeated code can be typed.
    QTest::keyClick(form->Saisie1, Qt::Key_Down);
    ASSERT_EQ(form->grille().CurLig(), 3);
    typeCell(3, "Code", "1");
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[1].contains(QStringLiteral("Ce code est déjà présent dans la liste !")));

    // 5 is below the 6 hours already split, so the entry is refused and the sheet keeps its 8.
    typeCell(1, "HN", "5");
    ASSERT_EQ(messages.texts.size(), 3);
    EXPECT_TRUE(messages.texts[2].contains(QStringLiteral("que le nombre d'heures réparties (6,00) !")));
    EXPECT_EQ(form->sheet().lines()[0].hours[0], 8);

    // Codes brought in from outside the grid get the same check against repeats, with their own
    // message.
    form->integreCodes({QStringLiteral("2")});
    ASSERT_EQ(messages.texts.size(), 4);
    EXPECT_TRUE(messages.texts[3].contains(QStringLiteral("Les salariés suivants n'ont pas été intégrés")));
}

TEST_F(LabourWindowTest, F4ChoosesTheHeaderCodeAndAddsLines)
{
    book(1, kWednesday, 0, 8);
    open(QStringLiteral("SUIVI"), QStringLiteral("CH1"));
    form->changePeriode(QLatin1Char('J'), kWednesday);
    ASSERT_EQ(form->grille().CurMaxLigne(), 1);
    MessageRecorder messages;
    form->grille().SetFocus();
    form->grille().MoveCellule(1, "Code");
    // One employee chosen, then one already there.
    for (int employee : {2, 1}) {
        form->grille().SetFocus();
        form->grille().MoveCellule(1, "Code");
        QTest::keyClick(form->Saisie1, Qt::Key_F4);
        lists::frmZUVListe* list = shownList(QStringLiteral("SALARI"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        // Stops on the wanted employee, or at the end of the list if he is not there.
        for (list->MoveFirst(); !list->EOF_() && list->GetID().toInt() != employee;)
            list->MoveNext();
        QApplication::setActiveWindow(list);
        list->page()->setFocus();
        QTest::keyClick(list->page(), Qt::Key_F2);
        // Carries out pending deletions, so the list of this pass is gone before the next one is
        // looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(form->grille().CurMaxLigne(), 2);
    EXPECT_EQ(cell(2, "Libelle"), "MARTIN");
    // The one message comes from the second pass; adding employee 2 gave none.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Les salariés suivants n'ont pas été intégrés\ncar ils étaient déjà"
                                                " présents :\n1."));
    // Deleted directly so that a second window can be opened in the view by employee; the pointer
    // turns null and is set again by open.
    delete form.data();

    open(QStringLiteral("SALARI"), QString());
    form->Code->setFocus();
    QTest::keyClick(form->Code, Qt::Key_F4);
    lists::frmZUVListe* list = shownList(QStringLiteral("SALARI"));
    ASSERT_TRUE(list);
    for (list->MoveFirst(); !list->EOF_() && list->GetID().toInt() != 1;)
        list->MoveNext();
    QApplication::setActiveWindow(list);
    list->page()->setFocus();
    // In the header the choice fills the code field, and the name follows from it, instead of a
    // line being added.
    QTest::keyClick(list->page(), Qt::Key_Return);
    EXPECT_EQ(form->Code->Text(), QStringLiteral("1"));
    EXPECT_EQ(form->Libelle->text(), QStringLiteral("DUPONT"));
}

TEST_F(LabourWindowTest, ClosingKeepsThePeriodTypeTheRubricsAndTheLayout)
{
    // Column 7 shows up as PANIER, the first of the two payroll rubrics.
    book(1, kWednesday, 7, 1);
    open(QStringLiteral("SALARI"), QStringLiteral("1"));
    EXPECT_EQ(form->Libelle->text(), QStringLiteral("DUPONT"));
    form->changePeriode(QLatin1Char('M'), kWednesday);
    EXPECT_EQ(form->PeriodeTexte->text(), QStringLiteral("Pour mars 2026"));
    EXPECT_EQ(cell(1, "Libelle"), "Chantier un");
    EXPECT_EQ(form->grille().DonneeL(1, "PANIER").toDouble(), 1);
    // Closing is what writes the settings and the layout, so they are read afterwards.
    closeForm();
    EXPECT_EQ(LitParametreDossier("SuiviMo", "TypePeriode"), QStringLiteral("M"));
    // Two, for PANIER and TRAJET, although hours were booked on PANIER alone.
    EXPECT_EQ(LitParametreDossier("SuiviMo", "NbrRubrique"), QStringLiteral("2"));
    EXPECT_GE(value("SELECT Count(*) FROM SysScroll WHERE TypeVue = 'SuivMoSa'").toInt(), 1);

    open(QStringLiteral("SALARI"), QStringLiteral("1"));
    // Button 2 is the month, matching the stored "M".
    EXPECT_TRUE(form->TypePeriode[2]->isChecked());
    // Just the start of the text is compared: the type of period is kept, but which month is shown
    // is not checked.
    EXPECT_TRUE(form->PeriodeTexte->text().startsWith(QStringLiteral("Pour ")));
    EXPECT_GT(form->grille().positionOf(QStringLiteral("TRAJET")), 0);
    EXPECT_GT(form->grille().positionOf(QStringLiteral("PANIER")), 0);
}

TEST_F(LabourWindowTest, TextsFitAtEveryScale)
{
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmSuiviMO"), [] {
        // The check receives a function that builds a new window, made directly here with no site
        // loaded.
        return static_cast<QWidget*>(new frmSuiviMO(LabourView::Site));
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// With no site loaded, the complement (F6) says once that the site comes
// first, and opens nothing: its wait for a panel never shown held the
// window for ever.
TEST_F(LabourWindowTest, TheComplementWithNoSiteSaysOnceThatTheSiteComesFirst)
{
    open(QStringLiteral("SUIVI"), QString());
    MessageRecorder messages;
    // A panel that opens holds the key until it closes: it is noted and
    // closed.
    bool panelShown = false;
    // The key press may not return while a panel is open, so a check placed after it could come
    // too late. The timer still fires if the wait runs an event loop, and closing the panel lets
    // the test go on and fail properly.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<grid::FrmScrollParam*>(w) && w->isVisible()) {
                panelShown = true;
                w->close();
            }
    });
    watch.start(20);
    form->grille().SetFocus();
    QTest::keyClick(form, Qt::Key_F6);
    // Handles events still queued before the watch stops, so a panel shown late has a chance of
    // being noticed.
    QCoreApplication::processEvents();
    watch.stop();
    EXPECT_FALSE(panelShown);
    ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join('|').toStdString();
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Le code du suivi doit être renseigné !")));
    // The grid must not go on believing that a complement is open after the refusal.
    EXPECT_FALSE(form->grille().complementOpen());
}
