/*
 * Runs the tariff imports of several wholesalers on small files built column by column, and checks
 * the articles, prices, families and messages they leave. A test writes the files under the names
 * the import looks for, stores discounts or settings if needed, calls run and then queries the
 * database. Database content stays between two runs of a test, which is how deletions and later
 * updates are tested. Expected prices are worked out from the figures in the lines, so a changed
 * column or amount changes them too.
 */
#include "TariffFixture.h"
#include "TariffLine.h"

using namespace wholesalers;

namespace {

// Adds nothing to TariffTest; it only gives these tests a group name of their own.
class FormatsFirstTest : public TariffTest {};

// A Catelec tariff line of layout 1 (95 characters).
QString catelecLine(const QString& ref, const QString& remise, double euros, const QString& status = " ")
{
    // Columns count from 1. The price is written twice, in hundredths: francs at column 52 and
    // euros at column 74. For 10 euros that is 6560 and 1000, so a test can tell which one was
    // read.
    return TariffLine(95)
        .put(1, ref)
        .put(14, "Disjoncteur 16A")
        .put(47, remise)
        .put(51, "U")
        .num(52, 10, qRound64(euros * 6.55957 * 100))
        .put(62, "2")
        .put(63, status)
        .num(74, 10, qRound64(euros * 100))
        .put(85, "G01")
        .put(88, "15032001");
}

} // namespace

TEST_F(FormatsFirstTest, CatelecManufacturerDiscounts)
{
    // The two four-digit figures are coefficients in thousandths, applied one after the other:
    // 0.900 x 0.950 = 0.855, a discount of 14.5. A second coefficient of 0 leaves nothing to pay,
    // hence 100. 1100 is expected to give the same discount as 0900.
    struct Case {
        const char* c1;
        const char* c2;
        double remise;
    } cases[] = {{"0900", "0950", 14.5}, {"1100", "0950", 14.5}, {"1000", "1000", 0}, {"0800", "0000", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c1);
        // Without this the discount of the previous case could be the one read back.
        base->Execute("DELETE FROM Grossiste");
        file("CATELEC.TXT", {catelecLine("LEG4001", "R01", 10)});
        file("CATREM.TXT", {QStringLiteral("LEGR01") + c.c1 + c.c2});
        reglages.famillesCatelec = "REMISE";
        messages.answer = 1;
        run(Catelec);
        EXPECT_DOUBLE_EQ(value("SELECT Remise FROM Grossiste WHERE Type = 'CATELEC.' AND Famille = 'LEG.R01'").toDouble(),
                         c.remise);
    }
    // With "REMISE" the article's family is built from the maker and the discount code. Its code
    // ends with a dot, whereas the Famille of the Grossiste row does not.
    EXPECT_TRUE(familyExists("LEG.R01."));
    EXPECT_EQ(article("LEG4001", "Famille").toString(), "LEG.R01.");
}

TEST_F(FormatsFirstTest, CatelecLineTakesTheCompanysCurrencyAndItsStatusDeletes)
{
    reglages.famillesCatelec = "ARTICLE";
    discount("CATELEC.", "LEG.R01", 10);
    file("CATELEC.TXT", {catelecLine("LEG4001", "R01", 10), catelecLine("LEG4002", "R01", 20)});
    file("CATFAB.TXT", {TariffLine().put(1, "LEG").put(4, "Legrand").put(29, "128 av. de Lattre").put(54, "87000").put(59, "Limoges")});
    run(Catelec);
    EXPECT_TRUE(ran);
    // 10 and not 65.60: the euro column was read. The stored discount of 10 % then gives the
    // purchase price of 9.
    EXPECT_DOUBLE_EQ(priceRow("LEG4001", "PAPublic").toDouble(), 10);
    EXPECT_DOUBLE_EQ(article("LEG4001", "PA").toDouble(), 9);
    EXPECT_EQ(article("LEG4001", "CodeTva").toInt(), 2);
    // With "ARTICLE" the family comes from column 85, while the discount is still found under
    // LEG.R01.
    EXPECT_EQ(article("LEG4001", "Famille").toString(), "G01.");
    EXPECT_EQ(article("LEG4001", "DateDernMAJ").toDate(), QDate(2001, 3, 15));
    EXPECT_EQ(value("SELECT Ville FROM Fournisseur WHERE Code = 'LEG'").toString(), "Limoges");

    // LEG4002 goes with its rows; LEG4001 is a component of a work and stays.
    add("ElementOuv", {{"Code", "TABLEAU"}});
    add("ElementCompo", {{"CodeOuv", "TABLEAU"}, {"NumLig", 1}, {"CodeCompo", "LEG4001"}, {"Quantite", 1.0}});
    // Both lines now carry status "A", which asks for deletion; only the use in a work separates
    // the two articles.
    file("CATELEC.TXT", {catelecLine("LEG4001", "R01", 10, "A"), catelecLine("LEG4002", "R01", 20, "A")});
    run(Catelec);
    EXPECT_EQ(count("ElementArt", "Code = 'LEG4002'"), 0);
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'LEG4002'"), 0);
    EXPECT_EQ(count("ElementStock", "CodeElem = 'LEG4002'"), 0);
    EXPECT_EQ(count("ElementArt", "Code = 'LEG4001'"), 1);
    EXPECT_EQ(count("ElementStock", "CodeElem = 'LEG4001'"), 1);
    // Articles to delete are not counted as updated: 0 updated, 1 deleted, and the one kept is
    // named.
    EXPECT_EQ(coded(), "i#L'intégration est terminée.@0 articles ont été mis à jour,@dont 1 supprimés de la "
                       "bibliothèque.@- 1 articles utilisés par un ouvrage ou un document n'ont pas été supprimés : "
                       "LEG4001.");
}

