/*
 * Imports a Batithèque library from fixed-column files and checks both what is stored and what is
 * refused. SetUp writes a minimal valid delivery of links, articles and works, and each test
 * replaces or adds only the files it is about before calling import(). The later tests separate
 * two outcomes: a bad line is dropped alone when enough of its file is good, whereas a file
 * refused as a whole leaves nothing of the library in the database.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportBatitheque.h"
#include "catalogues/wholesalers/ShortBatches.h"
#include "catalogues/wholesalers/TariffLine.h"

namespace {

class BatithequeTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        saisie.titre = QStringLiteral("Interface Batithèque");
        saisie.biblio = QStringLiteral("Batithèque");
        // ART9 exists as an article before the import, and the delivery offers a work with the
        // same code. The tests that count articles after a refusal leave it out for this reason.
        add("ElementArt", {{"Code", "ART9"}, {"Type", "F"}, {"Libelle", "Un article"}});
        // One link for the work to be imported and one for the work whose code is already an
        // article's; the second must not be stored.
        file(QStringLiteral("FDETAI0.TXT"), {TariffLine().put(1, "OUV1").put(14, "ART1").put(27, "2.5"),
                                             TariffLine().put(1, "ART9").put(14, "ART1").put(27, "1")});
        // The price at column 76 is written with its decimal point, unlike formats with implied
        // decimals. The supplier's reference at column 100 is stored only if a supplier is set.
        file(QStringLiteral("FCOMPO0.TXT"), {TariffLine().put(1, "ART1").put(14, "Parpaing").put(74, "U")
                                                 .put(76, "12.5").put(86, "FO").put(90, "FAM001").put(100, "REF-1")});
        // The blanks after Mur are there to be trimmed: the two title fields must join with a
        // single space.
        file(QStringLiteral("FOUVRA0.TXT"),
             {TariffLine().put(1, "OUV1").put(14, "Mur  ").put(74, "en parpaings").put(254, "M2").put(258, "OUV01"),
              TariffLine().put(1, "ART9").put(14, "Doublon").put(254, "M2")});
    }
    // Builds the run at the last moment, from the files and settings the test has prepared, and
    // holds it for the whole call.
    bool import()
    {
        auto r = run();
        return pricelibs::ImporteBatitheque(*r);
    }
};

TEST(BatithequeFamiliesTest, RegroupedThreeThreeFour)
{
    // The ten characters split into 001, 002 and the last four, whose blanks are trimmed to leave
    // 3. Each group ends with a point.
    EXPECT_EQ(pricelibs::FamilleBatitheque(QStringLiteral("001002 3  ")), QStringLiteral("001.002.3."));
    // Groups that are missing add no level and no extra point.
    EXPECT_EQ(pricelibs::FamilleBatitheque(QStringLiteral("001")), QStringLiteral("001."));
}

TEST_F(BatithequeTest, ArticlesWorksAndFamilies)
{
    file(QStringLiteral("FFAMC0.TXT"), {TariffLine().put(1, "001002 3").put(11, "Parpaings")});
    file(QStringLiteral("FFAMO0.TXT"), {TariffLine().put(1, "OUV01").put(11, "Gros oeuvre")});
    ASSERT_TRUE(import());
    // One of each: the second work of FOUVRA0.TXT has the code of an existing article and is not
    // counted.
    EXPECT_EQ(messages.texts.last(), QStringLiteral("La conversion est terminée.\n1 articles et 1 ouvrages ont été mis à jour."));
    // The level is the number of groups in the code, three here.
    EXPECT_EQ(value("SELECT Niveau FROM FamilleArticle WHERE Code = '001.002.3.'").toInt(), 3);
    EXPECT_EQ(components("OUV1"), QStringList{"ART1=2.5"});
    EXPECT_EQ(work("OUV1", "libellestd").toString(), QStringLiteral("Mur en parpaings"));
    EXPECT_EQ(work("OUV1", "Biblio").toString(), QStringLiteral("Batithèque"));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = 'OUV01.'").toString(), QStringLiteral("Gros oeuvre"));
    EXPECT_EQ(article("ART1", "Biblio").toString(), QStringLiteral("Batithèque"));
    EXPECT_EQ(value("SELECT RefElemFour FROM ElementPrixAchat WHERE CodeElem = 'ART1'").toString(), QString())
        << "no supplier: no reference";
    // The work that is an article is skipped and its links stay unused.
    EXPECT_EQ(count("ElementOuv", "Code = 'ART9'"), 0);
    EXPECT_EQ(count("ElementCompo", "CodeOuv = 'ART9'"), 0);
}

TEST_F(BatithequeTest, WithoutFamilyFilesTheElementsStillHaveTheirFamilies)
{
    // With a supplier set, the reference REF-1 is stored with the purchase price; the test above,
    // without one, expects it empty.
    saisie.reglages.fournisseur = QStringLiteral("F001");
    ASSERT_TRUE(import());
    EXPECT_EQ(article("ART1", "Famille").toString(), QStringLiteral("FAM001."));
    // The family files are optional: a family known only from an article or a work is created with
    // a placeholder label, so that no element points to a missing family.
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'FAM001.'").toString(),
              QStringLiteral("Libellé à définir"));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = 'OUV01.'").toString(),
              QStringLiteral("Libellé à définir"));
    EXPECT_EQ(value("SELECT RefElemFour FROM ElementPrixAchat WHERE CodeElem = 'ART1'").toString(), QStringLiteral("REF-1"));
}

// A price of 1E+308 once overflowed the rounding and put infinity into the
// article and the works using it: its line is refused, named in the closing
// message, and the other lines are kept.
TEST_F(BatithequeTest, APriceBeyondItsFieldRefusesItsLineAlone)
{
    // ART1 is a well-formed number far too large for a price, ART2 a normal line. One refused line
    // out of two is not enough to refuse the file.
    file(QStringLiteral("FCOMPO0.TXT"), {TariffLine().put(1, "ART1").put(14, "Parpaing").put(74, "U")
                                             .put(76, "1E+308").put(86, "FO").put(90, "FAM001"),
                                         TariffLine().put(1, "ART2").put(14, "Mortier").put(74, "KG")
                                             .put(76, "0.5").put(86, "FO").put(90, "FAM001")});
    file(QStringLiteral("FDETAI0.TXT"), {TariffLine().put(1, "OUV1").put(14, "ART1").put(27, "2.5"),
                                         TariffLine().put(1, "OUV1").put(14, "ART2").put(27, "4")});
    ASSERT_TRUE(import());
    EXPECT_EQ(count("ElementArt", "Code = 'ART1'"), 0);
    EXPECT_DOUBLE_EQ(article("ART2", "PA").toDouble(), 0.5);
    // The work still links to the refused ART1, so its own prices are checked too. An upper bound
    // is used because infinity would fail it.
    for (const char* column : {"PA", "Pr", "Pv"})
        EXPECT_LT(work("OUV1", column).toDouble(), 1e9) << column;
    // The same bound is put to the whole table, to catch an excessive price under any code.
    for (const char* column : {"PA", "Pr", "Pv"})
        EXPECT_EQ(count("ElementArt", QStringLiteral("%1 > 1E+9").arg(column)), 0) << column;
    EXPECT_EQ(count("ElementPrixAchat", "PAPublic > 1E+9 OR PaNet > 1E+9"), 0);
    EXPECT_EQ(messages.texts.last(), QStringLiteral("La conversion est terminée.\n1 articles et 1 ouvrages ont été mis "
                                                    "à jour.\n- 1 ligne refusée : FCOMPO0.TXT ligne 1 (nombre hors "
                                                    "limites)."));
}

// An article whose line stops inside its price is refused, not stored at
// the digits left; a work taking a component back out (a negative
// quantity) is refused, never priced below its parts.
TEST_F(BatithequeTest, APriceCutShortAndANegativeQuantityAreRefused)
{
    // ART1 ends right after 12, which reads as a valid number but could be the start of 12.5: the
    // line is too short for its price field, and that is what refuses it.
    file(QStringLiteral("FCOMPO0.TXT"), {TariffLine().put(1, "ART1").put(14, "Parpaing").put(74, "U").put(76, "12"),
                                         TariffLine().put(1, "ART2").put(14, "Mortier").put(74, "KG")
                                             .put(76, "0.5").put(86, "FO").put(90, "FAM001"),
                                         TariffLine().put(1, "ART3").put(14, "Sable").put(74, "KG")
                                             .put(76, "12.5").put(86, "FO").put(90, "FAM001")});
    // Had the negative quantity been accepted, OUV1 would cost 4 x 0.5 - 5 x 12.5 = -60.5.
    file(QStringLiteral("FDETAI0.TXT"), {TariffLine().put(1, "OUV1").put(14, "ART2").put(27, "4"),
                                         TariffLine().put(1, "OUV1").put(14, "ART3").put(27, "-5")});
    ASSERT_TRUE(import());
    EXPECT_EQ(count("ElementArt", "Code = 'ART1'"), 0);
    EXPECT_DOUBLE_EQ(article("ART3", "PA").toDouble(), 12.5);
    EXPECT_EQ(count("ElementCompo", "Quantite < 0"), 0);
    for (const char* column : {"PA", "Pr", "Pv"})
        EXPECT_GE(work("OUV1", column).toDouble(), 0) << column;
    const QString end = messages.texts.last();
    EXPECT_TRUE(end.contains(QStringLiteral("FCOMPO0.TXT ligne 1 (ligne incomplète)"))) << end.toStdString();
    EXPECT_TRUE(end.contains(QStringLiteral("nombre hors limites"))) << end.toStdString();
}

// A file of articles good at first and cut short after the first batches
// was committed: nothing of it is kept.
TEST_F(BatithequeTest, AFileGoodAtFirstAndMostlyRefusedLaterKeepsNothing)
{
    // A named object, so that it lasts until the end of the test and covers the import; an unnamed
    // one would be destroyed on this line.
    const ShortBatches shortBatches;
    // The good line comes first so that it is written before the two short ones are met. Two
    // refused lines out of three reject the file, where one out of three, in the test above, did
    // not.
    file(QStringLiteral("FCOMPO0.TXT"), {TariffLine().put(1, "ART1").put(14, "Parpaing").put(74, "U")
                                             .put(76, "12.5").put(86, "FO").put(90, "FAM001"),
                                         TariffLine().put(1, "ART2").put(14, "Mortier").put(74, "KG").put(76, "12"),
                                         TariffLine().put(1, "ART3").put(14, "Sable").put(74, "KG").put(76, "3")});
    EXPECT_FALSE(import());
    EXPECT_EQ(count("ElementArt", "Code IN ('ART1', 'ART2', 'ART3')"), 0);
    // The purchase price is a separate row from the article, so its removal is checked as well.
    EXPECT_EQ(count("ElementPrixAchat", "CodeElem = 'ART1'"), 0);
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("FCOMPO0.TXT ne correspond pas au format attendu")))
        << messages.texts.last().toStdString();
}

// A code is never cut: the prefix and a reference together longer than the
// article's field refuse the file in the trial reading, before the family
// files read ahead of it are written.
TEST_F(BatithequeTest, ACodeLongerThanItsFieldIsRefusedBeforeAnythingIsWritten)
{
    // The prefix has 11 characters and the reference below 13: together 24, for a field of 20.
    // Either would fit alone, so the length has to be checked on the joined code.
    saisie.reglages.prefixe = QStringLiteral("BATITHEQUE-");
    file(QStringLiteral("FFAMC0.TXT"), {TariffLine().put(1, "001002 3").put(11, "Parpaings")});
    file(QStringLiteral("FCOMPO0.TXT"), {TariffLine().put(1, "PARPAING12345").put(14, "Parpaing").put(74, "U")
                                             .put(76, "12.5").put(86, "FO")});
    EXPECT_FALSE(import());
    // The family tables matter most here: FFAMC0.TXT is valid and comes before the article file,
    // so it would have left rows if writing had begun before all was checked.
    for (const char* table : {"ElementOuv", "ElementCompo", "ElementPrixAchat", "ElementStock", "FamilleArticle",
                              "FamilleOuvrage", "OuvrageRecalcul"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(count("ElementArt", "Code <> 'ART9'"), 0);
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("rien de la bibliothèque n'a été intégré")))
        << messages.texts.last().toStdString();
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("FCOMPO0.TXT ligne 1 (valeur du champ 'CodeElem' refusée "
                                                              "(plus de 20 caractères))")))
        << messages.texts.last().toStdString();
}

// A library is imported whole or not at all: a file of it refused whole
// (most of its lines refused) leaves every other file unwritten. Its
// articles refused, its works would have been priced 0,00 from articles
// that are not there; its works refused, the articles would stand alone.
struct RefusedFile {
    const char* file;
    const char* why;
    // A function rather than a string, so that the line is built inside the running test and not
    // while the list of cases is being set up.
    std::function<QString()> line;
};

// Adds the parameter to the ordinary fixture, so each case starts from the valid delivery of SetUp
// and spoils one file of it.
class BatithequeRefusedFileTest : public BatithequeTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(BatithequeRefusedFileTest, WritesNothingOfTheLibrary)
{
    const RefusedFile& c = GetParam();
    file(QStringLiteral("FFAMC0.TXT"), {TariffLine().put(1, "001002 3").put(11, "Parpaings")});
    file(QStringLiteral("FFAMO0.TXT"), {TariffLine().put(1, "OUV01").put(11, "Gros oeuvre")});
    // The file is overwritten with a single line, so one refusal is the whole file and goes beyond
    // what is tolerated.
    file(QString::fromLatin1(c.file), {c.line()});
    EXPECT_FALSE(import());
    EXPECT_EQ(count("ElementArt", "Code <> 'ART9'"), 0);
    for (const char* table : {"ElementOuv", "ElementCompo", "ElementPrixAchat", "ElementStock", "FamilleArticle",
                              "FamilleOuvrage", "OuvrageRecalcul"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    // %1 appears twice and takes the file name in both places. The reason goes through fromUtf8
    // because it holds accented letters.
    EXPECT_EQ(messages.texts.last(), QStringLiteral("Le fichier %1 ne correspond pas au format attendu :\nrien de la "
                                                    "bibliothèque n'a été intégré.\n1 ligne refusée : %1 ligne 1 (%2).")
                                         .arg(QString::fromLatin1(c.file), QString::fromUtf8(c.why)));
}

// Both the article file and the works file are covered, since either one refused must hold back
// the other.
INSTANTIATE_TEST_SUITE_P(
    Files, BatithequeRefusedFileTest,
    ::testing::Values(
        RefusedFile{"FCOMPO0.TXT", "caractère de contrôle",
                    [] {
                        // The null character sits at column 3, inside the code, between AR and T1.
                        // It is built from a QChar because a null in a plain literal would end the
                        // string there.
                        return QString(TariffLine().put(1, "AR").put(3, QString(QChar(0))).put(4, "T1")
                                           .put(14, "Parpaing").put(74, "U").put(76, "12.5").put(86, "FO"));
                    }},
        RefusedFile{"FCOMPO0.TXT", "ligne incomplète",
                    [] { return QString(TariffLine().put(1, "ART1").put(14, "Parpaing").put(74, "U").put(76, "12")); }},
        RefusedFile{"FOUVRA0.TXT", "caractère de contrôle", [] {
                        // Here the null follows Mur, which fills columns 14 to 16: a control
                        // character refuses the line in a title as it does in a code.
                        return QString(
                            TariffLine().put(1, "OUV1").put(14, "Mur").put(17, QString(QChar(0))).put(254, "M2"));
                    }}));

} // namespace
