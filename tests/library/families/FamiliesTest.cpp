/*
 * Checks the rules for family codes, whose levels each end with a dot, then the creation of
 * missing parent families in a real table. The first tests call plain functions on tables of
 * cases. The last ones pass a recordset to CreeFamillesParentes and read the table again through a
 * separate snapshot, so they see what was really stored.
 */
#include "library/families/CodesFamille.h"

#include "platform/dao/WriteFault.h"

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

namespace {

TEST(FamiliesFamilyCodesTest, Normalised)
{
    struct Case {
        const char* code;
        const char* propre;
    };
    // Inner spaces become dots, outer ones go, and a final dot is added when missing. The limit of
    // 16 counts that dot.
    for (const Case& c : {Case{"01 02", "01.02."},
                          Case{" 01.02. ", "01.02."},
                          Case{"01", "01."},
                          Case{"", ""},
                          Case{"   ", ""},
                          Case{"01.02.03.04.05.6", ""},    // 16 without its dot: 17 with it
                          Case{"01.02.03.04.056.", "01.02.03.04.056."},
                          Case{"01.02.03.04.05.06.", ""}}) // longer than 16 as typed
        EXPECT_EQ(NettoieCode(QString::fromUtf8(c.code)), c.propre) << c.code;
}

TEST(FamiliesFamilyCodesTest, LevelsAndParents)
{
    struct Case {
        const char* code;
        int niveau;
        const char* parent;
    };
    for (const Case& c : {Case{"01.02.03.", 3, "01.02."},
                          Case{"01.02.", 2, "01."},
                          Case{"01.", 1, ""},
                          Case{" 01.02. ", 2, "01."},
                          Case{"", 0, ""}})
    {
        // The code is trimmed for the level only; the parent function gets it with its spaces and
        // has to remove them itself.
        EXPECT_EQ(NiveauCodeFamille(QString::fromUtf8(c.code).trimmed()), c.niveau) << c.code;
        EXPECT_EQ(CodeFamilleParent(QString::fromUtf8(c.code)), c.parent) << c.code;
    }
}

TEST(FamiliesFamilyCodesTest, AccountCharacters)
{
    // Digits and capitals stay; the hyphen, the space and the small c each become 0, so the length
    // is unchanged.
    EXPECT_EQ(VerifieCaracteresCode("411-AB c"), "4110AB00");
    EXPECT_EQ(VerifieCaracteresCode("706000000"), "706000000");
    EXPECT_EQ(VerifieCaracteresCode("é"), "0");
}

class FamiliesParentFamiliesTest : public SchemaCompanyTest {
protected:
    FamiliesParentFamiliesTest() : SchemaCompanyTest({"FamilleArticle"}) {}
    QStringList rows()
    {
        QStringList found;
        auto rs = base->OpenRecordset("SELECT * FROM FamilleArticle ORDER BY Code", dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields("Code").Value().toString() + QLatin1Char(' ') + rs->Fields("Niveau").Value().toString()
                         + QLatin1Char(' ') + rs->Fields("Libelle").Value().toString();
        return found;
    }
};

TEST_F(FamiliesParentFamiliesTest, MissingAncestorsAreCreated)
{
    auto families = table("FamilleArticle", "Code");
    EXPECT_TRUE(CreeFamillesParentes(families.get(), "01.02.03."));
    // The ancestors alone are created, not "01.02.03." itself, which is left to the caller.
    EXPECT_EQ(rows(), (QStringList{"01. 1 Libellé à définir", "01.02. 2 Libellé à définir"}));

    add("FamilleArticle", {{"Code", "02."}, {"Niveau", 1}, {"Libelle", "Maçonnerie"}});
    EXPECT_TRUE(CreeFamillesParentes(families.get(), "02.05.01."));
    EXPECT_TRUE(rows().contains("02. 1 Maçonnerie")) << "an existing family is left as it is";
    EXPECT_TRUE(rows().contains("02.05. 2 Libellé à définir"));
    EXPECT_TRUE(CreeFamillesParentes(families.get(), "03."));
    // A first-level code has no ancestor, so the count stays at two rows from each of the earlier
    // calls.
    EXPECT_EQ(rows().size(), 4);
}

// Two ancestors are needed here and a write fails, so neither may remain. The same recordset must
// then still serve once the fault has ended with its block.
TEST_F(FamiliesParentFamiliesTest, AllAncestorsOrNone)
{
    auto families = table("FamilleArticle", "Code");
    MessageRecorder messages;
    {
        dao::faults::WriteFault fault(2);
        EXPECT_FALSE(CreeFamillesParentes(families.get(), "01.02.03."));
    }
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(messages.texts.isEmpty());
    EXPECT_TRUE(CreeFamillesParentes(families.get(), "01.02.03."));
    EXPECT_EQ(rows().size(), 2);
}

} // namespace
