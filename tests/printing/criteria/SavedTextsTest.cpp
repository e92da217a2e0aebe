/*
 * Checks the text formats in which criteria are kept: "name index=value|" entries for fields, the
 * same layout under the name "Tag" for six lines, and a slash-separated list of tab indexes
 * telling which fields to save. Fields and tags are written and then read back, and the readers
 * also get hand-made texts that the writers would not produce.
 */
#include "printing/criteria/SavedTexts.h"

#include <gtest/gtest.h>

using namespace printing::criteria;

TEST(SavedTextsTest, FieldsWrittenAndFoundBack)
{
    // An index of -1 stands for a field without one: the space before "=" stays and no number
    // follows it.
    const QString texte = texteChamps({{QStringLiteral("txtNom"), -1, QStringLiteral("DUPONT")},
                                       {QStringLiteral("Nom"), -1, QStringLiteral("autre")},
                                       {QStringLiteral("txtDate"), 1, QStringLiteral("31/12/2001")},
                                       {QStringLiteral("chkTous"), -1, QStringLiteral("1")},
                                       {QStringLiteral("txtVide"), 0, QString()}});
    EXPECT_EQ(texte, QStringLiteral("txtNom =DUPONT|Nom =autre|txtDate 1=31/12/2001|chkTous =1|txtVide 0=|"));

    struct Case {
        const char* nom;
        int index;
        std::optional<QString> valeur;
    };
    // Names match whole and with their case, and the index must be equal. A missing entry gives
    // nullopt, whereas "txtVide 0=" gives an empty value, so callers can tell the two apart.
    for (const Case& c : {Case{"txtNom", -1, QStringLiteral("DUPONT")},
                          Case{"Nom", -1, QStringLiteral("autre")},   // not the end of "txtNom"
                          Case{"txtDate", 1, QStringLiteral("31/12/2001")},
                          Case{"txtDate", 0, std::nullopt},
                          Case{"txtDate", -1, std::nullopt},
                          Case{"txtVide", 0, QString()},
                          Case{"txtnom", -1, std::nullopt},
                          Case{"absent", -1, std::nullopt}})
        EXPECT_EQ(valeurChamp(texte, QString::fromUtf8(c.nom), c.index), c.valeur) << c.nom << " " << c.index;
    // A last entry without its "|" runs to the end.
    EXPECT_EQ(valeurChamp(QStringLiteral("a =1|b =2"), QStringLiteral("b"), -1), QStringLiteral("2"));
}

TEST(SavedTextsTest, TagsOfTheSixLines)
{
    // Three texts are given but six entries come out, the lines without a text being written
    // empty.
    const QString texte = texteTags({QStringLiteral("Client.Nom"), QString(), QStringLiteral("Client.Ville")});
    EXPECT_EQ(texte, QStringLiteral("Tag 0=Client.Nom|Tag 1=|Tag 2=Client.Ville|Tag 3=|Tag 4=|Tag 5=|"));
    EXPECT_EQ(tagLigne(texte, 0), QStringLiteral("Client.Nom"));
    EXPECT_EQ(tagLigne(texte, 1), QString());
    EXPECT_EQ(tagLigne(QStringLiteral("TAG 2=Devis.Date|"), 2), QStringLiteral("Devis.Date")) << "found ignoring case";
    EXPECT_EQ(tagLigne(QStringLiteral("Tag 0=x|"), 4), std::nullopt);
}

TEST(SavedTextsTest, FieldsChosenByTabIndex)
{
    EXPECT_EQ(normaliseChampsSauves(QStringLiteral("1/3")), QStringLiteral("/1/3/"));
    EXPECT_EQ(normaliseChampsSauves(QStringLiteral("/1/")), QStringLiteral("/1/"));
    EXPECT_TRUE(champSauve(QString(), 7)) << "an empty list saves every field";
    EXPECT_TRUE(champSauve(QStringLiteral("/ 1/ 3/"), 3));
    EXPECT_TRUE(champSauve(QStringLiteral("1/13"), 13));
    // The number is sought between its slashes: "/1/13/" contains "/13/" but not "/3/", so the end
    // of 13 does not pass for 3.
    EXPECT_FALSE(champSauve(QStringLiteral("/1/13/"), 3));
    EXPECT_FALSE(champSauve(QStringLiteral("/1/13/"), 2));
}
