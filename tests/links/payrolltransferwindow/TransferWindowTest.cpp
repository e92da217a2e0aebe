/*
 * Plays a payroll transfer as a user would: a company and a payroll dossier are built on disk, one
 * work line is stored, and the window is driven by keys and clicks until the quantity stands in
 * the dossier's journal. The fixture prepares both ends, so a test only opens the window and
 * compares what is shown, what the company remembers and what the payroll database received. The
 * company must be open before rows are added, because they go through companyDatabase().
 */
#include "links/payrolltransferwindow/frmSuiviTransfert.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/settings/Parametres.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"
#include "support/PayrollTree.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class TransferWindowTest : public ShellTest {
protected:
    // The rows join up by their codes: CorresPaye maps "[HN]" to the rubric "100" that makeDossier
    // creates, and the SuiviMOHisto row carries the same "[HN]". Changing one code means changing
    // its partner.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        setCurrentFolderName(createCompany("Entreprise Martin"));
        ASSERT_EQ(OuvreSociete(), 0);
        taskContext().identity = QStringLiteral("Poste A");
        payrolltree::makeFolder(folder());
        dossierFile = payrolltree::makeDossier(folder(), QStringLiteral("01"), {{"100", "Heures normales", {}}});
        add("DefStePaye", {{"Rep", folder()}, {"Soc", "SOC01"}, {"NumSoc", "01"}});
        add("CorresPaye", {{"CodeVel", "[HN]"}, {"CodePaye", "100"}});
        add("Salarie", {{"Code", 1}, {"Nom", "DUPONT"}});
        add("SuiviMo", {{"CodeSuivi", "CH1"}, {"CodeSalarie", 1}, {"Date", QDateTime(QDate(2000, 3, 2), QTime())},
                        {"Tranche", 0}, {"TransPaye", false}});
        // CodeHisto is not among the values given to SuiviMo, so it is read back: the highest one
        // is taken as that of the row just added.
        const int code = companyDatabase()
                             ->OpenRecordset(QStringLiteral("SELECT Max(CodeHisto) FROM SuiviMo"), dao::dbOpenSnapshot)
                             ->Fields(0)
                             .Value()
                             .toInt();
        add("SuiviMOHisto", {{"CodeHisto", code}, {"CodeRub", "[HN]"}, {"Quantite", 8}, {"Valeur", 20}});
    }
    void TearDown() override
    {
        // A window that closed itself has already cleared this QPointer, so nothing is deleted
        // twice.
        if (form)
            delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    QString folder() const { return tmp.path() + QStringLiteral("/Paye"); }
    static void add(const QString& table, const QVariantMap& values)
    {
        auto rs = companyDatabase()->OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }

    QTemporaryDir tmp;
    QString dossierFile;
    QPointer<frmSuiviTransfert> form;
};

} // namespace

TEST_F(TransferWindowTest, ValidatingAfterConfirmationSendsTheMonthAndCloses)
{
    MessageRecorder messages;
    form = frmSuiviTransfert::ActiveForm(nullptr);
    ASSERT_FALSE(form.isNull()) << messages.texts.join('|').toStdString();
    for (int i = 0; i < 2; ++i) {
        // Both months are 03/00, so the period is March 2000 and takes in the line dated 2 March.
        form->Mois[size_t(i)]->setText(QStringLiteral("03/00"));
        QTest::keyClick(form->Mois[size_t(i)], Qt::Key_Tab);
    }
    EXPECT_EQ(form->MoisTexte[0]->text(), QStringLiteral("Mars 2000"));
    EXPECT_TRUE(form->TxtTous->isVisible());
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    // No event loop runs here, so the deferred deletion is delivered by hand before form is
    // expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Confirmez-vous le transfert\nde tous les salariés ?"));
    EXPECT_TRUE(form.isNull());
    // The month is remembered by its first day: 03/00 becomes 01/03/2000.
    EXPECT_EQ(LitParametreDossier("Paye", "DateTransfert"), QStringLiteral("01/03/2000"));
    auto payroll = dao::OpenDatabase(dossierFile);
    // The journal receives the quantity, 8, and not the value 20 or the product 160.
    EXPECT_EQ(payroll->OpenRecordset(QStringLiteral("SELECT Sum(valeur) FROM Journal"), dao::dbOpenSnapshot)
                  ->Fields(0)
                  .Value()
                  .toDouble(),
              8);
    payroll->Close();
}

TEST_F(TransferWindowTest, TextsFitAtEveryScale)
{
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmSuiviTransfert"), [] {
        return static_cast<QWidget*>(new frmSuiviTransfert);
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
