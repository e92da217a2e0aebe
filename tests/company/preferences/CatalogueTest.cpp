/*
 * Checks how the catalogue of preferences is turned from text into items. Single records are
 * parsed first, then the small conversions applied to their fields: booleans, entry types, format
 * codes and section filters. The last tests read whole files, one written on the spot and the one
 * delivered with the program, and look items up by identifier.
 */
#include "company/preferences/PreferenceCatalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using preferences::PreferenceItem;

namespace {

TEST(CatalogueTest, ARecordReadsItsFourteenFieldsQuotedOrNot)
{
    // The two raw strings join into a single record. It mixes the awkward forms: a space after a
    // closing quote, commas inside quotes that must not split the field, and -1 for true in the
    // per-station field.
    const PreferenceItem item = preferences::parseCatalogueRecord(
        R"("EDIT07", "Editions/Imprimantes" ,3,"Choix, à chaque édition","O","&Oui;&Non","M","EDIT06=O;",#TRUE#,)"
        R"(#TRUE#,"Une note, avec virgule","ACT",-1,2)");
    EXPECT_EQ(item.id, "EDIT07");
    EXPECT_EQ(item.section, "Editions/Imprimantes");
    EXPECT_EQ(item.niveau, 3);
    EXPECT_EQ(item.libelle, "Choix, à chaque édition");
    EXPECT_EQ(item.defaut, "O");
    EXPECT_EQ(item.format, "&Oui;&Non");
    EXPECT_EQ(item.type, "M");
    EXPECT_EQ(item.condition, "EDIT06=O;");
    EXPECT_TRUE(item.modifiable);
    EXPECT_TRUE(item.actif);
    EXPECT_EQ(item.note, "Une note, avec virgule");
    EXPECT_EQ(item.action, "ACT");
    EXPECT_TRUE(item.parPoste);
    EXPECT_EQ(item.aTester, 2);
}

TEST(CatalogueTest, AHeadingLineHasNoIdentifierAndShortRecordsGetEmptyFields)
{
    // The record starts with a comma, so its first field is empty, and it stops after the tenth.
    // The four fields that are absent read as empty text, false or 0.
    const PreferenceItem heading = preferences::parseCatalogueRecord(R"(,"Editions",1,"Editions",,,,,#FALSE#,#TRUE#)");
    EXPECT_TRUE(heading.id.isEmpty());
    EXPECT_EQ(heading.libelle, "Editions");
    EXPECT_FALSE(heading.modifiable);
    EXPECT_TRUE(heading.actif);
    EXPECT_TRUE(heading.note.isEmpty());
    EXPECT_FALSE(heading.parPoste);
    EXPECT_EQ(heading.aTester, 0);
}

TEST(CatalogueTest, BooleansInTheFormsTheFileMayHold)
{
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"#TRUE#", true}, {"#FALSE#", false}, {"-1", true}, {"1", true}, {"0", false},
                 {"Vrai", true},   {"O", true},        {"N", false}, {"", false}};
    for (const auto& c : cases) {
        // %1 fills both boolean fields, the ninth and tenth, with the same text; the first of the
        // two is checked.
        const QString line = QStringLiteral("\"A\",\"S\",1,\"L\",,,,,%1,%1").arg(QString::fromUtf8(c.text));
        EXPECT_EQ(preferences::parseCatalogueRecord(line).modifiable, c.value) << c.text;
    }
}

TEST(CatalogueTest, TypeLettersBecomeEntryTypes)
{
    const struct {
        const char* letter;
        int type;
    } cases[] = {{"T", 0}, {"N", 1}, {"D", 2}, {"M", 3}, {"C", 4}, {"H", 5}, {"X", 0}, {"", 0}, {"NM", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(preferences::entryType(QString::fromUtf8(c.letter)), c.type) << c.letter;
}

TEST(CatalogueTest, FormatCodesAreExpandedKeepingAChoiceEnd)
{
    EXPECT_EQ(preferences::entryFormat("{2}"), "#,0.00;;#");
    // The leading quote of a translation list goes, ";#F" comes back.
    EXPECT_EQ(preferences::entryFormat("{TYPESTOCK};#F"), "E:Entrée;S:Sortie;#F");
    // Text without braces is no code and passes through unchanged, with its ending.
    EXPECT_EQ(preferences::entryFormat("50;R"), "50;R");
}

TEST(CatalogueTest, SectionsMatchByPrefixOrByAWholeNameOfAList)
{
    const struct {
        const char* requested;
        const char* section;
        bool shown;
    } cases[] = {
        {"", "Editions", true},
        {"EDITIONS", "Editions/Imprimantes", true},
        {"EDITIONS/IMPRIMANTES", "Editions", false},
        {"REGLEMENTS@EDITIONS", "Editions", true},
        {"REGLEMENTS@EDITIONS", "Réglages", false},
        {"XEDITIONS@A", "Editions", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preferences::sectionMatches(QString::fromUtf8(c.requested), QString::fromUtf8(c.section)), c.shown)
            << c.requested << " / " << c.section;
}

TEST(CatalogueTest, TheFileIsReadRecordByRecordAndAMissingOneGivesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Preferen.Dat");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three lines but two records, as the blank one counts for nothing. The last record also stops
    // after its fifth field.
    f.write(",\"Editions\",1,\"Editions\",,,,,0,1\r\n\r\n\"EDIT06\",\"Editions\",2,\"Mémoriser\",\"N\"\r\n");
    f.close();
    EXPECT_EQ(preferences::readCatalogue(path).size(), 2);
    // The lookup may find nothing, so its result is asserted before it is dereferenced.
    ASSERT_TRUE(preferences::findCatalogueItem(path, "EDIT06"));
    EXPECT_EQ(preferences::findCatalogueItem(path, "EDIT06")->libelle, "Mémoriser");
    // Identifiers are compared as text, not as a number after letters: "EDIT6" is not "EDIT06".
    EXPECT_FALSE(preferences::findCatalogueItem(path, "EDIT6"));
    EXPECT_TRUE(preferences::readCatalogue(dir.filePath("none.dat")).isEmpty());
}

TEST(CatalogueTest, TheDeliveredCatalogueHoldsTheItemsTheProgramReads)
{
    const struct {
        const char* id;
        const char* defaut;
    } items[] = {{"MODRME", "N"}, {"EDIT06", "N"}};
    for (const auto& i : items) {
        // Guards the delivered data rather than the parser: renaming one of these items, changing
        // its default or switching it off there makes this test fail.
        const auto item = preferences::findCatalogueItem(DELIVERED_CATALOGUE, i.id);
        ASSERT_TRUE(item) << i.id;
        EXPECT_EQ(item->defaut, i.defaut) << i.id;
        EXPECT_TRUE(item->actif && item->modifiable) << i.id;
    }
}

} // namespace
