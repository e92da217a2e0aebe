/*
 * Gives the labour window tests an open company with known rows, and helpers that drive the window
 * as a user does. SetUp opens the company before adding rows, since the helpers work on the
 * current company database. A test normally books hours first, then opens the window, types into
 * cells and reads back either the grid or the tables. The window is held by a guarded pointer, so
 * tests and TearDown can tell whether it still exists.
 */
#pragma once

#include "jobs/labourwindow/frmSuiviMO.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "dialogs/calendar/Calendrier.h"
#include "jobs/labour/LabourSettings.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

// Lies in the week from Monday 2 to Sunday 8 March 2026, which the period texts in the tests show.
inline const QDate kWednesday(2026, 3, 4);

// A company with one site, two employees and two payroll rubrics, open on
// a workstation of its task file; the labour window opened as its menu
// entries open it, and its cells typed into.

class LabourWindowTest : public ShellTest {
protected:
    // A failed ASSERT here leaves SetUp at once; the test body is then skipped, but TearDown still
    // runs, with no window to delete.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        dossier = createCompany("Entreprise Martin");
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        taskContext().identity = QStringLiteral("Poste A");
        // Leaves five working days, so 10 hours typed for a week are spread as 2 a day.
        calendarCache().ReposHebdo[5] = calendarCache().ReposHebdo[6] = true;
        add("Suivi", {{"Code", "CH1"}, {"Libelle", "Chantier un"}});
        add("Salarie", {{"Code", 1}, {"Nom", "DUPONT"}, {"CoutTrav", 20}});
        add("Salarie", {{"Code", 2}, {"Nom", "MARTIN"}, {"CoutTrav", 15}});
        add("RubriquePaye", {{"Code", "PANIER"}, {"Libelle", "Panier"}, {"Valeur", 8.5}, {"Ordre", 1}});
        add("RubriquePaye", {{"Code", "TRAJET"}, {"Libelle", "Trajet"}, {"Valeur", 2}, {"Ordre", 2}});
    }
    void TearDown() override
    {
        // The window goes first, while the task file and company are still there. The pointer is
        // null when the test closed the window itself.
        if (form)
            delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }

    static void add(const QString& table, const QVariantMap& values)
    {
        auto rs = companyDatabase()->OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    // First field of the first row, or an invalid value when there is no row; toInt then gives 0,
    // the same as a stored 0.
    static QVariant value(const QString& sql)
    {
        auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // Hours booked by day, as the window of an earlier session left them.
    static void book(int employee, const QDate& day, int column, double hours, int tranche = 0, double split = 0)
    {
        labour::LabourSheet sheet(*companyDatabase(), labour::LabourView::Site,
                                  labour::readLabourColumns(*companyDatabase()));
        // A period of one day puts the hours on exactly that day, on site CH1.
        sheet.load(QStringLiteral("CH1"), labour::labourPeriod(QLatin1Char('J'), day));
        const int row = sheet.addLine();
        sheet.setLineCode(row, QString::number(employee));
        sheet.setHours(row, column, hours);
        // Tranche 0 stands for no split. With 8 hours, tranche 5 and split 6, six of the eight
        // hours are split.
        if (tranche)
            sheet.setSplit(row, column, tranche, split);
        ASSERT_TRUE(sheet.save());
    }

    frmSuiviMO& open(const QString& type, const QString& code)
    {
        form = frmSuiviMO::ActiveScroll(nullptr, type, code);
        EXPECT_FALSE(form.isNull());
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Types through the edit field so that the grid's own checks run. Lines count from 1 here,
    // while the sheet's lines count from 0. The old text is selected so that typing replaces it,
    // and Tab leaves the cell, which enters the value.
    void typeCell(int line, const QString& column, const QString& text)
    {
        form->grille().SetFocus();
        form->grille().MoveCellule(line, column);
        ASSERT_EQ(form->grille().Curcol(), column);
        ASSERT_EQ(form->grille().CurLig(), line);
        form->Saisie1->selectAll();
        QTest::keyClicks(form->Saisie1, text);
        QTest::keyClick(form->Saisie1, Qt::Key_Tab);
    }
    static lists::frmZUVListe* shownList(const QString& type)
    {
        lists::frmZUVListe* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded()
                                                                  && l->GetType() == type)
                found = l;
        return found;
    }
    QString cell(int line, const QString& column) { return form->grille().DonneeL(line, column).toString(); }
    void closeForm()
    {
        QTest::mouseClick(form->Bouton[frmSuiviMO::kQuitter], Qt::LeftButton);
        // A deferred deletion waits for the event loop, which a test does not return to, so it is
        // carried out here before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(form.isNull());
    }

    QString dossier;
    // Becomes null by itself when the window is deleted, whoever deletes it.
    QPointer<frmSuiviMO> form;
};

