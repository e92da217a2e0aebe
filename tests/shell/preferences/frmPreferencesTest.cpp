/*
 * Tests the company settings window against the DefSte table itself. SetUp seeds known settings
 * and one priced work, then loads the parameters; tests change fields, leave by F2, Enter, Escape
 * or a button, and read the table back with SQL. Two side effects get their own tests: a new price
 * mode offers to recalculate the works, and a franc company can be converted to euro. Fields are
 * addressed by their index in Saisie, so reordering them breaks these tests.
 */
#include "shell/preferences/frmPreferences.h"

#include "PreferencesFixture.h"

#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "security/rights/Rights.h"
#include "shell/companyinfo/frmRensGaux.h"
#include "support/FormTexts.h"
#include "taxes/currency/EuroCheck.h"

#include <QLabel>
#include <QPointer>

namespace {

class frmPreferencesTest : public PreferencesTest {
protected:
    void SetUp() override
    {
        PreferencesTest::SetUp();
        // These values have to be in the table before ChargeParametresSociete below, which loads
        // the settings into memory.
        execute("UPDATE DefSte SET ModeCalcPVOuv = 'S', FgF = 10, DecQte = 2, DecPU = 2, DecPTot = 2, NHJ = 8, "
                "SortieEdt = 'E', TempsMat = True, DossierEuro = True");
        // A work priced 999 whose one component costs 15 a unit.
        execute("INSERT INTO ElementArt (Code, Type, PA, Pr, Pv) VALUES ('SABLE', 'F', 10, 12, 15)");
        execute("INSERT INTO ElementOuv (Code, PA, Pr, Pv) VALUES ('MUR', 999, 999, 999)");
        // Two units at 15 come to 30, far from the stored 999, so a price other than 999 shows
        // that the work was recalculated.
        execute("INSERT INTO ElementCompo (CodeOuv, NumLig, CodeCompo, Quantite) VALUES ('MUR', 1, 'SABLE', 2)");
        ChargeParametresSociete();
    }
    // The information window opened after a conversion is not held by the fixture, so it is found
    // through current(). The hooks are reset because a test's hook captures its local variables by
    // reference and must not outlive it.
    void TearDown() override
    {
        if (form)
            delete form.data();
        if (frmRensGaux* info = frmRensGaux::current())
            delete info;
        taxes::resetEuroCheckHooks();
        PreferencesTest::TearDown();
    }
    static void execute(const char* sql) { companyDatabase()->Execute(QString::fromUtf8(sql)); }
    // Reads the table rather than companyParameters(), so that a value counts as stored only if it
    // reached the database.
    static QVariant defSte(const QString& field)
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM DefSte"),
                                                   dao::dbOpenSnapshot);
        return rs->Fields(0).Value();
    }
    static double price()
    {
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Pv FROM ElementOuv WHERE Code = 'MUR'"),
                                                   dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toDouble();
    }

    // Charge comes before show because it can refuse to open. The test of a missing right builds
    // the form itself, as this helper expects a success.
    frmPreferences& open()
    {
        form = new frmPreferences;
        EXPECT_TRUE(form->Charge());
        form->show();
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Types into the field as the user does, then leaves it with the key.
    void type(int index, const QString& text, Qt::Key leave = Qt::Key_Tab)
    {
        ctl::StdSais* f = form->Saisie[size_t(index)];
        f->setFocus(Qt::TabFocusReason);
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, leave);
        QCoreApplication::processEvents();
    }
    // Runs the pending deletions so that the QPointer becomes null; without this, a window that
    // has closed would still look alive.
    void closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << "the window closes";
    }

    QPointer<frmPreferences> form;
};

