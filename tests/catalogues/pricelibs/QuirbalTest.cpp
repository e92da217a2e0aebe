/*
 * Checks the Quirbal import, from reading the version of a folder to the prices of the stored
 * works. Two layouts are covered: the current one, Chapitres.Bta with a version line and
 * Ouvrages.Bta with a heading line, and an older one, Chapitre.Bta or Chapitre.Tn, whose data
 * starts on the first line. A test writes its files, calls import() and reads back families,
 * articles, works and messages. Chapters supply the hourly rates from which labour articles are
 * made, and works refer to chapters by code.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportQuirbal.h"

namespace {

class QuirbalTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        saisie.titre = QStringLiteral("Tessavore/Techniques Nouvelles");
        saisie.biblio = QStringLiteral("Tessavore");
    }
    // The current format: a version line heads each file.
    void current(const QString& version = QStringLiteral("1.3.3"))
    {
        // Fields are separated by tabs: code, label, note and hourly rate. Only chapter 05. has a
        // rate, so it alone should get a labour article.
        fileAnsi(QStringLiteral("Chapitres.Bta"),
                 {QStringLiteral("\"VERSION : %1\"").arg(version), "\"05.\"\t\"Maçonnerie\"\t\"\"\t30",
                  "\"06.\"\t\"Peinture\"\t\"Note du chapitre\"\t0", "\"20.\"\t\"Matériel\"\t\"\"\t0"});
        // After the code, label, chapter and unit come the labour quantity, the labour amount and
        // the total price: 2 hours at 30 make 60 out of 100. The equipment work has no labour at
        // all.
        fileAnsi(QStringLiteral("Ouvrages.Bta"),
                 {"\"Code\"", "\"05.001\"\t\"Mur en briques\"\t\"05.\"\t\"M2\"\t2\t60\t100",
                  "\"20.001\"\t\"Bétonnière\"\t\"20.\"\t\"J\"\t0\t0\t50"});
    }
    // An empty chapter, the default, imports the whole library.
    bool import(const QString& chapter = QString())
    {
        auto r = run();
        return pricelibs::ImporteQuirbal(*r, chapter);
    }
};

TEST(QuirbalVersionTest, VersionTexts)
{
    // The parts weigh 10000, 1000 and 1, so 1.3.3 gives 10000 + 3000 + 3 = 13003. Text before the
    // digits is skipped, and a number without dots is taken as it is.
    const std::pair<const char*, int> cases[] = {
        {" : 1.3.3", 13003}, {"1.3.2", 13002}, {"1.4.0", 14000}, {"12", 12}, {"VERSION:2.0.1", 20001},
    };
    for (const auto& [text, version] : cases)
        EXPECT_EQ(pricelibs::VersionDe(QString::fromLatin1(text)), version) << text;
}

TEST_F(QuirbalTest, TheVersionOfTheFolder)
{
    current();
    EXPECT_EQ(pricelibs::LitVersionFichier(folder()), 13003);
    current(QStringLiteral("1.3.2"));
    EXPECT_EQ(pricelibs::LitVersionFichier(folder()), 13002);
    // Chapitres.Bta is still in the folder with its 1.3.2, so the 0 shows that the older file name
    // takes precedence when both are there.
    fileAnsi(QStringLiteral("Chapitre.Bta"), {"\"05.\"\t\"Maçonnerie\"\t\"\"\t30"});
    EXPECT_EQ(pricelibs::LitVersionFichier(folder()), 0) << "the older format has no version";
}

TEST_F(QuirbalTest, ANewerVersionIsRefused)
{
    current(QStringLiteral("1.4.0"));
    EXPECT_FALSE(import());
    // A single message means the version is checked before the user is asked to confirm.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().endsWith(QStringLiteral("Intégration annulée!")));
    EXPECT_EQ(count("FamilleOuvrage") + count("ElementOuv") + count("ElementArt"), 0);
}

TEST_F(QuirbalTest, ChaptersAndWorksOfTheCurrentFormat)
{
    current();
    ASSERT_TRUE(import());
    EXPECT_EQ(messages.texts.first(), QStringLiteral("Confirmez-vous l'intégration de\nla bibliothèque Tessavore ?"));
    EXPECT_EQ(messages.texts.last(),
              QStringLiteral("La conversion est terminée.\n3 familles et 2 ouvrages ont été mis à jour."));
    EXPECT_EQ(value("SELECT note FROM FamilleOuvrage WHERE Code = '06.'").toString(), QStringLiteral("Note du chapitre"));
    // Labour for the chapter with a rate only.
    EXPECT_DOUBLE_EQ(article("MO05", "Pv").toDouble(), 30);
    // Taken back from the selling price in two steps, each rounded to the cent: 30 / 1.1 = 27.27
    // for Pr, then 27.27 / 1.2 = 22.73 for PA.
    EXPECT_DOUBLE_EQ(article("MO05", "Pr").toDouble(), 27.27);
    EXPECT_DOUBLE_EQ(article("MO05", "PA").toDouble(), 22.73);
    EXPECT_EQ(count("ElementArt", "Code IN ('MO06', 'MO20')"), 0);
    // Material is the total less labour, de-rated by profit then overheads.
    EXPECT_EQ(components("05.001"), (QStringList{"MATIERE=33.05", "MO05=2"}));
    // 50 / 1.1 = 45.45, then 45.45 / 1.3 = 34.96: equipment is divided by a different overhead
    // rate from materials.
    EXPECT_EQ(components("20.001"), QStringList{"MATERIEL=34.96"}) << "equipment: one line, no labour";
    EXPECT_EQ(article("MATIERE", "Type").toString(), QStringLiteral("F"));
    EXPECT_EQ(article("MATERIEL", "Type").toString(), QStringLiteral("A"));
    // Whatever the lines give, the works keep the library's price.
    EXPECT_DOUBLE_EQ(work("05.001", "Pv").toDouble(), 100);
    EXPECT_DOUBLE_EQ(work("20.001", "Pv").toDouble(), 50);
    EXPECT_EQ(work("05.001", "LibelleTec").toString(), QStringLiteral("Mur en briques"));
    EXPECT_EQ(work("05.001", "Biblio").toString(), QStringLiteral("Tessavore"));
}

TEST_F(QuirbalTest, OneChapterAndTheOlderTechniquesNouvellesFiles)
{
    fileAnsi(QStringLiteral("Chapitre.Tn"),
             {"\"05.\"\t\"Maçonnerie\"\t\"\"\t30", "\"06.\"\t\"Peinture\"\t\"\"\t25", "\"07.\"\t\"Sols\"\t\"\"\t20"});
    fileAnsi(QStringLiteral("Ouvrages.Tn"),
             {"\"05.001\"\t\"Mur\"\t\"05.\"\t\"M2\"\t1\t30\t50", "\"06.001\"\t\"Peinture\"\t\"06.\"\t\"M2\"\t1\t25\t40",
              "\"06.002\"\t\"Lasure\"\t\"06.\"\t\"M2\"\t1\t25\t40"});
    // The chapter is given without the final dot its code has in the file, and must still select
    // "06." together with its two works.
    ASSERT_TRUE(import(QStringLiteral("06")));
    // The name comes from the .Tn files found; the fixture's `saisie.biblio` still says Tessavore.
    EXPECT_TRUE(messages.texts.first().contains(QStringLiteral("Techniques Nouvelles")));
    EXPECT_EQ(count("FamilleOuvrage"), 1);
    EXPECT_EQ(count("ElementOuv"), 2);
    EXPECT_EQ(components("06.001").last(), QStringLiteral("MO06=1"));
}

TEST_F(QuirbalTest, AFolderWithoutBothFilesIsRefused)
{
    // The works file alone is not enough, because the chapters with their rates are missing.
    fileAnsi(QStringLiteral("Ouvrages.Tn"), {"\"05.001\"\t\"Mur\"\t\"05.\"\t\"M2\"\t1\t30\t50"});
    EXPECT_FALSE(import());
    EXPECT_EQ(messages.titles, QStringList{QStringLiteral("Erreur")});
    EXPECT_EQ(count("ElementOuv"), 0);
}

// A work line that stops before its price, or holds a control character,
// is refused alone: neither is priced from what is left of it.
TEST_F(QuirbalTest, AWorkLineCutShortOrHoldingAControlCharacterIsRefused)
{
    current();
    fileAnsi(QStringLiteral("Ouvrages.Bta"),
             {"\"Code\"", "\"05.001\"\t\"Mur en briques\"\t\"05.\"\t\"M2\"\t2\t60\t100",
              "\"05.002\"\t\"Mur en blocs\"\t\"05.\"\t\"M2\"\t2\t60",
              QStringLiteral("\"05.003\"\t\"Mur\x02\"\t\"05.\"\t\"M2\"\t1\t30\t50"),
              "\"20.001\"\t\"Bétonnière\"\t\"20.\"\t\"J\"\t0\t0\t50"});
    ASSERT_TRUE(import());
    EXPECT_DOUBLE_EQ(work("05.001", "Pv").toDouble(), 100);
    EXPECT_EQ(count("ElementOuv", "Code IN ('05.002', '05.003')"), 0);
    const QString end = messages.texts.last();
    EXPECT_TRUE(end.contains(QStringLiteral("2 lignes refusées : Ouvrages.Bta ligne 3 (ligne incomplète), "
                                            "Ouvrages.Bta ligne 4 (caractère de contrôle)")))
        << end.toStdString();
}

} // namespace
