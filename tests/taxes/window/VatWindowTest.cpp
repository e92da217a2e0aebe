#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "company/vat/ListeTva.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Beep.h"
#include "taxes/vat/VatRates.h"
#include "taxes/window/frmTVAEncais.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A company with code 2 at 19,6 %, the default code, and the window open on it.
class VatWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany(QStringLiteral("Carrelages Martin")));
        ASSERT_EQ(OuvreSociete(), 0);
        taxes::VatRates r = taxes::loadVatRates(*companyDatabase());
        r.codes[2].rate = 19.6;
        r.codes[2].accounts = taxes::defaultAccounts(2);
        r.defaultCode = 2;
        taxes::saveVatRates(*companyDatabase(), r);
        window = new frmTVAEncais;
        ASSERT_TRUE(window->Charge(nullptr));
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (window)
            window->close();
        QCoreApplication::processEvents();
        ShellTest::TearDown();
    }
    ctl::StdSais* field(int i) { return window->Saisie[size_t(i)]; }
    // Types into a field and leaves it with Tab, as the user does.
    void type(int i, const QString& text)
    {
        field(i)->setFocus();
        QCoreApplication::processEvents();
        field(i)->selectAll();
        QTest::keyClicks(field(i), text);
        QTest::keyClick(field(i), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    QList<int> storedCodes()
    {
        QList<int> list;
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Code FROM Tva ORDER BY Code"));
        for (; !rs->Eof(); rs->MoveNext())
            list << rs->Fields(0).Value().toInt();
        return list;
    }

    QPointer<frmTVAEncais> window;
};

TEST_F(VatWindowTest, AFirstRateBringsItsDefaultAccounts)
{
    EXPECT_FALSE(field(11)->isEnabled());
    type(10, QStringLiteral("7"));
    EXPECT_TRUE(field(11)->isEnabled());
    EXPECT_EQ(field(11)->Text(), QStringLiteral("445700003"));
    EXPECT_EQ(field(12)->Text(), QStringLiteral("445600003"));
    EXPECT_EQ(field(13)->Text(), QStringLiteral("445700003"));
    EXPECT_EQ(field(14)->Text(), QStringLiteral("445600003"));
    // Code 2 kept its accounts.
    EXPECT_EQ(field(7)->Text(), QStringLiteral("445600002"));
}

TEST_F(VatWindowTest, TypingZeroOverARateBeepsAndPutsItBack)
{
    const QString before = field(5)->Text();
    ASSERT_FALSE(before.isEmpty());
    win::resetBeepCount();
    type(5, QStringLiteral("0"));
    EXPECT_EQ(win::beepCount(), 1);
    EXPECT_EQ(field(5)->Text(), before);
    EXPECT_TRUE(field(6)->isEnabled());
}

TEST_F(VatWindowTest, RemovingTheDefaultCodesRateMakesCodeZeroTheDefault)
{
    field(6)->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(window->defaultCode(), 2);
    Messages m(1); // "&Confirmer"
    window->Bouton_Click(3);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.titles[0], QStringLiteral("TVA"));
    for (int i = 5; i < 10; ++i)
        EXPECT_TRUE(field(i)->Text().isEmpty()) << i;
    EXPECT_EQ(window->defaultCode(), 0);
    EXPECT_EQ(window->Texte[0]->text(), QStringLiteral("&0"));
    EXPECT_EQ(window->Texte[2]->text(), QStringLiteral("2"));
    // "&Suppr" on a row without a rate only beeps.
    win::resetBeepCount();
    window->Bouton_Click(3);
    EXPECT_EQ(win::beepCount(), 1);
    EXPECT_EQ(m.texts.size(), 1);
    // Nothing reaches the table before "&Valider".
    EXPECT_EQ(storedCodes(), (QList<int>{0, 2}));
}

TEST_F(VatWindowTest, AMissingDebitAccountStopsTheSaveOnItsField)
{
    type(10, QStringLiteral("5,5"));
    field(7)->SetText(QString());
    Messages m(1);
    window->Bouton_Click(1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], QStringLiteral("Le compte TVA Déductible est inexistant !"));
    EXPECT_EQ(m.titles[0], QStringLiteral("TVA"));
    EXPECT_EQ(QApplication::focusWidget(), field(7));
    EXPECT_EQ(storedCodes(), (QList<int>{0, 2}));
    ASSERT_TRUE(window);

    field(7)->SetText(QStringLiteral("445600002"));
    window->Bouton_Click(1);
    EXPECT_EQ(storedCodes(), (QList<int>{0, 2, 3}));
    EXPECT_EQ(ListeTva(), QStringLiteral("&0 - Aucun;&2 - 19,60 %;&3 - 5,50 %;#F"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window);
}

} // namespace
