/*
 * Drives the window that splits a worker's hours over a site's tranches with real clicks and key
 * presses, then compares the labour grid, its total and the stored rows. The fixture builds a
 * company with two sites, one worker and a two-level tranche tree. A test calls open first,
 * because split and the checks work on the form it sets. Stored values are read back with SQL, so
 * a test sees what was saved and not only what a grid shows. Windows go away by deferred deletion,
 * so the tests send those events before they check that one is gone.
 */
#include "jobs/labourwindow/frmSuiviMO.h"
#include "jobs/tranchesplitwindow/frmSuiviRepart.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using labour::LabourView;

namespace {

// The first test looks for this same day in SQL as #03/04/2026#, month before day.
const QDate kWednesday(2026, 3, 4);

// The labour window by site on CH1 for Wednesday 4 March 2026, DUPONT with
// 10 normal hours there; CH1 has "Gros oeuvre" holding "Mur", CH2 no
// tranche.
class HoursSplitWindowTest : public ShellTest {
protected:
    // The steps build on one another: the company is created, made current and opened before rows
    // can be added to it. A failed ASSERT here ends the set-up, and the test body is then not run.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        taskContext().identity = QStringLiteral("Poste A");
        calendarCache().ReposHebdo[5] = calendarCache().ReposHebdo[6] = true;
        add("Suivi", {{"Code", "CH1"}, {"Libelle", "Chantier un"}});
        add("Suivi", {{"Code", "CH2"}, {"Libelle", "Chantier deux"}});
        add("Salarie", {{"Code", 1}, {"Nom", "DUPONT"}, {"CoutTrav", 20}});
        add("SuiviTranche", {{"CodeSuivi", "CH1"}, {"Nom", "Gros oeuvre"}, {"TranchePere", 0}, {"Ordre", 1}});
        // Relies on codes that grow with each insert, so that the highest is the row just added.
        // It must be read before "Mur" goes in, which names it as its parent.
        grosOeuvre = value("SELECT Max(Code) FROM SuiviTranche").toInt();
        add("SuiviTranche", {{"CodeSuivi", "CH1"}, {"Nom", "Mur"}, {"TranchePere", grosOeuvre}, {"Ordre", 2}});
        mur = value("SELECT Max(Code) FROM SuiviTranche").toInt();
    }
    void TearDown() override
    {
        // The split window goes before the labour window, and both before the base class tears
        // down. Deleting null does nothing, so this also suits a test that left no window open.
        delete shownSplit();
        delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }

    static void add(const QString& table, const QVariantMap& values)
    {
        // The map's keys are the column names; a column that is not in the map is not set.
        auto rs = companyDatabase()->OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    static QVariant value(const QString& sql)
    {
        auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // Adds up the '[HN]' quantities of the rows that `where` picks, with m for SuiviMo and h for
    // SuiviMOHisto. The clause ends in AND, so a condition is required; callers pass "1 = 1" to
    // take all rows.
    static double hours(const QString& where)
    {
        return value(QStringLiteral("SELECT Sum(h.Quantite) FROM SuiviMo AS m INNER JOIN SuiviMOHisto AS h"
                                    " ON m.CodeHisto = h.CodeHisto WHERE h.CodeRub = '[HN]' AND ")
                     + where)
            .toDouble();
    }
    // Searches Qt's top-level widgets, since the click that opens the window gives the test no
    // pointer to it. A hidden window does not count.
    static frmSuiviRepart* shownSplit()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmSuiviRepart*>(w); s && s->isVisible())
                return s;
        return nullptr;
    }