TEST_F(FormatsFirstTest, ArticleOnADocumentIsNotDeleted)
{
    reglages.famillesCatelec = "ARTICLE";
    file("CATELEC.TXT", {catelecLine("LEG4003", "R01", 10)});
    run(Catelec);
    // The quote line is added after the first import, when the article exists, and before the line
    // that asks for its deletion.
    add("DevisLigne", {{"Code", "D0001"}, {"NumLig", 1}, {"CodeElem", "LEG4003"}});
    file("CATELEC.TXT", {catelecLine("LEG4003", "R01", 10, "A")});
    run(Catelec);
    EXPECT_EQ(count("ElementArt", "Code = 'LEG4003'"), 1);
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'LEG4003'"), 1);
}

TEST_F(FormatsFirstTest, MabilleFamilyHasOneLevelPerCharacter)
{
    // The file names only A and ABCD. The levels between them are created all the same, and A.B.
    // takes the supplier's name as its label for want of one of its own.
    file("FAMILLE", {TariffLine().put(2, "A").put(6, "Electricité"), TariffLine().put(2, "ABCD").put(6, "Prises")});
    file("ARTICLE", {TariffLine(80).put(2, "ABCD0001").put(10, "Prise double").put(42, "MAB-0001").num(52, 10, 1250).put(72, "PC")});
    run(Mabille);
    EXPECT_EQ(article("ABCD0001", "Famille").toString(), "A.B.C.D.");
    for (const char* code : {"A.", "A.B.", "A.B.C.", "A.B.C.D."})
        EXPECT_TRUE(familyExists(code)) << code;
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'A.'").toString(), "Electricité");
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'A.B.'").toString(), "Etablissement Mabille");
    EXPECT_EQ(value("SELECT Niveau FROM FamilleArticle WHERE Code = 'A.B.C.D.'").toInt(), 4);
    EXPECT_EQ(article("ABCD0001", "Unite").toString(), "PC");
    EXPECT_EQ(priceRow("ABCD0001", "RefElemFour").toString(), "MAB-0001");
    // The amount is taken as it stands, 1250 for 1250, not as hundredths.
    EXPECT_DOUBLE_EQ(priceRow("ABCD0001", "PAPublic").toDouble(), 1250);
}

TEST_F(FormatsFirstTest, CeimShortFirstLineStopsBeforeAnyArticle)
{
    // The first line is much shorter than the second, which is complete. The import judges the
    // structure on the first and stops, so even the good line is not imported.
    file("ARTCEIM.TXT", {"LEG123456  Prise", TariffLine(90).put(1, "LEG").put(4, "REF1").put(19, "Prise")});
    run(Ceim);
    EXPECT_EQ(count("ElementArt"), 0);
    EXPECT_EQ(messages.titles.last(), "Procédure annulée");
    EXPECT_EQ(coded(), "!#La structure du fichier d'import est@incompatible avec la procédure d'intégration."
                       "@Le format d'export des données doit être de longueur fixe.@(Prix Base ou Prix Net)"
                       "@@L'intégration est annulée.");
}

