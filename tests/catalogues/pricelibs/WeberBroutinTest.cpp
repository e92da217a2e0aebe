/*
 * Checks the Weber et Broutin import, which reads five fixed-width files and adds the records the
 * database lacks. TariffLine builds the lines by placing each text at a given column. The helpers
 * write either the articles alone or the complete set, and import() runs over whatever the folder
 * holds. One test imports the same files twice, to show that existing records are left as they
 * are; the other leaves out four files and expects the import to go on without them.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportWB.h"
#include "catalogues/wholesalers/TariffLine.h"

namespace {

class WeberBroutinTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        saisie.titre = QStringLiteral("Interface Weber et Broutin");
        saisie.biblio = QStringLiteral("Weber et Broutin");
        // A work whose code also appears in the articles file below; that article must not be
        // created.
        add("ElementOuv", {{"Code", "DEJAOUV"}, {"Libelle", "Un ouvrage"}});
    }
    void articles(const QString& name)
    {
        // The first character is the type and the code follows it: FWB1 is article WB1 of type F,
        // MWBMO is WBMO of type M. The label is at column 22, the unit at 277 and the family at
        // 280. The family is written FA but stored as "FA.", the form used in the family file.
        fileAnsi(name, {TariffLine().put(1, "FWB1").put(22, "Mortier colle").put(277, "SAC").put(280, "FA"),
                        TariffLine().put(1, "MWBMO").put(22, "Poseur").put(277, "H").put(280, "FA"),
                        TariffLine().put(1, "FDEJAOUV").put(22, "Un ouvrage déjà").put(277, "U")});
    }
    void everything()
    {
        // The names mix upper and lower case on purpose, so on a case-sensitive file system the
        // import has to find them whatever their case.
        fileAnsi(QStringLiteral("famart.dat"), {TariffLine().put(1, "FA.").put(17, "Famille A")});
        fileAnsi(QStringLiteral("FamOuv.Dat"), {TariffLine().put(1, "FO.").put(17, "Famille O")});
        articles(QStringLiteral("Articles.DAT"));
        fileAnsi(QStringLiteral("ouvrages.dat"),
                 {TariffLine().put(1, "WOUV1").put(21, "Enduit de façade").put(276, "M2").put(279, "FO")});
        // Work code at column 1, component at 21, rank at 41 and quantity at 47. The third line
        // repeats WB1 with another quantity: the first one, 2.5, must stay and 9 must be dropped.
        fileAnsi(QStringLiteral("COMPOS.dat"), {TariffLine().put(1, "WOUV1").put(21, "WB1").put(41, "1").put(47, "2.5"),
                                                TariffLine().put(1, "WOUV1").put(21, "WBMO").put(41, "2").put(47, "0.25"),
                                                TariffLine().put(1, "WOUV1").put(21, "WB1").put(41, "3").put(47, "9")});
    }
    bool import()
    {
        auto r = run();
        return pricelibs::ImporteWB(*r);
    }
};

TEST_F(WeberBroutinTest, FilesInAnyCaseAndOnlyMissingRecordsAdded)
{
    everything();
    ASSERT_TRUE(import());
    // Three articles are in the file but two are counted, as DEJAOUV is refused.
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("La conversion est terminée.\n2 articles et 1 ouvrages ont été mis à jour.")});
    EXPECT_EQ(article("WB1", "Libelle").toString(), QStringLiteral("Mortier colle"));
    EXPECT_EQ(article("WB1", "Famille").toString(), QStringLiteral("FA."));
    EXPECT_EQ(article("WB1", "Biblio").toString(), QStringLiteral("Weber et Broutin"));
    EXPECT_EQ(article("WBMO", "CompteVente").toString(), QStringLiteral("707200"));
    EXPECT_EQ(count("ElementArt", "Code = 'DEJAOUV'"), 0) << "the code of a work";
    EXPECT_EQ(components("WOUV1"), (QStringList{"WB1=2.5", "WBMO=0.25"})) << "a component once per work";
    EXPECT_EQ(work("WOUV1", "Famille").toString(), QStringLiteral("FO."));
    EXPECT_EQ(count("OuvrageRecalcul"), 0) << "not queued";
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'FA.'").toString(), QStringLiteral("Famille A"));

    // Again: nothing is missing any more, nothing is updated.
    base->Execute(QStringLiteral("UPDATE ElementArt SET Libelle = 'Changé' WHERE Code = 'WB1'"));
    messages.texts.clear();
    ASSERT_TRUE(import());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("La conversion est terminée.\n0 articles et 0 ouvrages ont été mis à jour.")});
    EXPECT_EQ(article("WB1", "Libelle").toString(), QStringLiteral("Changé"));
    // The two lines of the first import; running again must not add the components a second time.
    EXPECT_EQ(count("ElementCompo"), 2);
}

TEST_F(WeberBroutinTest, AFolderWithOnlyTheArticlesListsTheMissingParts)
{
    articles(QStringLiteral("ARTICLES.DAT"));
    ASSERT_TRUE(import());
    // Missing parts are a warning and not a refusal: the first message lists them, and the second
    // reports the articles imported all the same.
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts.first(),
              QStringLiteral("Impossible d'intégrer correctement la bibliothèque :\nLes fichiers suivant sont manquants :\n"
                             "                - Familles Article,\n                - Familles Ouvrage,\n"
                             "                - Ouvrages,\n                - et composantes"));
    EXPECT_EQ(messages.texts.last(), QStringLiteral("La conversion est terminée.\n2 articles et 0 ouvrages ont été mis à jour."));
    // The articles name the family FA, but the file with its label is absent, so the family is
    // created with a placeholder label.
    EXPECT_EQ(value("SELECT Libelle FROM FamilleArticle WHERE Code = 'FA.'").toString(), QStringLiteral("Libellé à définir"));
    // With a single missing part the wording is singular. This is the function's raw text, with
    // the !# and @ marks that do not appear in the displayed message above.
    EXPECT_EQ(pricelibs::MessagePartiesManquantes({"Ouvrages"}),
              QStringLiteral("!#Impossible d'intégrer correctement la bibliothèque :@Le fichier Ouvrages est manquant!"));
}

} // namespace
