/*
 * Checks the Gible import, which joins seven fixed-width files: sections, families, subfamilies,
 * work details, articles, works and suppliers. SetUp writes a small consistent library with
 * sections 07 and 08, and a test overwrites the files it wants to damage before calling import().
 * Works are taken for the requested section, while articles and work families come from both. The
 * later tests set apart a bad line, which is skipped and reported, from an unusable article file,
 * which stops the import with nothing written.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportGible.h"
#include "catalogues/wholesalers/TariffLine.h"

namespace {

class GibleTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        saisie.titre = QStringLiteral("Interface Gible");
        saisie.biblio.clear();
        // The codes are glued to the labels: two characters for the section, then three for the
        // family and three for the subfamily. "07001002Murs porteurs" is therefore 07, 001, 002
        // and its label.
        fileAnsi(QStringLiteral("FCORP0.TXT"), {"07 Maçonnerie", "08 Plâtrerie"});
        fileAnsi(QStringLiteral("FFAM0.TXT"), {"07001Murs", "08001Cloisons"});
        fileAnsi(QStringLiteral("FSFAM0.TXT"), {"07001002Murs porteurs"});
        // Each line links a work to an article with a quantity. OUV8 belongs to section 08, so its
        // link to ART3 must not appear when section 07 is imported.
        fileAnsi(QStringLiteral("FDETAI0.TXT"),
                 {TariffLine().put(1, "OUV1").put(14, "ART1").put(27, "2.5").put(35, "F"),
                  TariffLine().put(1, "OUV1").put(14, "ART2").put(27, "1"),
                  TariffLine().put(1, "OUV8").put(14, "ART3").put(27, "1")});
        // The two layouts are mixed in one file, so the choice has to be made line by line. In
        // ART2 the point of "3.50" falls on column 89, where a narrow line has the second digit of
        // its section. From the type onwards, each wide field sits nine columns further: 86
        // becomes 95 and 88 becomes 97.
        fileAnsi(QStringLiteral("FCOMPO0.TXT"),
                 {// Narrow layout.
                  TariffLine().put(1, "ART1").put(14, "Parpaing").put(74, "U").put(77, "12.50").put(86, "FO")
                      .put(88, "07").put(90, "001").put(93, "000").put(96, "SUP1").put(100, "REF-ART1"),
                  // Wide layout: a decimal point where the narrow one has its section.
                  TariffLine().put(1, "ART2").put(14, "Maçon").put(74, "H").put(88, "3.50").put(95, "MO")
                      .put(97, "07").put(99, "002").put(102, "000").put(105, "SUP2").put(109, "REF-ART2"),
                  TariffLine().put(1, "ART3").put(14, "Plaque").put(74, "M2").put(77, "4").put(86, "FO")
                      .put(88, "08").put(90, "001").put(93, "000")});
        // The label is split over two fields, at columns 14 and 74. The trailing blanks after
        // "parpaings" check that joining them leaves a single space.
        fileAnsi(QStringLiteral("FOUVRA0.TXT"),
                 {TariffLine().put(1, "OUV1").put(14, "Mur en parpaings   ").put(74, "de 20").put(254, "M2")
                      .put(256, "07").put(258, "001").put(261, "002"),
                  TariffLine().put(1, "OUV8").put(14, "Cloison").put(254, "M2").put(256, "08").put(258, "001")
                      .put(261, "000")});
        fileAnsi(QStringLiteral("FFOUR0.TXT"), {"SUP1Briqueterie du Nord"});
    }
    bool import(const QString& section)
    {
        // A new run is created for each call, so changes to the form or the files must be made
        // before import().
        auto r = run();
        return pricelibs::ImporteGible(*r, section, true);
    }
};

// A one-digit section is padded to two, and blanks around a code are trimmed. A level of "000"
// means no family at that level and is left out: 07, 001, 000 gives "07.001.".
TEST(GibleCodesTest, SectionsAndFamilies)
{
    EXPECT_EQ(pricelibs::CodeCorpsEtat(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(pricelibs::CodeCorpsEtat(QStringLiteral(" AB ")), QStringLiteral("AB"));
    EXPECT_EQ(pricelibs::FamilleGible("07", "001", "000"), QStringLiteral("07.001."));
    EXPECT_EQ(pricelibs::FamilleGible("07", "001", "002"), QStringLiteral("07.001.002."));
    EXPECT_EQ(pricelibs::FamilleGible("07", "000", "000"), QStringLiteral("07."));
}

TEST_F(GibleTest, OneSectionsWorksEverySectionsFamiliesAndTheArticles)
{
    // The section is passed as "7" although the files hold "07", so the padding is covered here as
    // well.
    ASSERT_TRUE(import(QStringLiteral("7")));
    // ART1, ART2 and ART3 make the three articles; OUV1 is the one work of section 07.
    EXPECT_EQ(messages.texts.last(),
              QStringLiteral("La conversion du corps d'état 07 est terminée.\n3 articles et 1 ouvrages ont été mis à jour."));
    EXPECT_EQ(components("OUV1"), (QStringList{"ART1=2.5", "ART2=1"}));
    EXPECT_EQ(work("OUV1", "libellestd").toString(), QStringLiteral("Mur en parpaings de 20"));
    EXPECT_EQ(work("OUV1", "Famille").toString(), QStringLiteral("07.001.002."));
    EXPECT_EQ(count("ElementOuv", "Code = 'OUV8'"), 0) << "another section's work";
    EXPECT_EQ(article("ART1", "Famille").toString(), QStringLiteral("07.001."));
    EXPECT_DOUBLE_EQ(article("ART1", "PA").toDouble(), 12.5);
    // SetUp cleared the library name of the form, so this one is supplied by the import itself.
    EXPECT_EQ(article("ART1", "Biblio").toString(), QStringLiteral("GIBLE (CAPEB)"));
    // The wide layout: type, section and supplier nine positions further.
    EXPECT_EQ(article("ART2", "Type").toString(), QStringLiteral("M"));
    EXPECT_DOUBLE_EQ(article("ART2", "PA").toDouble(), 3.5);
    EXPECT_EQ(article("ART2", "Famille").toString(), QStringLiteral("07.002."));
    EXPECT_EQ(value("SELECT CodeFour FROM ElementPrixAchat WHERE CodeElem = 'ART2'").toString(), QStringLiteral("SUP2"));
    EXPECT_EQ(value("SELECT RefElemFour FROM ElementPrixAchat WHERE CodeElem = 'ART2'").toString(),
              QStringLiteral("REF-ART2"));
    // ART3 is used only by OUV8, which is not imported, and it is stored all the same.
    EXPECT_EQ(count("ElementArt", "Code = 'ART3'"), 1) << "articles of every section";
    // Two sections, two families and one subfamily: 07., 08., 07.001., 08.001. and 07.001.002.
    EXPECT_EQ(count("FamilleOuvrage"), 5) << "families of every section";
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = '07.001.002.'").toString(),
              QStringLiteral("Murs porteurs"));
    EXPECT_EQ(count("FamilleArticle"), 3) << "article families of the section only";
    EXPECT_EQ(value("SELECT Nom FROM Fournisseur WHERE Code = 'SUP1'").toString(), QStringLiteral("Briqueterie du Nord"));
}

// Section 05 is absent from FCORP0.TXT. The import has to notice this before its first write,
// which is why the three tables are expected empty and a single message is shown.
TEST_F(GibleTest, ASectionNotDeliveredStopsTheRun)
{
    EXPECT_FALSE(import(QStringLiteral("5")));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.first(), QStringLiteral("Le corps d'état '05' n'a pas été \ndans le répertoire précisé !"));
    EXPECT_EQ(count("ElementArt") + count("ElementOuv") + count("FamilleOuvrage"), 0);
}

// An article whose line stops inside its price is refused, never stored at
// the digits left.
TEST_F(GibleTest, APriceCutShortRefusesItsLine)
{
    // This replaces the article file of SetUp. ART4 stops at column 80, inside the price that runs
    // up to the type at column 86, whereas ART1 and ART3 are complete.
    fileAnsi(QStringLiteral("FCOMPO0.TXT"),
             {TariffLine().put(1, "ART1").put(14, "Parpaing").put(74, "U").put(77, "12.50").put(86, "FO")
                  .put(88, "07").put(90, "001").put(93, "000"),
              TariffLine().put(1, "ART3").put(14, "Plaque").put(74, "M2").put(77, "4").put(86, "FO")
                  .put(88, "08").put(90, "001").put(93, "000"),
              TariffLine().put(1, "ART4").put(14, "Brique").put(74, "U").put(77, "12.5")});
    ASSERT_TRUE(import(QStringLiteral("7")));
    // One bad line among three does not condemn the file: the other articles are kept and the
    // import returns true.
    EXPECT_EQ(count("ElementArt", "Code = 'ART4'"), 0);
    EXPECT_DOUBLE_EQ(article("ART1", "PA").toDouble(), 12.5);
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("FCOMPO0.TXT ligne 3 (ligne incomplète)")))
        << messages.texts.last().toStdString();
}

// Articles refused whole: the section's works are not written either, nor
// any family, and the closing message says which file refused the library.
TEST_F(GibleTest, ASectionWhoseArticlesAreRefusedIsNotImported)
{
    // Both lines end inside their price, so no article can be read and the file as a whole is
    // taken to be in the wrong format.
    fileAnsi(QStringLiteral("FCOMPO0.TXT"), {TariffLine().put(1, "ART1").put(14, "Parpaing").put(74, "U").put(77, "12"),
                                             TariffLine().put(1, "ART3").put(14, "Plaque").put(74, "M2").put(77, "4")});
    EXPECT_FALSE(import(QStringLiteral("7")));
    // The supplier count is limited to SUP1 because the fixture itself adds F001.
    EXPECT_EQ(count("ElementArt") + count("ElementOuv") + count("ElementCompo") + count("FamilleOuvrage")
                  + count("FamilleArticle") + count("Fournisseur", "Code = 'SUP1'"),
              0);
    EXPECT_TRUE(messages.texts.last().startsWith(
        QStringLiteral("Le fichier FCOMPO0.TXT ne correspond pas au format attendu :\nrien de la bibliothèque")))
        << messages.texts.last().toStdString();
}

// A family line cut inside its codes would name another family, or give
// its label to the wrong one: it is refused, and the other lines are kept.
TEST_F(GibleTest, AFamilyLineCutInsideItsCodesIsRefused)
{
    // "0" is shorter than the two-character section code, and "0700" is one character short of a
    // section plus family. Accepted as they stand, they would create the families "0." and
    // "07.00.".
    fileAnsi(QStringLiteral("FCORP0.TXT"), {"07 Gros oeuvre", "08 Second oeuvre", "0"});
    fileAnsi(QStringLiteral("FFAM0.TXT"), {"07001Murs", "08001Cloisons", "0700"});
    ASSERT_TRUE(import(QStringLiteral("7")));
    // The complete lines of the same files must still give their labels.
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = '07.'").toString(), QStringLiteral("Gros oeuvre"));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = '07.001.'").toString(), QStringLiteral("Murs"));
    EXPECT_EQ(count("FamilleOuvrage", "Code IN ('0.', '07.00.')"), 0);
    const QString end = messages.texts.last();
    EXPECT_TRUE(end.contains(QStringLiteral("FCORP0.TXT ligne 3 (ligne incomplète)"))) << end.toStdString();
    EXPECT_TRUE(end.contains(QStringLiteral("FFAM0.TXT ligne 3 (ligne incomplète)"))) << end.toStdString();
}

} // namespace

