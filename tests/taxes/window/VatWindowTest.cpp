/*
 * Tests the company's VAT rates window on a real company: SetUp creates and opens one, leaves it a
 * rate on code 2 only, and opens the window on it. The tests type into fields by index or call
 * Bouton_Click, then compare what the window shows with the Tva table, which changes only on
 * validation. Fields run five to a code from code 1 on, the rate and then four accounts, so code c
 * starts at 5 * (c - 1): code 2 has fields 5 to 9 and code 3 fields 10 to 14. The window pointer
 * turns null once a closed window is deleted.
 */
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/AccountingLink.h"
#include "company/settings/ParametresSociete.h"
#include "company/support/CompanyFixture.h"
#include "company/vat/ListeTva.h"
#include "company/vat/StartingVatCodes.h"
#include "support/RecordingPanel.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Beep.h"
#include "taxes/vat/VatRates.h"
#include "taxes/window/frmTVAEncais.h"

#include <QApplication>
#include <QComboBox>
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
        // Must come before the rates are loaded, since companyDatabase() is the base of the
        // company opened here.
        ASSERT_EQ(OuvreSociete(), 0);
        taxes::VatRates r = taxes::loadVatRates(*companyDatabase());
        // Code 2 alone, in place of the rates a company starts with.
        for (size_t c = 1; c < r.codes.size(); ++c)
            r.codes[c] = taxes::VatCode();
        r.codes[2].rate = 19.6;
        r.codes[2].accounts = company::defaultVatAccounts(2);
        r.defaultCode = 2;
        // Saved before the window is made, so that Charge finds code 2. The loop above starts at 1
        // and leaves code 0 alone, which is why the tests expect 0 and 2 in the table.
        taxes::saveVatRates(*companyDatabase(), r);
        window = new frmTVAEncais;
        ASSERT_TRUE(window->Charge(nullptr));
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // A test that saved has already seen its window close and vanish, hence the check on the
        // pointer.
        if (window)
            window->close();
        QCoreApplication::processEvents();
        resetAccountingLink();
        ShellTest::TearDown();
    }
    // The window opened again, as the menu opens it.
    void reopen()
    {
        window->close();
        QCoreApplication::processEvents();
        window = new frmTVAEncais;
        ASSERT_TRUE(window->Charge(nullptr));
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    ctl::StdSais* field(int i) { return window->Saisie[size_t(i)]; }
    // Types into a field and leaves it with Tab, as the user does.
    void type(int i, const QString& text)
    {
        // Events run after the focus change and again after Tab, so that what the window does on
        // entering and leaving a field is finished before the next step. Selecting all makes the
        // typed text replace the old one.
        field(i)->setFocus();
        QCoreApplication::processEvents();
        field(i)->selectAll();
        QTest::keyClicks(field(i), text);
        QTest::keyClick(field(i), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Reads the codes from the table itself and not from the window, which tells whether a save
    // took place: 0 and 2 until then, 0, 2 and 3 once a rate on code 3 is validated.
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
    // Field 11 is the first account of code 3, disabled as long as that code has no rate. Entering
    // one fills the four accounts with the code as last digit, on 4457 for fields 11 and 13 and on
    // 4456 for fields 12 and 14.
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
    // The beep count is global, so it is cleared just before the entry under test. Zero is not a
    // way to remove a rate; that goes through Bouton_Click(3), as the next test does.
    win::resetBeepCount();
    type(5, QStringLiteral("0"));
    EXPECT_EQ(win::beepCount(), 1);
    EXPECT_EQ(field(5)->Text(), before);
    EXPECT_TRUE(field(6)->isEnabled());
}

TEST_F(VatWindowTest, RemovingTheDefaultCodesRateMakesCodeZeroTheDefault)
{
    // The removal acts on the row that has the focus, and any field of the row will do: field 6 is
    // an account of code 2, not its rate.
    field(6)->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(window->defaultCode(), 2);
    Messages m(1); // "&Confirmer"
    window->Bouton_Click(3);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.titles[0], QStringLiteral("TVA"));
    // The rate and the four accounts of code 2 go together.
    for (int i = 5; i < 10; ++i)
        EXPECT_TRUE(field(i)->Text().isEmpty()) << i;
    EXPECT_EQ(window->defaultCode(), 0);
    EXPECT_EQ(window->Texte[0]->text(), QStringLiteral("<u>0</u>"));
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
    // Gives the save something new to write. As the table still holds only 0 and 2 after the
    // refusal, a refused save writes nothing, not even the valid code 3.
    type(10, QStringLiteral("5,5"));
    field(7)->SetText(QString());
    Messages m(1);
    window->Bouton_Click(1);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].startsWith(QStringLiteral("Le compte TVA Déductible est inexistant !"))) << m.texts[0].toStdString();
    EXPECT_TRUE(m.texts[0].contains(QStringLiteral("(code 2, taux "))) << "the rate refused is named";
    EXPECT_EQ(m.titles[0], QStringLiteral("TVA"));
    EXPECT_EQ(QApplication::focusWidget(), field(7));
    EXPECT_EQ(storedCodes(), (QList<int>{0, 2}));
    // The refused save must leave the window open, and the steps below go on using it.
    ASSERT_TRUE(window);

    field(7)->SetText(QStringLiteral("445600002"));
    window->Bouton_Click(1);
    EXPECT_EQ(storedCodes(), (QList<int>{0, 2, 3}));
    // The same save refreshes the company's rate list, where 5,5 appears as 5,50 and code 1,
    // without a rate, has no entry.
    EXPECT_EQ(ListeTva(), QStringLiteral("&0 - Aucun;&2 - 19,60 %;&3 - 5,50 %;#F"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window);
}

