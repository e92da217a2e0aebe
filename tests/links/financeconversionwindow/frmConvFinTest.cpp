/*
 * Drives the conversion window as a user would, against a freshly created company and an empty
 * dossier. VerifTransfert decides whether a window is opened at all; the tests then tick rows,
 * click the validation button and read the recorded messages, the labels and the dossier itself.
 * The company has to be open and the dossier file has to exist before the window is requested,
 * which SetUp takes care of.
 */
#include "links/financeconversionwindow/frmConvFin.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/finance/FinanceDossierStore.h"
#include "support/FormTexts.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

class frmConvFinTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany(QStringLiteral("Entreprise Martin")));
        ASSERT_EQ(OuvreSociete(), 0);
        finance::setDossiersFolder(data() + QStringLiteral("Financier"));
        // Opened only so that the file exists; the returned database is dropped at once, and the
        // window is later given the path.
        finance::openDossier(QStringLiteral("FIN1"));
        nomDb = finance::dossierFile(QStringLiteral("FIN1"));
    }
    void TearDown() override
    {
        // The window goes first, while the company is still open. The QPointer is null if the
        // window was already destroyed, so it is not deleted twice.
        if (form)
            delete form.data();
        finance::setDossiersFolder({});
        FermeSociete();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    // Opens the dossier afresh on each call, so it reads what was actually stored rather than
    // anything held by the window.
    QStringList journaux()
    {
        QStringList codes;
        auto db = finance::openDossier(QStringLiteral("FIN1"));
        for (auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Journaux"), dao::dbOpenSnapshot); !rs->Eof();
             rs->MoveNext())
            codes << rs->Fields(0).Value().toString();
        return codes;
    }
    // Clears the four boxes before ticking, so the selection is exactly the rows given, whatever
    // an earlier call left.
    void tick(std::initializer_list<int> rows)
    {
        for (int i = 0; i < 4; ++i)
            form->Coche[size_t(i)]->setValeur(0);
        for (int i : rows)
            form->Coche[size_t(i)]->setValeur(1);
    }
    void validate()
    {
        QTest::mouseClick(form->Bouton[0], Qt::LeftButton);
        // Lets events queued by the click run before the test looks at the result.
        QCoreApplication::processEvents();
    }

    QString nomDb;
    QPointer<frmConvFin> form;
};

// The last argument tells an automatic offer (true) from a request by the user (false). A new
// company has nothing to transfer, so no window is returned either way, and only the request gets
// an answer.
TEST_F(frmConvFinTest, NothingToTransferIsSaidOnlyWhenAskedFor)
{
    Messages m;
    EXPECT_EQ(frmConvFin::VerifTransfert(nullptr, nomDb, true), nullptr);
    EXPECT_TRUE(m.texts.isEmpty()) << "offered: nothing to say";
    EXPECT_EQ(frmConvFin::VerifTransfert(nullptr, nomDb, false), nullptr);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], "Aucune donnée financière n'est à transférer.");
    EXPECT_EQ(m.titles[0], "Transfert vers ZUVKYB Financier");
}

TEST_F(frmConvFinTest, TheChoiceIsCheckedThenTheTickedRowsAreTransferred)
{
    companyDatabase()->Execute(QStringLiteral("INSERT INTO Journaux (Code, Libelle) VALUES ('BQ1', 'Banque 1')"));
    Messages m;
    // Covers the first offer only. The later questions are accepted, which is how the second call
    // returns a window.
    m.answers = {2}; // Non to the offer
    EXPECT_EQ(frmConvFin::VerifTransfert(nullptr, nomDb, true), nullptr);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Des données financières saisies précédemment")));

    m.texts.clear();
    form = frmConvFin::VerifTransfert(nullptr, nomDb, true);
    ASSERT_FALSE(form.isNull());
    tick({});
    validate();
    EXPECT_TRUE(m.any(QStringLiteral("au moins un type de données à transférer.")));
    // Links are ticked with row 2 left out, and the window refuses the selection.
    tick({1, 3});
    validate();
    EXPECT_TRUE(m.any(QStringLiteral("Le transfert des liens ne peut être effectuer que")));
    // Neither refused attempt wrote to the dossier.
    EXPECT_TRUE(journaux().isEmpty());

    // Emptied so that the count of 2 covers just the confirmation and the closing message.
    m.texts.clear();
    tick({0});
    validate(); // confirmed with Oui
    ASSERT_EQ(m.texts.size(), 2) << m.texts.join('|').toStdString();
    EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Confirmez-vous le transfert des données")));
    EXPECT_EQ(m.texts[1], "La conversion est terminée.");
    EXPECT_EQ(journaux(), QStringList({"BQ1"}));
    EXPECT_EQ(form->Copies[0]->text(), "1");
    EXPECT_EQ(form->NonTransferes[0]->text(), "0");
}

TEST_F(frmConvFinTest, TextsFitAtEveryScale)
{
    // Copied into a local because the lambda captures it by value; each call then builds a new
    // window on its own database connection.
    const QString db = nomDb;
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmConvFin"), [db] {
        return static_cast<QWidget*>(new frmConvFin(dao::OpenDatabase(db)));
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
