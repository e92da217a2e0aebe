/*
 * Checks how standard letters are numbered, saved, loaded and looked up in the LettreType table.
 * The fixture stores one letter, RELANCE. The saving tests hand Enregistre a letter with two flags
 * and compare the returned Issue with what the table then holds. A MessageRecorder answers in the
 * user's place and keeps what was shown, so a test can also prove that nothing was asked.
 */
#include "parties/letters/LettresType.h"

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

namespace {

using namespace letters;

class LettresTypeTest : public SchemaCompanyTest {
protected:
    LettresTypeTest() : SchemaCompanyTest({QStringLiteral("LettreType")}) {}

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("LettreType", {{"Code", "RELANCE"}, {"Libelle", "Madame, Monsieur,\nSauf erreur..."}, {"note", "ancienne"}});
    }
    QString libelle(const QString& code)
    {
        return value("SELECT Libelle FROM LettreType WHERE Code = '" + code + "'").toString();
    }
    int count() { return value("SELECT COUNT(*) FROM LettreType").toInt(); }
};

TEST_F(LettresTypeTest, NewCodesAreWrittenAndBecomeTheLastCode)
{
    // With the fixture's row left in, the final count would be 3 instead of 2.
    base->Execute("DELETE * FROM LettreType");
    LettresType lettres(*base);
    MessageRecorder messages;
    const QString premier = lettres.nextFreeCode();
    EXPECT_EQ(premier, "00000001");
    EXPECT_EQ(Enregistre(lettres, {{premier, "Texte un", "note un"}, false, true}), Issue::Creee);
    const QString second = lettres.nextFreeCode();
    EXPECT_EQ(second, "00000002");
    EXPECT_EQ(Enregistre(lettres, {{second, "Texte deux", ""}, false, true}), Issue::Creee);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(count(), 2);
    Lettre l;
    // The padded code finds the row all the same, and the loaded letter carries the code without
    // the padding.
    ASSERT_TRUE(lettres.load(premier + "  ", l));
    EXPECT_EQ(l.code, premier);
    EXPECT_EQ(l.libelle, "Texte un");
    EXPECT_EQ(l.note, "note un");
}

TEST_F(LettresTypeTest, AnExistingCodeIsReplacedOnlyWhenTheUserSaysSo)
{
    LettresType lettres(*base);
    {
        // Answer 2 is No. The block ends this recorder before the one answering Yes is made.
        MessageRecorder non(2);
        EXPECT_EQ(Enregistre(lettres, {{"RELANCE", "Nouveau", ""}, false, true}), Issue::Refusee);
        ASSERT_EQ(non.shown.size(), 1);
        EXPECT_EQ(non.texts[0], "Ce code correspond à une lettre.\nVoulez-vous remplacer cette lettre ?");
        EXPECT_EQ(non.titles[0], "Lettre existante");
    }
    EXPECT_EQ(libelle("RELANCE"), "Madame, Monsieur,\nSauf erreur...");
    MessageRecorder oui(1);
    EXPECT_EQ(Enregistre(lettres, {{"RELANCE", "Nouveau", "neuve"}, false, true}), Issue::Remplacee);
    EXPECT_EQ(libelle("RELANCE"), "Nouveau");
    EXPECT_EQ(count(), 1);
}

TEST_F(LettresTypeTest, ModificationWritesWithoutAskingAndNothingWhenUnchanged)
{
    LettresType lettres(*base);
    MessageRecorder messages;
    // The first flag marks a modification of an existing letter, the second that something
    // changed. With the second false, even a different text is not written.
    EXPECT_EQ(Enregistre(lettres, {{"RELANCE", "Changé", "ancienne"}, true, false}), Issue::Inchangee);
    EXPECT_EQ(libelle("RELANCE"), "Madame, Monsieur,\nSauf erreur...");
    EXPECT_EQ(Enregistre(lettres, {{"RELANCE", "Changé", "ancienne"}, true, true}), Issue::Modifiee);
    EXPECT_EQ(libelle("RELANCE"), "Changé");
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(LettresTypeTest, MissingLettersAreNotFound)
{
    LettresType lettres(*base);
    Lettre l;
    EXPECT_FALSE(lettres.load("AUTRE", l));
    // A blank code matches no letter, while trailing spaces after a real code are ignored.
    EXPECT_FALSE(lettres.exists("   "));
    EXPECT_TRUE(lettres.exists("RELANCE "));
}

} // namespace