    // The window on `site`, DUPONT's 10 hours typed and saved.
    void open(const QString& site)
    {
        form = frmSuiviMO::ActiveScroll(nullptr, QStringLiteral("SUIVI"), site);
        ASSERT_FALSE(form.isNull());
        // A widget gets the focus only in an active window, and typeCell starts with SetFocus.
        QApplication::setActiveWindow(form);
        form->changePeriode(QLatin1Char('J'), kWednesday);
        typeCell(form->grille(), form->Saisie1, 1, QStringLiteral("Code"), QStringLiteral("1"));
        typeCell(form->grille(), form->Saisie1, 1, QStringLiteral("HN"), QStringLiteral("10"));
        form->grille().MoveCellule(1, QStringLiteral("HN"));
    }
    // Checks that the grid really went to the asked cell before typing, so that a refused move
    // fails here and not later as a wrong value elsewhere.
    static void typeCell(grid::Scroll& g, ctl::StdSais* editor, int line, const QString& column, const QString& text)
    {
        g.SetFocus();
        g.MoveCellule(line, column);
        ASSERT_EQ(g.Curcol(), column);
        ASSERT_EQ(g.CurLig(), line);
        // Typed keys replace a selection. Without it, "0" typed into a cell holding "8" would join
        // the old digit instead of replacing it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    // The split of the current line's normal hours, `typed` per row, then F2.
    void split(const QStringList& typed)
    {
        QTest::mouseClick(form->Bouton[frmSuiviMO::kRepartition], Qt::LeftButton);
        // A QPointer turns null when its window is destroyed, which the last check of this method
        // relies on.
        QPointer<frmSuiviRepart> s = shownSplit();
        ASSERT_FALSE(s.isNull());
        for (int i = 0; i < typed.size(); ++i)
            typeCell(s->grille(), s->SaisScroll, i + 1, QStringLiteral("Heure"), typed[i]);
        QTest::keyClick(s->SaisScroll, Qt::Key_F2);
        // Deferred deletions wait for an event loop that the test does not return to, so they are
        // sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(s.isNull());
    }

    // Codes read back in SetUp. 0 is no tranche's code: it marks a top-level tranche in
    // TranchePere and unsplit hours in Tranche.
    int grosOeuvre = 0;
    int mur = 0;
    QPointer<frmSuiviMO> form;
};

// Starts from 10 hours and splits twice. First 8 + 4 = 12 exceeds 10, so the line rises to 12 and
// nothing stays on tranche 0. Then the 8 becomes 0, the line stays at 12, and 12 - 4 = 8 hours go
// back to tranche 0.
TEST_F(HoursSplitWindowTest, SplitHoursRaiseTheLineAndTheRowsAlwaysAddUpToIt)
{
    open(QStringLiteral("CH1"));
    // Made after open, so only messages shown from here on are counted.
    MessageRecorder messages;
    QTest::mouseClick(form->Bouton[frmSuiviMO::kRepartition], Qt::LeftButton);
    QPointer<frmSuiviRepart> s = shownSplit();
    ASSERT_FALSE(s.isNull());
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Répartition [DUPONT]"));
    EXPECT_EQ(s->grille().DonneeL(1, QStringLiteral("Tranche")).toString(), QStringLiteral("Gros oeuvre"));
    // The two leading blanks show that "Mur" lies one level below "Gros oeuvre".
    EXPECT_EQ(s->grille().DonneeL(2, QStringLiteral("Tranche")).toString(), QStringLiteral("  Mur"));
    QTest::mouseClick(s->Bouton[frmSuiviRepart::kQuitter], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(s.isNull());
    // The labour window must take input again, or the click in split below would do nothing.
    EXPECT_TRUE(form->isEnabled());

    split({QStringLiteral("8"), QStringLiteral("4")});
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(form->grille().DonneeL(1, QStringLiteral("HN")).toDouble(), 12) << "raised to the split hours";
    EXPECT_EQ(form->totalTexte(0), QStringLiteral("12,00"));
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("1 = 1")), 12);
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("m.Tranche = 0")), 0);
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("m.Tranche = %1").arg(mur)), 4);

    // Taken off "Gros oeuvre": the line keeps its 12 hours, tranche 0 the rest.
    split({QStringLiteral("0")});
    EXPECT_EQ(form->grille().DonneeL(1, QStringLiteral("HN")).toDouble(), 12);
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("1 = 1")), 12);
    // The 12 hours of the line less the 4 still on "Mur".
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("m.Tranche = 0")), 8);
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("m.Tranche = %1").arg(grosOeuvre)), 0);

    // The window's own save writes the same rows again.
    QTest::mouseClick(form->Bouton[frmSuiviMO::kValider], Qt::LeftButton);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("m.[Date] = #03/04/2026#")), 12);
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("m.Tranche = %1").arg(mur)), 4);
}

// Types 30, well above the line's 10 hours, so that a value kept by mistake would show as a raised
// line or as a row on a tranche.
TEST_F(HoursSplitWindowTest, QuitterLeavesTheHoursAsTheyWere)
{
    open(QStringLiteral("CH1"));
    // F11 from the grid, as the button says.
    form->grille().SetFocus();
    QTest::keyClick(form->Saisie1, Qt::Key_F11);
    QPointer<frmSuiviRepart> s = shownSplit();
    ASSERT_FALSE(s.isNull());
    typeCell(s->grille(), s->SaisScroll, 1, QStringLiteral("Heure"), QStringLiteral("30"));
    QTest::mouseClick(s->Bouton[frmSuiviRepart::kQuitter], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.isNull());
    EXPECT_EQ(form->grille().DonneeL(1, QStringLiteral("HN")).toDouble(), 10);
    // Unsplit hours sit on tranche 0, so no row may carry another code.
    EXPECT_EQ(value("SELECT Count(*) FROM SuiviMo WHERE Tranche <> 0").toInt(), 0);
}

// CH2 has no row in SuiviTranche, so the click must bring up one message and no split window.
TEST_F(HoursSplitWindowTest, ASiteWithoutTranchesIsTold)
{
    open(QStringLiteral("CH2"));
    MessageRecorder messages;
    QTest::mouseClick(form->Bouton[frmSuiviMO::kRepartition], Qt::LeftButton);
    EXPECT_EQ(shownSplit(), nullptr);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral(
                                  "Aucune tranche n'a été définie pour ce suivi.\nL'utilisation de cette option est"
                                  " impossible !")});
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Information")});
}

TEST_F(HoursSplitWindowTest, TextsFitAtEveryScale)
{
    open(QStringLiteral("CH1"));
    // Passes a function that makes the window, not a finished one. It needs the sheet of the
    // labour window, which is why open runs first.
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmSuiviRepart"), [this] {
        return static_cast<QWidget*>(frmSuiviRepart::ActiveScroll(nullptr, *companyDatabase(), form->sheet(), 0, 0,
                                                                  QStringLiteral("DUPONT"), {}));
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