TEST_F(FormatsFirstTest, CeimFamiliesAndNetPrices)
{
    discount("C.E.I.M.", "LEG", 0);
    file("FAMART.TXT", {"01Appareillage"});
    file("SFAMART.TXT", {"01002Prises"});
    // The first line is full: its maker "leg" is put in capitals in the article code, and 75.00
    // net against 100.00 gives a discount of 25. The second is cut at 70 characters, before the
    // family and net price columns, so its family falls back on the maker.
    file("ARTCEIM.TXT",
         {TariffLine(90).put(1, "leg").put(4, "REF1").put(19, "Prise").put(56, "100.00").put(67, "1").put(70, "01").put(72, "002").put(75, "75.00"),
          TariffLine(70).put(1, "HAG").put(4, "REF2").put(19, "Disjoncteur").put(56, "50").put(67, "3")});
    run(Ceim);
    EXPECT_EQ(article("LEGREF1", "Famille").toString(), "01.002.");
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = '01.002.'").toString(), "Prises");
    EXPECT_DOUBLE_EQ(article("LEGREF1", "PA").toDouble(), 75);
    EXPECT_DOUBLE_EQ(priceRow("LEGREF1", "RemiseFour").toDouble(), 25);
    EXPECT_EQ(article("LEGREF1", "CodeTva").toInt(), 1);
    EXPECT_EQ(article("HAGREF2", "Famille").toString(), "CEIM.HAG.");
    // VAT code 1 is kept as 1 above, while the 3 of this line ends up as 0.
    EXPECT_EQ(article("HAGREF2", "CodeTva").toInt(), 0);
}

TEST_F(FormatsFirstTest, AnconettiWithoutArticleFilesReadsTheSingleTariff)
{
    // No article file is present, so this single tariff is read. The price is in hundredths: 2500
    // gives 25.
    file("ancotarif.prn", {TariffLine().put(1, "1234567").put(8, "Tube cuivre 12").num(43, 9, 2500)});
    run(Anconetti);
    EXPECT_TRUE(ran);
    EXPECT_DOUBLE_EQ(priceRow("1234567", "PAPublic").toDouble(), 25);
    EXPECT_DOUBLE_EQ(priceRow("1234567", "RemiseFour").toDouble(), 0);
    EXPECT_DOUBLE_EQ(article("1234567", "PA").toDouble(), 25);
    EXPECT_EQ(article("1234567", "Famille").toString(), "ANCONETTI.12.");
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'ANCONETTI.12.'").toString(), "Famille n° 12");

    // Layout B derives the discount from its net price.
    file("Art01.prn", {TariffLine().put(1, "7654321").put(8, "Coude").num(57, 7, 2000).num(64, 7, 1500)});
    // Art01.prn is now found and read in the same folder. Its 2000 and 1500 are prices of 20 and
    // 15, so the discount is 5 / 20, or 25 %. The article of the first run stays, hence the count
    // of 2.
    run(Anconetti);
    EXPECT_DOUBLE_EQ(priceRow("7654321", "RemiseFour").toDouble(), 25);
    EXPECT_DOUBLE_EQ(article("7654321", "PA").toDouble(), 15);
    EXPECT_EQ(count("ElementArt"), 2);
}

TEST_F(FormatsFirstTest, CsoSkipsBlankFamiliesAndCascadesItsDiscounts)
{
    // The star makes the discount match any family starting with ABC: ABCD gets 30 % off 10, which
    // leaves 7.
    discount("C.S.O.", "ABC*", 30);
    // A family made of underscores alone drops the line. In "AB_X" the family stops at the
    // underscore and becomes AB.
    file("tarif1.txt", {TariffLine().put(1, "000000001").put(11, "Robinet").num(45, 8, 1000).put(53, "____"),
                        TariffLine().put(1, "000000002").put(11, "Vanne").num(45, 8, 1000).put(53, "ABCD"),
                        TariffLine().put(1, "000000003").put(11, "Coude").num(45, 8, 1000).put(53, "AB_X")});
    run(Cso);
    EXPECT_EQ(count("ElementArt", "Code = '000000001'"), 0);
    EXPECT_DOUBLE_EQ(article("000000002", "PA").toDouble(), 7);
    EXPECT_EQ(article("000000002", "Famille").toString(), "CSO.ABCD.");
    EXPECT_EQ(article("000000003", "Famille").toString(), "CSO.AB.");
}

TEST_F(FormatsFirstTest, CsoFolderWithoutTariffIsRefused)
{
    // No file was written, so the folder is empty when the import starts.
    run(Cso);
    EXPECT_EQ(coded(), "!#Le répertoire spécifié ne contient pas de fichier 'CSO'.");
    EXPECT_EQ(messages.titles.last(), "Erreur");
}

