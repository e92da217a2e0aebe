/*
 * Runs the Anabase import on four small tariff files and checks what it leaves in the database and
 * in the closing message. SetUp writes a delivery that already holds the edge cases; a test may
 * then overwrite a file or store an article, and calls import() last, since that one call does the
 * whole reading. Results are read back by SQL or through the fixture's helpers, so the checks bear
 * on stored rows and not just on the returned flag.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportAnabase.h"
#include "catalogues/wholesalers/TariffLine.h"

namespace {

class AnabaseTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        saisie.titre = QStringLiteral("Interface Anabase (FFB)");
        saisie.biblio.clear();
        // SUP01 is stored beforehand as a supply at 7, while MATERIEL.TXT offers the same code as
        // equipment at 10. The import must leave the stored article alone.
        add("ElementArt", {{"Code", "SUP01"}, {"Type", "F"}, {"Libelle", "Fourniture"}, {"PA", 7}, {"Pv", 9}});
        QStringList links;
        // A work holds at most 50 component lines, labour included: the 49 links of W49 leave one
        // place for it, the 50 of W50 leave none. Quantities count in thousandths, so 000001000 is
        // 1. The first pair is spelled out because the list's element type is deduced from it.
        for (const auto& [work, count] : {std::pair{"W49", 49}, {"W50", 50}})
            for (int i = 0; i < count; ++i)
                links << TariffLine().put(1, QString::fromLatin1(work)).put(14, "F").put(15, "ART1").put(28, "000001000");
        file(QStringLiteral("PRODUIT2.TXT"), links);
        // The hyphen between spaces must drop out of the title, and the second title field is
        // joined to the first.
        file(QStringLiteral("ARTICLE.TXT"),
             {TariffLine().put(1, "ART1").put(14, "Parpaing - creux").put(44, "de 20").put(83, "U").put(103, "000001234")
                  .put(133, "REF-1").put(165, "2")});
        file(QStringLiteral("MATERIEL.TXT"),
             {TariffLine().put(1, "BET01").put(6, "Bétonnière").put(36, "J").put(39, "00005000"),
              TariffLine().put(1, "SUP01").put(6, "Pas un matériel").put(36, "J").put(39, "00001000")});
        // The order of the lines matters: a title starting with * after its blanks opens a family,
        // which the works below it take. W00 stands above FAM1 and so gets none. The labour
        // quantity counts in thousandths: 0001500 is 1.5.
        file(QStringLiteral("PRODUIT1.TXT"),
             {TariffLine().put(1, "W00").put(14, "Avant toute famille").put(254, "U"),
              TariffLine().put(1, "FAM1").put(14, "  *Maçonnerie"),
              TariffLine().put(1, "W49").put(14, "Mur - porteur").put(44, "en parpaings").put(254, "M2").put(266, "0001500"),
              TariffLine().put(1, "W50").put(14, "Mur").put(254, "M2").put(266, "0002000")});
    }
    // A null labour code imports the works without a labour line. The run is made here, once the
    // test has settled its files and settings, and r keeps it alive during the call.
    bool import(const QString& labour = QStringLiteral("MO"))
    {
        auto r = run();
        return pricelibs::ImporteAnabase(*r, labour);
    }
};

TEST_F(AnabaseTest, SuppliesEquipmentWorksAndTheLabourLine)
{
    ASSERT_TRUE(import());
    // The 2 articles are ART1 and BET01, SUP01 being left out of the count; the 3 works include
    // W00, although it has no component.
    EXPECT_EQ(messages.texts.last(), QStringLiteral("La conversion est terminée.\n2 articles et 3 ouvrages ont été mis à jour."));
    const QStringList w49 = components("W49");
    // An ASSERT, because last() below may not be called on an empty list.
    ASSERT_EQ(w49.size(), 50);
    EXPECT_EQ(w49.last(), QStringLiteral("MO=1.5")) << "the labour as line 50";
    const QStringList w50 = components("W50");
    ASSERT_EQ(w50.size(), 50);
    EXPECT_EQ(w50.last(), QStringLiteral("ART1=1")) << "no room left for the labour";
    EXPECT_EQ(work("W00", "Famille").toString(), QString()) << "before the first family line";
    EXPECT_EQ(work("W49", "Famille").toString(), QStringLiteral("FAM1."));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = 'FAM1.'").toString(), QStringLiteral("Maçonnerie"));
    EXPECT_EQ(work("W49", "libellestd").toString(), QStringLiteral("Mur porteur en parpaings"));
    EXPECT_DOUBLE_EQ(article("ART1", "PA").toDouble(), 12.34) << "hundredths";
    EXPECT_EQ(article("ART1", "libellestd").toString(), QStringLiteral("Parpaing creux de 20"));
    EXPECT_EQ(article("ART1", "CodeTva").toInt(), 2);
    // No field of ARTICLE.TXT carries this family: the import assigns it and creates its row with
    // a label.
    EXPECT_EQ(article("ART1", "Famille").toString(), QStringLiteral("ANABASE."));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'ANABASE.'").toString(),
              QStringLiteral("AnaBase (FFB)"));
    EXPECT_EQ(article("BET01", "Type").toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(article("BET01", "PA").toDouble(), 50);
    EXPECT_EQ(article("BET01", "CompteVente").toString(), QStringLiteral("707300"));
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'BET01'"), 0) << "equipment has no supplier price";
    EXPECT_EQ(article("SUP01", "Type").toString(), QStringLiteral("F")) << "a supply is not made equipment";
    EXPECT_DOUBLE_EQ(article("SUP01", "PA").toDouble(), 7);
}

TEST_F(AnabaseTest, AnExistingEquipmentTakesTheNewPriceWithItsOwnRates)
{
    // With Fg 10 and coef 2, a PA of 50 gives a Pr of 50 x 1.10 = 55 and a Pv of 50 x 2 = 100. The
    // coefficient applies to PA; applied to Pr it would give 110.
    add("ElementArt", {{"Code", "BET01"}, {"Type", "A"}, {"Libelle", "Bétonnière"}, {"Fg", 10}, {"coef", 2}});
    ASSERT_TRUE(import(QString()));
    EXPECT_DOUBLE_EQ(article("BET01", "PA").toDouble(), 50);
    EXPECT_DOUBLE_EQ(article("BET01", "Pr").toDouble(), 55);
    EXPECT_DOUBLE_EQ(article("BET01", "Pv").toDouble(), 100);
    EXPECT_EQ(components("W49").size(), 49) << "no labour code, no labour line";
}

// A price cut short, or holding other characters than a number's,
// refuses its line alone, in the supplies and the equipment alike.
TEST_F(AnabaseTest, ABadPriceRefusesItsLineAlone)
{
    // ART2 stops after four of the nine price digits. ART3 stands below it to show that reading
    // goes on past a refused line.
    file(QStringLiteral("ARTICLE.TXT"),
         {TariffLine().put(1, "ART1").put(14, "Parpaing").put(83, "U").put(103, "000001234").put(165, "2"),
          TariffLine().put(1, "ART2").put(14, "Brique").put(83, "U").put(103, "0000"),
          TariffLine().put(1, "ART3").put(14, "Linteau").put(83, "U").put(103, "000002000").put(165, "2")});
    // The price of BET02 has its full length but holds a letter, hence a different reason in the
    // message.
    file(QStringLiteral("MATERIEL.TXT"),
         {TariffLine().put(1, "BET01").put(6, "Bétonnière").put(36, "J").put(39, "00005000"),
          TariffLine().put(1, "BET02").put(6, "Grue").put(36, "J").put(39, "000X5000"),
          TariffLine().put(1, "BET03").put(6, "Nacelle").put(36, "J").put(39, "00009000")});
    ASSERT_TRUE(import());
    EXPECT_DOUBLE_EQ(article("ART3", "PA").toDouble(), 20);
    EXPECT_DOUBLE_EQ(article("BET03", "PA").toDouble(), 90);
    EXPECT_EQ(count("ElementArt", "Code IN ('ART2', 'BET02')"), 0);
    const QString end = messages.texts.last();
    // Refusals from both files are gathered in one sentence, each with its own file name and a
    // line number counted from 1.
    EXPECT_TRUE(end.contains(QStringLiteral("2 lignes refusées : ARTICLE.TXT ligne 2 (ligne incomplète), MATERIEL.TXT "
                                            "ligne 2 (nombre non valide)")))
        << end.toStdString();
}

} // namespace
