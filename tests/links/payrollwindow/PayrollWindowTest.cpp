#include "links/payrollwindow/frmPrmPaye.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "lists/choice/frmListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "support/PayrollTree.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// An open company and a payroll folder "Paye" with dossiers SOC01 (current
// catalogue) and SOC02 (older catalogue).
class PayrollWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        dossier = createCompany("Entreprise Martin");
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        taskContext().identity = QStringLiteral("Poste A");
        payroll = dir.path() + QStringLiteral("/Paye");
        payrolltree::makeFolder(payroll);
        soc01 = payrolltree::makeDossier(payroll, QStringLiteral("01"), {{"PRIME", "Prime", {}}});
        payrolltree::makeDossier(payroll, QStringLiteral("02"), {{"ABC", "Cotisation", "CO"}}, true);
    }
    void TearDown() override
    {
        if (form)
            delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }

    void saveSettings(const QString& folder, const QString& soc, const QString& number)
    {
        companyDatabase()->Execute(QStringLiteral("DELETE FROM DefStePaye"));
        companyDatabase()->Execute(QStringLiteral("INSERT INTO DefStePaye (Rep, Soc, NumSoc) VALUES ('%1', '%2', '%3')")
                                       .arg(folder, soc, number));
    }
    QStringList settingsRow() const
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Rep, Soc, NumSoc FROM DefStePaye"),
                                                   dao::dbOpenSnapshot);
        QStringList row;
        for (int i = 0; i < 3; ++i)
            row << rs->Fields(i).Value().toString();
        return row;
    }
    frmPrmPaye& open()
    {
        form = frmPrmPaye::ActiveForm(nullptr);
        EXPECT_FALSE(form.isNull());
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Types into the field as the user does, then leaves it with the key.
    void type(int index, const QString& text, Qt::Key leave = Qt::Key_Tab)
    {
        ctl::StdSais* f = form->Saisie[size_t(index)];
        f->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, leave);
        QCoreApplication::processEvents();
    }

    QString dossier;
    QString payroll;
    QString soc01;
    QPointer<frmPrmPaye> form;
};

} // namespace

TEST(PayrollProgramHelper, Hold)
{
    if (!payrolltree::holdWhenAsked())
        GTEST_SKIP() << "runs only as the payroll program";
}

TEST_F(PayrollWindowTest, OpensTheSavedDossierAndSavesWhatIsChosen)
{
    saveSettings(payroll, QString(), QStringLiteral("1"));
    MessageRecorder recorder;
    open();
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("Soc01"));
    EXPECT_TRUE(form->dossier().isOpen());
    EXPECT_FALSE(form->dossier().withExtensions());
    EXPECT_TRUE(recorder.texts.isEmpty()) << recorder.texts.join(QLatin1Char('|')).toStdString();

    type(1, QStringLiteral("SOC02"));
    EXPECT_TRUE(form->dossier().isOpen());
    EXPECT_TRUE(form->dossier().withExtensions());
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(settingsRow(), (QStringList{payroll, QStringLiteral("SOC02"), QStringLiteral("02")}));
}

TEST_F(PayrollWindowTest, BrowsingFillsTheFolderAndTheDossier)
{
    open();
    const struct {
        QString file;
        QString folder;
        QString dossier;
    } cases[] = {
        {payroll + QStringLiteral("/SOC01/PAYE01.mdb"), payroll, QStringLiteral("SOC01")},
        {payroll + QStringLiteral("/PAYE.MDB"), payroll, QString()},
    };
    for (const auto& c : cases) {
        QStringList titles;
        modal::ScopedResponder<OpenFileRequest> chooser([&](const OpenFileRequest& r) {
            titles << r.title;
            return c.file;
        });
        form->Saisie[0]->setFocus();
        QTest::keyClick(form->Saisie[0], Qt::Key_F4);
        EXPECT_EQ(titles, QStringList{QStringLiteral("Répertoire d'accès à la paye")});
        EXPECT_EQ(form->Saisie[0]->Text(), c.folder);
        EXPECT_EQ(form->Saisie[1]->Text(), c.dossier);
    }
}

TEST_F(PayrollWindowTest, RefusesAFolderThatIsNotAPayrollFolder)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    MessageRecorder recorder;
    open();
    type(0, dir.path() + QStringLiteral("/Absent"));
    EXPECT_EQ(recorder.texts, QStringList{QStringLiteral("Répertoire non valide !")});
    EXPECT_EQ(form->Saisie[0]->Text(), payroll) << "the folder on entry comes back";
    EXPECT_TRUE(form->dossier().isOpen());

    recorder.texts.clear();
    const QString other = dir.path() + QStringLiteral("/Autre");
    QDir().mkpath(other);
    type(0, other);
    ASSERT_EQ(recorder.texts, QStringList{QStringLiteral("Ce répertoire ne fait pas référence à la paye.")});
    EXPECT_EQ(recorder.shown.last().icon, 0);
    EXPECT_EQ(recorder.titles.last(), QStringLiteral("Paye"));
    EXPECT_EQ(form->Saisie[0]->Text(), other);
    EXPECT_EQ(form->Saisie[1]->Text(), QString());
    EXPECT_FALSE(form->dossier().isOpen());
    EXPECT_EQ(QApplication::focusWidget(), form->Saisie[0]) << "the folder keeps the focus";
}

