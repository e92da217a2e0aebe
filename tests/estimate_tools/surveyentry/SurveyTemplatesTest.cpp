/*
 * Checks the storage behind survey templates against a database made for the test, and the display
 * mode kept in the settings. Templates are saved and loaded by code through SurveyTemplates, where
 * 0 from save means success. Proposed codes also depend on the last code recorded by
 * EcritDernierCode.
 */
#include "estimate_tools/surveyentry/DisplayMode.h"
#include "estimate_tools/surveyentry/SurveyTemplates.h"

#include "core/settings/Parametres.h"
#include "core/tables/ProchainCode.h"

#include "support/SchemaCompany.h"

namespace {

using namespace surveyentry;

class SurveyTemplatesTest : public SchemaCompanyTest {
protected:
    SurveyTemplatesTest() : SchemaCompanyTest({QStringLiteral("MetreType")}) {}
};

TEST_F(SurveyTemplatesTest, SavingAddsThenUpdatesUnderTheTrimmedCode)
{
    SurveyTemplates store(*base);
    EXPECT_FALSE(store.exists(QStringLiteral("MUR")));
    // The blanks after the code are cut, so the second save finds this row and updates it; the
    // count of 1 below proves it.
    ASSERT_EQ(store.save({QStringLiteral("MUR   "), QStringLiteral("Murs"), QStringLiteral("10"), QStringLiteral("10\t\t"),
                          QStringLiteral("note")}),
              0);
    ASSERT_EQ(store.save({QStringLiteral("MUR"), QStringLiteral("Murs enduits"), QStringLiteral("12"), QString(), QString()}),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM MetreType")).toInt(), 1);
    SurveyTemplate t;
    ASSERT_TRUE(store.load(QStringLiteral("MUR "), t));
    EXPECT_EQ(t.code, "MUR");
    EXPECT_EQ(t.libelle, "Murs enduits");
    EXPECT_EQ(t.formule, "12");
    EXPECT_FALSE(store.load(QStringLiteral("SOL"), t));
    EXPECT_FALSE(store.exists(QStringLiteral("  ")));
}

TEST_F(SurveyTemplatesTest, TheNextFreeCodeFollowsTheLastCodeWritten)
{
    SurveyTemplates store(*base);
    const QString first = store.nextFreeCode();
    EXPECT_FALSE(first.isEmpty());
    ASSERT_EQ(store.save({first, QString(), QString(), QString(), QString()}), 0);
    // The last code is recorded apart from the save, and the next proposal follows it.
    EcritDernierCode(QStringLiteral("MetreType"), first);
    const QString second = store.nextFreeCode();
    EXPECT_NE(second, first);
    EXPECT_FALSE(store.exists(second));
    EXPECT_TRUE(store.exists(first)) << "the code index stays the table's";
}

TEST_F(SurveyTemplatesTest, TheDisplayModeIsKeptPerWorkstation)
{
    // Points the settings at the test's own folder; the empty path at the end undoes this, so
    // later tests do not use that file.
    setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
    EXPECT_EQ(readDisplayMode(), 0) << "missing";
    writeDisplayMode(3);
    EXPECT_EQ(LitParametre(QStringLiteral("Poste : 01"), QStringLiteral("Métré:Affichage")), "3");
    EXPECT_EQ(readDisplayMode(), 3);
    // A stored number that is no known mode reads as 0, just like a missing one.
    EcritParametre(QStringLiteral("Poste : 01"), QStringLiteral("Métré:Affichage"), QStringLiteral("7"));
    EXPECT_EQ(readDisplayMode(), 0) << "no mode";
    setSharedSettingsPath(QString());
}

} // namespace