TEST_F(FormatsFirstTest, BrossetteAsksWhenItsSalePriceIsNotTaken)
{
    discount("B.T.I.", "BTI.", 20);
    file("extarif.dat", {TariffLine(76).put(1, "123456").put(7, "Raccord").put(49, "100").put(68, "70")});
    // Answer 2 to the question abandons the import before any article is written.
    messages.answer = 2;
    run(BrossetteBTI);
    EXPECT_EQ(count("ElementArt"), 0);
    EXPECT_EQ(messages.titles.last(), "Attention");

    messages.answer = 1;
    run(BrossetteBTI);
    // The stored discount wins over the price of 70 in the file: 100 less 20 % is 80.
    EXPECT_DOUBLE_EQ(article("123456", "PA").toDouble(), 80);
    EXPECT_EQ(article("123456", "Famille").toString(), "BTI.");

    // Without a discount family the file's own discount stays.
    base->Execute("DELETE FROM Grossiste");
    // The article goes too, so the values below come from a fresh import: 70 against 100 is a
    // discount of 30.
    base->Execute("DELETE FROM ElementArt");
    run(BrossetteBTI);
    EXPECT_DOUBLE_EQ(priceRow("123456", "RemiseFour").toDouble(), 30);
    EXPECT_DOUBLE_EQ(article("123456", "PA").toDouble(), 70);
}

TEST_F(FormatsFirstTest, CedeoFamiliesDiscountsAndStatus)
{
    discount("CEDEO PRO.", "1234567", 40);
    // The fields must not overlap: the reference from column 43 ends before the public price at
    // 54, and the seven digits of the net price end at 136, just before the status at 137.
    const auto cedeo = [](const QString& ref, const QString& fam, int pub, int net, const QString& status) {
        return TariffLine(148)
            .put(2, ref)
            .put(8, "Radiateur acier")
            .put(43, "FR-" + ref)
            .put(63, "Chauffage")
            .put(83, "U")
            .put(85, fam)
            .put(92, "Radiateurs")
            .num(54, 7, pub)
            .num(130, 7, net)
            .put(137, status);
    };
    file("CEDEOPRO.PRN", {cedeo("100001", "1234567", 20000, 15000, " "), cedeo("100002", "9999000", 10000, 9000, " ")});
    run(Cedeo);
    // The family discount applies to the public price: 200 less 40 % is 120, and the line's own
    // net price of 150 is not used.
    EXPECT_DOUBLE_EQ(article("100001", "PA").toDouble(), 120);
    // The seven-character family is split into two levels, four characters then three.
    EXPECT_EQ(article("100001", "Famille").toString(), "CED.1234.567.");
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'CED.1234.'").toString(), "Chauffage");
    // The supplier's reference stops where the public price starts.
    EXPECT_EQ(priceRow("100001", "RefElemFour").toString(), "FR-100001");
    EXPECT_DOUBLE_EQ(priceRow("100001", "PAPublic").toDouble(), 200);
    // No discount family: the line's own net price and the discount it gives.
    EXPECT_DOUBLE_EQ(article("100002", "PA").toDouble(), 90);
    EXPECT_DOUBLE_EQ(priceRow("100002", "RemiseFour").toDouble(), 10);

    // Only the article with status "A" is in this second file, so the message reports no update
    // and one deletion.
    file("CEDEOPRO.PRN", {cedeo("100002", "9999000", 10000, 9000, "A")});
    run(Cedeo);
    EXPECT_EQ(count("ElementArt", "Code = '100002'"), 0);
    EXPECT_EQ(coded(), "i#L'intégration est terminée.@0 articles ont été mis à jour,@dont 1 supprimés de la "
                       "bibliothèque.");
}

TEST_F(FormatsFirstTest, DupontCustomerConditions)
{
    const auto dupont = [](const QString& ref, int pub, int net) {
        return TariffLine(148).put(1, ref).put(7, "Tube").put(83, "12345").num(54, 7, pub).num(130, 7, net);
    };
    // Article condition: net price 42; family condition: discount 15.
    file("TARDUPON.PRN", {dupont("200001", 10000, 8000), dupont("200002", 10000, 8000), dupont("200003", 10000, 8000)});
    // The first condition sets a net price for one article. The second gives a discount to family
    // 123, which reaches articles of family 12345 through its first three characters.
    file("CND01.PRN", {TariffLine().put(1, "A").put(3, "200001").put(15, "F").put(16, "42"),
                       TariffLine().put(1, "F").put(3, "123").put(15, "R").put(16, "15")});
    messages.answer = 1;
    run(Dupont);
    EXPECT_DOUBLE_EQ(article("200001", "PA").toDouble(), 42);
    // A net price condition replaces the public price as well, so the 100 of the line is gone.
    EXPECT_DOUBLE_EQ(priceRow("200001", "PAPublic").toDouble(), 42);
    // The 15 % comes off the line's net price, not the public one: 80 x 0.85 = 68. Against the
    // public price of 100 that makes the total discount of 32 checked next.
    EXPECT_DOUBLE_EQ(article("200002", "PA").toDouble(), 68);
    EXPECT_DOUBLE_EQ(priceRow("200002", "RemiseFour").toDouble(), 32);
    EXPECT_TRUE(familyExists("DUP.123.45."));
}