TEST_F(PayrollWindowTest, ADossierHeldByThePayrollProgramIsNotOpened)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    payrolltree::PayrollProgram program(soc01, QStringLiteral("PayrollProgramHelper.Hold"));
    MessageRecorder recorder;
    open();
    ASSERT_EQ(recorder.texts.size(), 1);
    EXPECT_EQ(recorder.shown.first().icon, 1);
    EXPECT_EQ(recorder.texts.first(), QStringLiteral("L'accès à ce dossier de paye\nn'est pas autorisé pour l'instant."));
    EXPECT_TRUE(form->dossier().reached());
    EXPECT_FALSE(form->dossier().isOpen());
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("SOC01")) << "the dossier stays chosen";
}

TEST_F(PayrollWindowTest, ListsTheDossiersOfTheFolder)
{
    saveSettings(payroll, QString(), QString());
    open();
    QStringList lines;
    modal::ScopedResponder<lists::ChoiceListRequest> list([&](const lists::ChoiceListRequest& r) {
        lines = r.lines;
        return 2;
    });
    form->Saisie[1]->setFocus();
    QTest::keyClick(form->Saisie[1], Qt::Key_F4);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("SOC01")));
    EXPECT_EQ(form->Saisie[1]->Text(), QStringLiteral("SOC02"));
}

TEST_F(PayrollWindowTest, TextsFitAtEveryScale)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmPrmPaye"), [] {
        return static_cast<QWidget*>(new frmPrmPaye);
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PayrollWindowTest, ARemovedPayrollRubricBlocksTheValidation)
{
    saveSettings(payroll, QStringLiteral("SOC01"), QStringLiteral("01"));
    companyDatabase()->Execute(QStringLiteral("INSERT INTO CorresPaye (CodeVel, CodePaye) VALUES ('[HN]', 'PRIME')"));
    MessageRecorder recorder;
    {
        auto payrollDb = dao::OpenDatabase(soc01);
        payrollDb->Execute(QStringLiteral("DELETE FROM RubJournal WHERE Code = 'PRIME'"));
        payrollDb->Close();
    }
    open();
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    ASSERT_EQ(recorder.titles, QStringList{QStringLiteral("Correspondance incorrecte")});
    EXPECT_EQ(recorder.texts.first(), QStringLiteral("La rubrique 'PRIME' est incorrecte.\nVeuillez la modifier."));
    EXPECT_FALSE(form.isNull()) << "the window stays open";

    EXPECT_EQ(form->grille().CurLig(), 1) << "the grid stands on the refused line";
    EXPECT_EQ(form->grille().DonneeL(1, QStringLiteral("CodePaye")).toString(), QStringLiteral("PRIME"));

    form->grille().setDonneeL(1, QStringLiteral("CodePaye"), QString());
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    auto rs = companyDatabase()->OpenRecordset(
        QStringLiteral("SELECT CodePaye FROM CorresPaye WHERE CodeVel = '[HN]'"), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0).Value().toString(), QString()) << "an empty correspondence is kept as \"\"";
}

TEST_F(PayrollWindowTest, AnEnteredCorrespondenceIsCheckedAgainstTheDossier)
{
    saveSettings(payroll, QStringLiteral("SOC02"), QStringLiteral("02"));
    MessageRecorder recorder;
    open();
    ASSERT_TRUE(form->dossier().withExtensions());
    grid::Scroll& g = form->grille();
    g.setCurLig(1);
    g.setCurcol(QStringLiteral("CodePaye"));
    // What the grid does around an entry in the cell.
    const auto enter = [&](const QString& code) {
        form->CelluleGotFocus(QString());
        g.setDonnee(QStringLiteral("CodePaye"), code);
        return form->CelluleLostFocus(QString());
    };
    EXPECT_TRUE(enter(QStringLiteral(" ABC ")));
    EXPECT_EQ(g.Donnee(QStringLiteral("CodePaye")).toString(), QStringLiteral("ABC.BASE"));
    EXPECT_FALSE(enter(QStringLiteral("XYZ")));
    EXPECT_EQ(recorder.titles, QStringList{QStringLiteral("Rubrique inconnue")});
    EXPECT_EQ(g.Donnee(QStringLiteral("CodePaye")).toString(), QStringLiteral("ABC.BASE")) << "the kept value";
    EXPECT_TRUE(enter(QStringLiteral("  ")));
    EXPECT_EQ(g.Donnee(QStringLiteral("CodePaye")).toString(), QString());
}
