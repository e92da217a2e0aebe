/*
 * Feeds a small catalogue of comma-separated records to the sheet and to the outline and checks
 * what comes out. The sheet is filled for one section through a callback that supplies stored
 * values. Lines are then read by position, edited in place, and their conditions worked out again
 * after an edit. The outline is built from the same records, with indents and parent marks.
 */
#include "company/preferences/PreferenceOutline.h"
#include "company/preferences/PreferenceSheet.h"

#include <gtest/gtest.h>

using preferences::PreferenceItem;
using preferences::PreferenceSheet;

namespace {

// The order of the records matters, since the tests address lines by index. Records without an
// identifier are headings. EDIT07 and POSTE hang on "EDIT06=O;", POSTE is marked per workstation,
// FIGE is marked to be tested, and CACHE is inactive.
QList<PreferenceItem> catalogue()
{
    QList<PreferenceItem> items;
    for (const char* line : {
             R"(,"Editions",1,"Editions",,,,,0,1,"Les éditions",,0,0)",
             R"("EDIT06","Editions",2,"Mémoriser","N","&Oui;&Non","M",,1,1,"Note",,0,0)",
             R"("EDIT07","Editions/Imprimantes",3,"Choisir","O","&Oui;&Non","M","EDIT06=O;",1,1,,,0,0)",
             R"("POSTE","Editions/Imprimantes",3,"Imprimante du poste","LPT1","20","T","EDIT06=O;",1,1,,,1,0)",
             R"("FIGE","Editions",2,"Valeur testée","1","{2}","N",,1,1,,,0,1)",
             R"("CACHE","Editions",2,"Inactif","1",,"N",,1,0,,,0,0)",
             R"(,"Règlements",1,"Règlements",,,,,0,1,,,0,0)",
             R"("MODRME","Règlements",2,"Fin de mois","N","&Oui;&Non","M",,1,1,,,0,0)",
         })
        items << preferences::parseCatalogueRecord(QString::fromUtf8(line));
    return items;
}

QStringList ids(const PreferenceSheet& sheet)
{
    QStringList out;
    for (const auto& l : sheet.lines())
        out << (l.heading() ? QStringLiteral("-") : l.id);
    return out;
}

TEST(SheetTest, TheActiveItemsOfTheSectionWithTheirValuesAndEntryFormats)
{
    QStringList asked;
    PreferenceSheet sheet;
    // The section is matched whatever its case and takes its sub-sections along, so the
    // Editions/Imprimantes items come too. CACHE is dropped as inactive, and the callback is not
    // asked for it.
    sheet.fill(catalogue(), "editions", true, [&asked](const QString& id, std::optional<bool> parPoste) {
        asked << id + (parPoste && *parPoste ? ";poste" : "");
        return id == QLatin1String("EDIT06") ? QStringLiteral("N") : QStringLiteral("v");
    });
    EXPECT_EQ(ids(sheet), (QStringList{"-", "EDIT06", "EDIT07", "POSTE", "FIGE"}));
    EXPECT_EQ(asked, (QStringList{"EDIT06", "EDIT07", "POSTE;poste", "FIGE"})) << "headings read nothing";
    const auto& l = sheet.lines();
    EXPECT_EQ(l[1].valeur, "N");
    EXPECT_EQ(l[1].type, 3);
    // The catalogue's "{2}" reaches the line already translated into an entry format with two
    // decimals.
    EXPECT_EQ(l[4].format, "#,0.00;;#");
    EXPECT_EQ(l[4].type, 1);
    EXPECT_FALSE(l[0].modifiable);
    // EDIT06 is "N": the lines it governs may not be entered.
    EXPECT_FALSE(l[2].enterable());
    EXPECT_FALSE(l[3].enterable());
    EXPECT_TRUE(l[1].enterable());
}

TEST(SheetTest, WithoutTheRightOnlyPerWorkstationItemsMayBeEdited)
{
    PreferenceSheet sheet;
    // The third argument is the right to edit. Without it EDIT07 is locked, while POSTE stays open
    // because of its workstation mark. The heading is absent since it belongs to the parent
    // section.
    sheet.fill(catalogue(), "EDITIONS/IMPRIMANTES", false, [](const QString&, std::optional<bool>) { return "O"; });
    ASSERT_EQ(ids(sheet), (QStringList{"EDIT07", "POSTE"}));
    EXPECT_FALSE(sheet.lines()[0].modifiable);
    EXPECT_TRUE(sheet.lines()[1].modifiable);
}

TEST(SheetTest, ConditionsFollowTheValuesBeingEditedAndReadOthersFromTheStore)
{
    PreferenceSheet sheet;
    // The store answers "N" for EDIT06 throughout, so a condition that turns true below can only
    // have used the value edited in the sheet.
    const auto stored = [](const QString& id, std::optional<bool>) {
        return id == QLatin1String("EDIT06") ? QStringLiteral("N") : QString();
    };
    sheet.fill(catalogue(), "EDITIONS/IMPRIMANTES", true, stored);
    EXPECT_FALSE(sheet.lines()[0].conditionOk) << "EDIT06 is not in the sheet: read from the store";

    sheet.fill(catalogue(), "EDITIONS", true, stored);
    sheet.lines()[1].valeur = "O";
    EXPECT_EQ(sheet.reevaluate(1, stored), (QList<int>{2, 3}));
    EXPECT_TRUE(sheet.lines()[2].enterable());
    EXPECT_TRUE(sheet.lines()[3].enterable());
    sheet.lines()[1].valeur = "N";
    sheet.reevaluate(1, stored);
    EXPECT_FALSE(sheet.lines()[3].enterable());
}

TEST(SheetTest, AnItemMarkedToBeTestedRefusesEveryChange)
{
    PreferenceSheet sheet;
    sheet.fill(catalogue(), "EDITIONS", true, [](const QString&, std::optional<bool>) { return ""; });
    EXPECT_FALSE(PreferenceSheet::changeAccepted(sheet.lines()[4]));
    EXPECT_TRUE(PreferenceSheet::changeAccepted(sheet.lines()[1]));
}

TEST(SheetOutlineTest, SectionsBecomeATreeIndentedFromTheFirstLine)
{
    // An empty section selects the whole catalogue. All eight records appear, so the outline keeps
    // the inactive CACHE that the sheet leaves out.
    const auto all = preferences::buildOutline(catalogue(), "");
    ASSERT_EQ(all.size(), 8);
    EXPECT_EQ(all[0].indent, 1);
    EXPECT_TRUE(all[0].hasChildren);
    EXPECT_EQ(all[2].indent, 3);
    // POSTE at level 3 is followed by FIGE at level 2, so it has nothing beneath it. A line is a
    // parent when the next one lies deeper, as "Règlements" is for MODRME.
    EXPECT_FALSE(all[3].hasChildren);
    EXPECT_TRUE(all[6].hasChildren);
    EXPECT_FALSE(all[7].hasChildren);

    const auto printers = preferences::buildOutline(catalogue(), "EDITIONS/IMPRIMANTES");
    ASSERT_EQ(printers.size(), 2);
    // Indents count from the first selected line: level 3 becomes 1 here, against 3 in the full
    // outline.
    EXPECT_EQ(printers[0].indent, 1);
    EXPECT_EQ(printers[0].section, "Editions/Imprimantes");
    EXPECT_TRUE(preferences::buildOutline(catalogue(), "EDIT").isEmpty()) << "whole names only";
}

} // namespace
