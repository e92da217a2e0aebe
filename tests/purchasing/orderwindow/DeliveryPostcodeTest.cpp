/*
 * Opens an order window against a throwaway settings file and a postcode database that holds one
 * row, then follows a typed postcode through to the saved order. The fixture redirects the shared
 * settings path and the data directory, which outlive a test, and puts both back afterwards. The
 * test leaves the postcode field, reads the town on screen, validates through the footer and reads
 * the town again from the stored order.
 */
#include "OrderWindowFixture.h"

#include "company/settings/GeneralOptions.h"
#include "core/settings/Parametres.h"
#include "core/startup/StartState.h"
#include "dialogs/address/Adresse.h"
#include "schema/postcodes/PostcodeDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "shell/menus/EntryPoints.h"
#include "shell/start/Main.h"

namespace {

// The delivery address of an order completes its town from the postcode
// when the postcode option is on.
class DeliveryPostcodeTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        previousSettings_ = sharedSettingsPath();
        previousData_ = startup::dataDirectory();
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        EcritParametre(QStringLiteral("Général"), QStringLiteral("Codes postaux"), QStringLiteral("OUI"));
        InitialiseMenuGeneral();
        startup::setDataDirectory(dir.path() + QLatin1Char('/'));
        schema::DatabaseDecl postcodes = schema::postcodeDatabase();
        // The table definition is kept but its rows are replaced by a single one, so Saint-Malo
        // can come from nowhere but code 35400.
        postcodes.tables[0].rows.clear();
        postcodes.tables[0].row({{QStringLiteral("CP"), QStringLiteral("35400")},
                                 {QStringLiteral("Ville"), QStringLiteral("Saint-Malo")}});
        schema::writeDatabase(postcodes, dir.filePath(QStringLiteral("Cedex.MDB")));
    }
    void TearDown() override
    {
        // The base teardown deletes the windows first, while the settings and the data directory
        // still point at the test's folder.
        OrderWindowTest::TearDown();
        FermeDonnees();
        EcritParametre(QStringLiteral("Général"), QStringLiteral("Codes postaux"), QStringLiteral("NON"));
        InitialiseMenuGeneral();
        startup::setDataDirectory(previousData_);
        // Comes last: the option above has to be written while the path still names the test's
        // settings file, or it would land in the previous one.
        setSharedSettingsPath(previousSettings_);
    }

    QString previousSettings_;
    QString previousData_;
};

TEST_F(DeliveryPostcodeTest, ThePostcodeBringsItsTownIntoTheSavedOrder)
{
    const QString code = newOrderFor(QStringLiteral("DUPONT"));
    ASSERT_FALSE(code.isEmpty());
    type(form->Saisie[frmCdeFour::kCP], QStringLiteral("35400"));
    key(Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Saisie[frmCdeFour::kVille]->Text(), QStringLiteral("Saint-Malo"));
    key(Qt::Key_Tab);
    whenFooterShown([&] { form->pied()->Bouton[frmPiedCdeFour::kValider]->click(); });
    key(Qt::Key_F2);
    EXPECT_EQ(value(QStringLiteral("SELECT VilleLivr FROM CmdFou WHERE Code = '%1'").arg(code)).toString(),
              QStringLiteral("Saint-Malo"));
}

} // namespace
