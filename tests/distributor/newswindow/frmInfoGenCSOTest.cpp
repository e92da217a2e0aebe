/*
 * Runs the news window on a database built in a temporary folder, with a plain widget as main
 * window. The fixture points the program's global hooks (company database, shared settings, main
 * window, address opener) at its own objects and takes them back afterwards. The tests open the
 * window through ActiveForm, whose flag tells a call from the menu from one at start-up, then
 * drive its buttons and read the texts, the addresses caught and the stored setting.
 */
#include "support/MessageRecorder.h"

#include "core/forms/FormTable.h"
#include "core/forms/OuvreSiteWeb.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "distributor/CsoFields.h"
#include "distributor/newswindow/frmInfoGenCSO.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("Poste : 01");

// An open company with the distributor's fields and two news, the second
// without an address.
class frmInfoGenCSOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Pradel.mdb"));
        {
            // The inner scope releases the new database after its closing, before OuvreBase opens
            // the same file.
            auto db = dao::CreateDatabase(path);
            db->Execute(QStringLiteral("CREATE TABLE DefSte (NomSte TEXT(50))"));
            db->Execute(QStringLiteral("CREATE TABLE ElementArt (Code TEXT(20))"));
            distributor::addCsoFields(*db);
            db->Close();
        }
        base = OuvreBase({path});
        setCompanyDatabase(base);
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        main.show();
        forms::setMainWindow(&main);
        // Addresses are noted in place of being opened; returning true reports success.
        systemhelpers::setUrlOpener([this](const QString& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the settings and the database it works with are still set.
        // The QPointer is null when the window has already been deleted.
        if (window)
            window->close();
        // The opener captures the fixture, so it must not outlive it.
        systemhelpers::setUrlOpener(nullptr);
        forms::setMainWindow(nullptr);
        setSharedSettingsPath(QString());
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }
    void addNews()
    {
        // The blanks around the first text show that the window trims it.
        base->Execute(QStringLiteral("INSERT INTO InfoGeneralCSO (InfoCSO, URLCSO) VALUES ('  Premier  ', 'cso.example/un')"));
        base->Execute(QStringLiteral("INSERT INTO InfoGeneralCSO (InfoCSO, URLCSO) VALUES ('Second', '')"));
    }

    QTemporaryDir dir;
    std::shared_ptr<dao::Database> base;
    QWidget main;
    QStringList opened;
    QPointer<frmInfoGenCSO> window;
};

// With no news the start-up call stays silent although the setting asks for the window; the menu
// call gives one message. Both return null.
TEST_F(frmInfoGenCSOTest, EmptyNewsTellTheMenuAndStayQuietAtStartUp)
{
    MessageRecorder messages;
    EcritParametre(kSection, QStringLiteral("CaseCocheeCSO"), 1);
    EXPECT_EQ(frmInfoGenCSO::ActiveForm(&main, false), nullptr);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(frmInfoGenCSO::ActiveForm(&main, true), nullptr);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Aucune information disponible"));
    EXPECT_EQ(messages.titles.value(0), QStringLiteral("Informations CSO"));
}

// News alone is not enough at start-up: the first call finds no setting and returns null, the
// second, after the setting is written, opens with the box ticked.
TEST_F(frmInfoGenCSOTest, StartUpOpensOnlyWhenAskedFor)
{
    addNews();
    EXPECT_EQ(frmInfoGenCSO::ActiveForm(&main, false), nullptr);
    EcritParametre(kSection, QStringLiteral("CaseCocheeCSO"), 1);
    window = frmInfoGenCSO::ActiveForm(&main, false);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Coche->isChecked());
}

TEST_F(frmInfoGenCSOTest, ButtonsWalkTheNewsOpenTheAddressAndClosingStoresTheBox)
{
    addNews();
    window = frmInfoGenCSO::ActiveForm(&main, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Le savez-vous..."));
    EXPECT_EQ(window->TexteTips->text(), QStringLiteral("Premier"));
    EXPECT_FALSE(window->Coche->isChecked());
    // Bouton[2] opens the address of the news shown, Bouton[3] goes back and Bouton[0] goes
    // forward.
    ASSERT_TRUE(window->Bouton[2]->isEnabled());
    QTest::mouseClick(window->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.value(0).contains(QStringLiteral("cso.example/un")));

    QTest::mouseClick(window->Bouton[3], Qt::LeftButton); // nothing before the first
    EXPECT_EQ(window->TexteTips->text(), QStringLiteral("Premier"));
    QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
    EXPECT_EQ(window->TexteTips->text(), QStringLiteral("Second"));
    // The second news has an empty address, which disables the button.
    EXPECT_FALSE(window->Bouton[2]->isEnabled());
    window->litsuivant(); // nothing past the last
    EXPECT_EQ(window->TexteTips->text(), QStringLiteral("Second"));
    window->litPrecedent();
    EXPECT_EQ(window->TexteTips->text(), QStringLiteral("Premier"));

    // The box began unticked, so one click ticks it, and closing with Escape writes "1".
    window->Coche->click();
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(LitParametre(kSection, QStringLiteral("CaseCocheeCSO")), QStringLiteral("1"));
}

} // namespace
