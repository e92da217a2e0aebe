#include "company/support/CompanyFixture.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/HoldingWorkstation.h"
#include "utilities/reorganisationwindow/frmUtiReorg.h"

#include <QPointer>
#include <QTest>

HOLDING_WORKSTATION_TEST()

namespace {

class ReorganisationWorkstationTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        dossier = createCompany(QStringLiteral("Martin BTP"));
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
    }
    void TearDown() override
    {
        delete window;
        ShellTest::TearDown();
    }
    QString companyName()
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT RS FROM DefSte"), dao::dbOpenSnapshot);
        return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
    }

    QString dossier;
    QPointer<frmUtiReorg> window;
};

// Another workstation that has the company open stops a run in safe mode;
// the files the run had changed are put back, never the one the other
// workstation holds: replaced under it, its later saves would go into a
// file no one reads.
TEST_F(ReorganisationWorkstationTest, AStopPutsBackNoFileAnotherWorkstationHasOpen)
{
    HoldingWorkstation other(folder(dossier) + QStringLiteral("Pradel.mdb"),
                             {QStringLiteral("UPDATE DefSte SET RS = 'Vu sur l''autre poste'")});
    ASSERT_TRUE(other.holds());
    Messages messages;
    window = frmUtiReorg::Reorganisation(nullptr);
    ASSERT_TRUE(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);

    EXPECT_TRUE(messages.any(QStringLiteral("La réorganisation ne peut s'effectuer\ndans le contexte actuel.")))
        << messages.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(companyDatabase());
    ASSERT_EQ(other.goOn(), "written");
    EXPECT_EQ(companyName(), QStringLiteral("Vu sur l'autre poste"));
}

} // namespace
