/*
 * Feeds hand-built price files to the BPC import and checks what it leaves in the company
 * database. Each test writes the section file into the library folder, runs the import for section
 * 07, then reads back families, articles, works and their components, along with the closing
 * message. The lines are fixed-width records whose first field gives the kind: headings, loose
 * text, work, product or closing line. An extra file in the folder switches the import from the
 * older layout to the wider one, so it has to be written before the import runs.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportBpc.h"
#include "catalogues/wholesalers/TariffLine.h"

namespace {

class BpcTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        saisie.titre = QStringLiteral("Interface BPC (BAT Info)");
        saisie.biblio.clear();
        // This article must exist before the import: work 13.001 of olderLines() turns into code
        // 13-001 and has to collide with it.
        add("ElementArt", {{"Code", "13-001"}, {"Type", "F"}, {"Libelle", "Un article"}});
    }
    // The older layout: 35-character labels.
    QStringList olderLines()
    {
        // The numbers given to put() are columns counted from 1. The P9 lines have a width of 67,
        // which takes the price from column 56 to the end of its field; a P9 line without that
        // width is refused. The order matters too: a T line adds to the heading or work above it,
        // and the P9 lines belong to the D9 before them.
        return {TariffLine().put(1, "D1").put(3, "07").put(14, "Maçonnerie"),
                TariffLine().put(1, "T").put(3, "== séparateur"),
                TariffLine().put(1, "T").put(3, "Note du lot"),
                TariffLine().put(1, "D2").put(3, "1200000").put(14, "Murs"),
                TariffLine().put(1, "D9").put(3, "12.001").put(14, "Mur en parpaings"),
                TariffLine().put(1, "T").put(3, "de 20 cm"),
                TariffLine(67).put(1, "P9").put(3, "641.45").put(16, "Parpaing").put(44, "u").put(46, "2").put(56, "10"),
                TariffLine(67).put(1, "P9").put(3, "641.52").put(16, "Maçon").put(44, "h").put(56, "30"),
                TariffLine(67).put(1, "P9").put(3, "642.10").put(16, "Bétonnière").put(44, "j").put(46, "0,5").put(56, "50"),
                TariffLine(67).put(1, "P9").put(3, "120.10").put(16, "Sable").put(46, "0,2").put(56, "20"),
                TariffLine().put(1, "F9").put(3, "12.001").put(49, "m2").put(51, "120"),
                // A work whose code is an article's.
                TariffLine().put(1, "D9").put(3, "13.001").put(14, "Doublon"),
                TariffLine(67).put(1, "P9").put(3, "120.10").put(16, "Sable").put(46, "3").put(56, "20"),
                TariffLine().put(1, "F9").put(3, "13.001").put(49, "m2").put(51, "80")};
    }
    bool import()
    {
        auto r = run();
        return pricelibs::ImporteBpc(*r, QStringLiteral("07"));
    }
};

// The type follows the start of the code: the 641.4x codes give F, 641.52 gives M, 641.60 and
// 642.10 give A, and 120.10 gives F.
TEST(BpcProductsTest, TypeFromTheCode)
{
    const std::pair<const char*, char> cases[] = {
        {"641.45", 'F'}, {"641.41", 'F'}, {"641.49", 'F'}, {"641.52", 'M'}, {"641.60", 'A'}, {"642.10", 'A'}, {"120.10", 'F'},
    };
    for (const auto& [code, type] : cases)
        EXPECT_EQ(pricelibs::TypeProduitBpc(QString::fromLatin1(code)), QChar::fromLatin1(type)) << code;
}

TEST_F(BpcTest, HeadingsWorksProductsAndTexts)
{
    file(QStringLiteral("BPC07.TXT"), olderLines());
    ASSERT_TRUE(import());
    // Two works are in the file but one is counted, since 13-001 is refused.
    EXPECT_EQ(messages.texts.last(),
              QStringLiteral("La conversion du corps d'état 07 est terminée.\n1 ouvrages ont été mis à jour."));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = '07.'").toString(), QStringLiteral("Maçonnerie"))
        << "an older file is read in OEM";
    EXPECT_EQ(value("SELECT note FROM FamilleOuvrage WHERE Code = '07.'").toString(), QStringLiteral("Note du lot "))
        << "\"==\" lines ignored";
    // The D2 code 1200000 becomes the second level under section 07, and also an article of its
    // own with a zero sale price.
    EXPECT_EQ(count("FamilleOuvrage", "Code = '07.2.'"), 1);
    EXPECT_EQ(article("0700-000", "Type").toString(), QStringLiteral("F")) << "the section's title article";
    EXPECT_EQ(article("1200000", "Pv").toDouble(), 0);
    // Quantities may use a decimal comma: "0,5" comes back as 0.5.
    EXPECT_EQ(components("12-001"), (QStringList{"641.45=2", "641.52=1", "642.10=0.5", "120.10=0.2"}))
        << "no quantity: 1";
    EXPECT_EQ(work("12-001", "libellestd").toString(), QStringLiteral("Mur en parpaings de 20 cm"));
    EXPECT_EQ(work("12-001", "Unite").toString(), QStringLiteral("M2"));
    EXPECT_EQ(work("12-001", "Famille").toString(), QStringLiteral("07.2."));
    const std::pair<const char*, const char*> types[] = {
        {"641.45", "F"}, {"641.52", "M"}, {"642.10", "A"}, {"120.10", "F"}};
    for (const auto& [code, type] : types)
        EXPECT_EQ(article(QString::fromLatin1(code), "Type").toString(), QString::fromLatin1(type)) << code;
    // Type M selects the labour sales account of the fixture, not the 707100 used for supplies.
    EXPECT_EQ(article("641.52", "CompteVente").toString(), QStringLiteral("707200"));
    // The work that is an article leaves no line behind.
    EXPECT_EQ(count("ElementCompo", "CodeOuv = '13-001'"), 0);
    EXPECT_EQ(count("ElementOuv", "Code = '13-001'"), 0);
}

TEST_F(BpcTest, TheYear2000LayoutIsReadAsWindowsText)
{
    // The presence of this file is enough, as it holds no line. With it, P9 units move from column
    // 44 to 64 and F9 units from 49 to 64.
    fileAnsi(QStringLiteral("BPC2000.TXT"), {});
    fileAnsi(QStringLiteral("BPC07.TXT"),
             {TariffLine().put(1, "D1").put(3, "07").put(14, "Maçonnerie générale, gros oeuvre et enduits"),
              TariffLine().put(1, "D9").put(3, "12.001").put(14, "Mur"),
              TariffLine(87).put(1, "P9").put(3, "120.10").put(16, "Sable de rivière").put(64, "t").put(66, "1,5")
                  .put(76, "20"),
              TariffLine().put(1, "F9").put(3, "12.001").put(64, "m3").put(66, "120")});
    ASSERT_TRUE(import());
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = '07.'").toString(),
              QStringLiteral("Maçonnerie générale, gros oeuv")) << "30 characters";
    EXPECT_EQ(article("120.10", "Libelle").toString(), QStringLiteral("Sable de rivière"));
    EXPECT_DOUBLE_EQ(article("120.10", "PA").toDouble(), 20);
    EXPECT_EQ(components("12-001"), QStringList{"120.10=1.5"});
    EXPECT_EQ(work("12-001", "Unite").toString(), QStringLiteral("M3"));
}

// A product whose line stops inside its price is refused, never priced at
// the digits left.
TEST_F(BpcTest, APriceCutShortRefusesItsLine)
{
    // The price starts at column 56 and the line ends at 59, while a full product line runs to 67.
    // Reading it anyway would store 12.5 for a price that may have had more digits.
    file(QStringLiteral("BPC07.TXT"),
         olderLines() << TariffLine().put(1, "P9").put(3, "120.11").put(16, "Gravier").put(46, "1").put(56, "12.5"));
    ASSERT_TRUE(import());
    EXPECT_EQ(count("ElementArt", "Code = '120.11'"), 0);
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("BPC07.TXT ligne 15 (ligne incomplète)")))
        << messages.texts.last().toStdString();
}

} // namespace