// Code 1 has no rate, code 2 has one.
TEST_F(VatWindowTest, FieldsCarryTheirChecksAndAccountFieldsNameTheChart)
{
    // The rate field of code 1, still empty, has an extra B in its check that the filled one of
    // code 2 lacks. Account fields with F in their check are not mandatory, the others are. The
    // pattern is the account root of the check followed by a star, so "4457;F" gives "4457*".
    const struct {
        int field;
        const char* check;
        const char* pattern;
        bool mandatory;
    } cases[] = {
        {0, "2.2;>0;<99.99;B", "", false},  {5, "2.2;>0;<99.99", "", false},
        {6, "4457", "4457*", true},          {7, "4456", "4456*", true},
        {8, "4457;F", "4457*", false},       {9, "4456;F", "4456*", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field(c.field)->Format(), QString::fromLatin1(c.check)) << c.field;
        EXPECT_EQ(field(c.field)->entryFormat().pattern, QString::fromLatin1(c.pattern)) << c.field;
        EXPECT_EQ(field(c.field)->entryFormat().mandatory, c.mandatory) << c.field;
        EXPECT_FALSE(field(c.field)->entryFormat().search) << c.field;
    }
    // Created before the focus moves, so that it receives the status text each move brings; going
    // back to a rate field must clear it.
    RecordingPanel status;
    field(6)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(status.text, QStringLiteral("F4 : Plan comptable"));
    field(5)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(status.text, QString());

    // A column title leads to the first row's field of its column.
    type(0, QStringLiteral("5,5"));
    // Code 1 has just been given a rate because account fields without one are disabled and could
    // not take the focus. Titles 3 and 5 lead to the field one below their number, while titles 0
    // and 1 both lead to the rate.
    const struct {
        int title;
        int field;
    } titles[] = {{3, 2}, {0, 0}, {5, 4}, {1, 0}};
    for (const auto& t : titles) {
        QTest::mouseClick(window->Titre[size_t(t.title)], Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), field(t.field)) << t.title;
    }
}

// Entrée on the last account of the last rate leads to the declaration
// type, and Entrée there validates.
TEST_F(VatWindowTest, EnterFromTheLastAccountToTheDeclarationTypeValidates)
{
    // Field 9 closes the last code that has a rate, so Entrée jumps over the empty rows that
    // follow.
    field(9)->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(field(9), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window->TypeTVA);
    // Moves the list to the entry whose data is E, which the save turns into a true TvaEnc,
    // checked below both in the parameters in memory and in the DefSte table.
    QTest::keyClick(window->TypeTVA, Qt::Key_Down);
    ASSERT_EQ(window->TypeTVA->currentData().toString(), QStringLiteral("E"));
    Messages m(1);
    QTest::keyClick(window->TypeTVA, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(m.titles.size(), 1);
    EXPECT_EQ(m.titles[0], QStringLiteral("Information"));
    EXPECT_FALSE(window);
    EXPECT_TRUE(companyParameters().TvaEnc);
    auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT TvaEnc FROM DefSte"));
    EXPECT_TRUE(rs->Fields(0).Value().toBool());
}

// With an accounting program linked, account fields get their search
// button and a changed account is checked by the program under its label.
TEST_F(VatWindowTest, ALinkedAccountingProgramChecksChangedAccounts)
{
    QStringList checked;
    QStringList chooserChecks;
    accountingLink().programLinked = [] { return true; };
    // Refuses one single account, so that the same test sees a refusal and an acceptance, and
    // notes the account with its label to show what was asked and how often.
    accountingLink().checkAccount = [&](QObject*, const QString& account, const QString& label) {
        checked << account + QLatin1Char('|') + label;
        return account != QLatin1String("445700099");
    };
    accountingLink().chooseAccount = [&](QObject*, QObject*, const QString& check) { chooserChecks << check; };
    // The window from SetUp was opened before the link was set; only one opened afterwards has the
    // search buttons and the R in its account checks.
    reopen();
    EXPECT_TRUE(field(6)->entryFormat().search);
    EXPECT_EQ(field(6)->Format(), QStringLiteral("4457;R"));
    EXPECT_FALSE(field(5)->entryFormat().search);

    type(6, QStringLiteral("445700099"));
    EXPECT_EQ(checked, QStringList{"445700099|T.V.A. collectée 19,60 %"});
    // A refused account gives way to the former one, and the focus comes back although Tab had
    // left the field.
    EXPECT_EQ(field(6)->Text(), QStringLiteral("445700002"));
    EXPECT_EQ(QApplication::focusWidget(), field(6));

    type(9, QStringLiteral("445600012"));
    EXPECT_EQ(checked.value(1), QStringLiteral("445600012|T.V.A. décaissé 19,60 %"));
    EXPECT_EQ(field(9)->Text(), QStringLiteral("445600012"));
    // An unchanged account is not checked again.
    type(9, QStringLiteral("445600012"));
    EXPECT_EQ(checked.size(), 2);

    field(7)->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(field(7), Qt::Key_F4);
    // The chooser receives the check of the field itself, R included.
    EXPECT_EQ(chooserChecks, QStringList{"4456;R"});
}

} // namespace