TEST_F(frmPreferencesTest, TheFieldsShowTheCompanySettingsAndValidatingStoresAndReloadsThem)
{
    open();
    EXPECT_EQ(form->Saisie[0]->Text(), "S");
    EXPECT_DOUBLE_EQ(form->Saisie[1]->valeur(), 10);
    EXPECT_EQ(form->Saisie[8]->Text(), "O");
    EXPECT_EQ(form->Saisie[9]->Text(), "N");
    EXPECT_EQ(form->Saisie[13]->Text(), "L");
    EXPECT_EQ(form->Saisie[14]->Text(), "E");
    EXPECT_EQ(form->Monnaie->text(), "Euro");
    // Button 2 starts the conversion to euro and is off here because DossierEuro is True.
    EXPECT_FALSE(form->Bouton[2]->isEnabled());

    // The decimal comma is accepted: "12,5" is stored as 12.5.
    type(1, "12,5");
    type(6, "5");
    // The letters of fields 13 and 15 are stored as booleans: "A" sets VisuFamArbo and "N" sets
    // EdtMono. Field 14 is stored as the letter itself.
    form->Saisie[13]->SetText("A");
    form->Saisie[14]->SetText("V");
    form->Saisie[15]->SetText("N");
    type(11, "3");
    QTest::keyClick(form, Qt::Key_F2);
    closed();
    EXPECT_DOUBLE_EQ(defSte("FgF").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(defSte("RG").toDouble(), 5);
    EXPECT_TRUE(defSte("VisuFamArbo").toBool());
    EXPECT_EQ(defSte("SortieEdt").toString(), "V");
    EXPECT_TRUE(defSte("EdtMono").toBool());
    EXPECT_EQ(defSte("DecPU").toInt(), 3);
    EXPECT_EQ(defSte("ModeCalcPVOuv").toString(), "S");
    EXPECT_DOUBLE_EQ(companyParameters().FgF, 12.5) << "the settings are loaded again";
    EXPECT_TRUE(companyParameters().VisuFamArbo);
}

TEST_F(frmPreferencesTest, ChangingTheWorksPriceModeAsksForTheirRecalculation)
{
    // Answer 2 declines the recalculation and answer 1 accepts it. The new mode is stored in both
    // cases; only the price differs.
    const struct {
        int answer;
        bool repriced;
    } cases[] = {{2, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        execute("UPDATE ElementOuv SET Pv = 999");
        // The first pass stored "D". Unless the mode returns to "S", the second pass would change
        // nothing and no question would be asked.
        execute("UPDATE DefSte SET ModeCalcPVOuv = 'S'");
        open();
        form->Saisie[0]->SetText("D");
        // Has to exist before the click, since it supplies the answer while the question is being
        // asked.
        Messages m(c.answer);
        form->Bouton_Click(1);
        closed();
        ASSERT_GE(m.texts.size(), 1);
        EXPECT_EQ(m.texts[0], "Le mode de calcul des ouvrages a été modifié.\nUn recalcul complet des ouvrages de la\n"
                              "bibliothèque est nécessaire.");
        EXPECT_EQ(m.titles[0], "Calcul des ouvrages");
        EXPECT_EQ(defSte("ModeCalcPVOuv").toString(), "D");
        EXPECT_EQ(price() != 999, c.repriced) << price();
        EXPECT_FALSE(security::suspended()) << "the checks are back on once the window is closed";
    }
}

TEST_F(frmPreferencesTest, AnUnchangedModeAsksNothing)
{
    open();
    Messages m;
    // Another field is changed, so the validation has something to store while the price mode
    // stays the same.
    type(2, "4");
    form->Bouton_Click(1);
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join('|').toStdString();
    EXPECT_DOUBLE_EQ(price(), 999);
}

TEST_F(frmPreferencesTest, QuantityDecimalsStopAtFour)
{
    open();
    Messages m;
    type(10, "5");
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].contains("comprise entre 0 et 4")) << m.texts[0].toStdString();
    // A refused value keeps the focus in its field, although Tab was pressed.
    EXPECT_TRUE(form->Saisie[10]->hasFocus());
    type(10, "4");
    // Still the one earlier message: 4 is within the range, which includes its upper bound.
    EXPECT_EQ(m.texts.size(), 1);
    form->Bouton_Click(1);
    EXPECT_EQ(defSte("DecQte").toInt(), 4);
}

TEST_F(frmPreferencesTest, EnterOnTheLastFieldValidates)
{
    open();
    type(15, "C", Qt::Key_Return);
    closed();
    EXPECT_FALSE(defSte("EdtMono").toBool());
}

TEST_F(frmPreferencesTest, QuittingLeavesTheSettingsAlone)
{
    open();
    // Tab has already left the field, so the value was accepted on screen; Escape must still drop
    // it.
    type(1, "50");
    QTest::keyClick(form, Qt::Key_Escape);
    closed();
    EXPECT_DOUBLE_EQ(defSte("FgF").toDouble(), 10);
}

TEST_F(frmPreferencesTest, WithoutTheRightTheWindowDoesNotOpen)
{
    QList<int> asked;
    // Refuses everything and notes each right asked for. The list compared at the end shows that
    // 106 was requested, and just once.
    companyServices().verifieDroitAcces = [&asked](int travail, const QString&) {
        asked << travail;
        return false;
    };
    form = new frmPreferences;
    EXPECT_FALSE(form->Charge());
    // A refused form deletes itself, so the caller has nothing to free.
    closed();
    EXPECT_EQ(asked, QList<int>{106});
}

TEST_F(frmPreferencesTest, AFrancCompanyIsConvertedThenItsInformationShown)
{
    execute("UPDATE DefSte SET DossierEuro = False");
    // The refusal comes first: the second pass leaves the information window open until TearDown,
    // and current() would then no longer be null for a refused conversion.
    const struct {
        bool converts;
        bool informationShown;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        open();
        EXPECT_EQ(form->Monnaie->text(), "Franc");
        ASSERT_TRUE(form->Bouton[2]->isEnabled());
        int conversions = 0;
        // Stands in for the real conversion; its result tells the form whether to go on to the
        // company information. It is set again in each pass because it captures that pass's
        // variables.
        taxes::euroCheckHooks().startConversion = [&](double) {
            ++conversions;
            return c.converts;
        };
        form->Bouton_Click(2);
        closed();
        EXPECT_EQ(conversions, 1);
        EXPECT_EQ(frmRensGaux::current() != nullptr, c.informationShown);
    }
}

TEST_F(frmPreferencesTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmPreferences"), [] {
        auto* f = new frmPreferences;
        // Charge fills the fields, so it has to run before the texts are measured.
        EXPECT_TRUE(f->Charge());
        return static_cast<QWidget*>(f);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
