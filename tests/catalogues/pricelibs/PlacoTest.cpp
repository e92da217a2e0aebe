/*
 * Runs the Placo import on small Compos.Plb, Ouvrag.Plb and LST text files, then checks the
 * database rows, the returned summary and the messages shown to the user. The fixture writes a
 * complete, valid set of files before each test; a test then changes `choix`, overwrites a file or
 * deletes one before it calls import(). The importer reads the folder at that call, so changes
 * must come first. One work in the set carries the code of an existing article, so the rejection
 * path runs alongside the normal one. The field reader has its own test, without the fixture.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportPlaco.h"

namespace {

// Options that SetUp leaves alone keep the defaults of ChoixPlaco. The first test relies on them:
// with nothing set there, coefficients are kept and the LST families are converted.
class PlacoTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        saisie.titre = QStringLiteral("Interface Placoplatre");
        saisie.biblio.clear();
        saisie.reglages.fournisseur = QStringLiteral("F001");
        choix.repertoirePlaco = folder();
        choix.mainOeuvre = QStringLiteral("MOPLACO");
        // The first five fields joined make the work's code: CLO, 72, blank, W and 1 give CLO72W1.
        // Then come the component's code, label, unit, price and quantity, with decimal commas.
        // The empty third line must be passed over without being reported or ending the read.
        fileAnsi(QStringLiteral("Compos.Plb"),
                 {"\"CLO\";\"72\";\"\";\"W\";\"1\";\"BA13\";\"Plaque BA13\";\"M2\";\"5,20\";\"2,1\";",
                  "\"CLO\";\"72\";\"\";\"W\";\"1\";\"RAIL\";\"Rail 48\";\"ML\";\"1,50\";\"0,9\";", "",
                  "\"REJ\";\"\";\"\";\"\";\"1\";\"BA13\";\"Plaque BA13\";\"M2\";\"5,20\";\"1\";"});
        // After the five code fields come two label parts, joined with a space, and further on the
        // unit, the labour quantity 0,5 and the coefficients 1,15, 1,2 and 1,1. The second work's
        // code comes to REJ1.
        fileAnsi(QStringLiteral("Ouvrag.Plb"),
                 {"\"CLO\";\"72\";\"\";\"W\";\"1\";\"Cloison\";\"72/48\";\"\";\"\";\"\";\"\";\"\";\"\";\"M2xx\";\"1\";"
                  "\"0,5\";\"30\";\"1,15\";\"1,2\";\"1,1\";",
                  "\"REJ\";\"\";\"\";\"\";\"1\";\"Doublon\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"U\";\"1\";\"0\";\"1\";"
                  "\"1\";\"1\";\"1\";"});
        // The position of a line in Ouvrages.txt gives the family number, so Plafonds is PLACO.1.
        // and Cloisons is PLACO.2. Text after the ¶ that closes the label is not part of it.
        fileAnsi(QStringLiteral("LST/Ouvrages.txt"), {"Plafonds¶suite", "Cloisons¶"});
        // The Cloi in the file name ties these lines to Cloisons, hence the code PLACO.2.01. and,
        // for the type file below, PLACO.2.01.72. Fam_Autre.txt matches no line of Ouvrages.txt.
        fileAnsi(QStringLiteral("LST/Fam_Cloi.txt"), {"01¶Cloisons distributives¶x"});
        fileAnsi(QStringLiteral("LST/Typ_Cloi.txt"), {"01¶72¶Cloison 72"});
        fileAnsi(QStringLiteral("LST/Fam_Autre.txt"), {"09¶Ignoré"});
        // An article that already has the code REJ1, so the work of that code has to be rejected
        // as a duplicate.
        add("ElementArt", {{"Code", "REJ1"}, {"Type", "F"}, {"Libelle", "Article"}});
    }
    // The run object is held in `r` until the import returns, because the importer works through a
    // reference to it. Each call makes a new run over the same folder and database.
    pricelibs::BilanPlaco import()
    {
        auto r = run();
        return pricelibs::ImportePlaco(*r, choix);
    }
    pricelibs::ChoixPlaco choix;
};

TEST(PlacoFieldsTest, QuoteSemicolonFields)
{
    QString line = QStringLiteral("\"a\";\"b\";\"c\";\"d\";\"e\";\"f\";\"g\";\"h\";\"i\";\" j \";");
    QStringList fields;
    // LitChampPlb takes the field it returns off the front of `line`, so the loop ends only if
    // each call shortens the text. The tenth field also shows that blanks inside the quotes are
    // trimmed.
    while (!line.isEmpty())
        fields << pricelibs::LitChampPlb(line);
    EXPECT_EQ(fields, (QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
    // Endings a last field can have: closed without a semicolon, closed with one, never closed,
    // and not quoted at all. The unquoted text gives an empty field but is still consumed,
    // otherwise a loop like the one above would not end.
    const std::pair<const char*, const char*> last[] = {
        {"\"dernier\"", "dernier"}, {"\"dernier\";", "dernier"}, {"\"sans fin", "sans fin"}, {"nu", ""},
    };
    for (const auto& [text, field] : last) {
        QString l = QString::fromLatin1(text);
        EXPECT_EQ(pricelibs::LitChampPlb(l), QString::fromLatin1(field)) << text;
        EXPECT_TRUE(l.isEmpty()) << text;
    }
}

TEST_F(PlacoTest, ComponentsWorksFamiliesAndTheRejected)
{
    // Answer 2 picks the second button of "&Ok;&Détails" in the closing message; it comes back in
    // `reponse`.
    messages.answer = 2;
    const pricelibs::BilanPlaco b = import();
    ASSERT_TRUE(b.termine);
    EXPECT_EQ(components("CLO72W1"), (QStringList{"BA13=2.1", "RAIL=0.9", "MOPLACO=0.5"}));
    // A coefficient becomes a percentage: 1,15 gives 15, 1,2 gives 20 and 1,1 gives 10. The file
    // has no coefficient for FgMat, which therefore comes from the company's rates.
    EXPECT_EQ(work("CLO72W1", "FgF").toDouble(), 15) << "PlacoLog's coefficients kept";
    EXPECT_EQ(work("CLO72W1", "FgMO").toDouble(), 20);
    EXPECT_EQ(work("CLO72W1", "Ben").toDouble(), 10);
    EXPECT_EQ(work("CLO72W1", "FgMat").toDouble(), 7) << "the company's";
    EXPECT_EQ(work("CLO72W1", "libellestd").toString(), QStringLiteral("Cloison 72/48"));
    // The file says M2xx; the unit is cut to three characters.
    EXPECT_EQ(work("CLO72W1", "Unite").toString(), QStringLiteral("M2x"));
    EXPECT_EQ(work("CLO72W1", "Famille").toString(), QStringLiteral("PLACO.CLO.72."));
    EXPECT_EQ(article("BA13", "Famille").toString(), QStringLiteral("PLACO."));
    EXPECT_DOUBLE_EQ(article("BA13", "PA").toDouble(), 5.2);
    EXPECT_EQ(value("SELECT RefElemFour FROM ElementPrixAchat WHERE CodeElem = 'BA13'").toString(),
              QStringLiteral("BA13"));
    // Families of the LST folder.
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = 'PLACO.1.'").toString(), QStringLiteral("Plafonds"));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = 'PLACO.2.01.'").toString(),
              QStringLiteral("Cloisons distributives"));
    // The level counts the parts of the code: PLACO, 2, 01 and 72 make 4.
    EXPECT_EQ(value("SELECT Niveau FROM FamilleOuvrage WHERE Code = 'PLACO.2.01.72.'").toInt(), 4);
    EXPECT_EQ(count("FamilleOuvrage", "Code LIKE 'PLACO.2.09%'"), 0) << "an unknown type file is ignored";
    // The work that is an article.
    EXPECT_EQ(count("ElementOuv", "Code = 'REJ1'"), 0);
    // Rejecting a work must also drop its components, or the BA13 line of REJ1 would be left
    // without a work.
    EXPECT_EQ(count("ElementCompo", "CodeOuv = 'REJ1'"), 0);
    EXPECT_EQ(b.rejets, (QStringList{"************ Ouvrages ************", "REJ1 - Doublon"}));
    EXPECT_EQ(b.reponse, 2);
    EXPECT_EQ(messages.buttons.last(), QStringLiteral("&Ok;&Détails"));
    // The four families are the four LST lines accepted: two of Ouvrages.txt, one of Fam_Cloi.txt
    // and one of Typ_Cloi.txt. The work's own family PLACO.CLO.72. is not in that count.
    EXPECT_EQ(messages.texts.last(), QStringLiteral("La conversion est terminée.\n4 familles d'ouvrages,\n1 ouvrages ont "
                                                    "été mis à jour.\n\nDes éléments ont été rejetés pour cause de "
                                                    "doublon :\n - 1 ouvrages"));
}

TEST_F(PlacoTest, TheFormsRatesWhenCoefficientsAreNotKept)
{
    choix.garderCoefficients = false;
    choix.convertirTypes = false;
    choix.mainOeuvre.clear();
    ASSERT_TRUE(import().termine);
    // 10 is the form's rate, where the file's 1,15 would give 15. Ben comes to 10 from either
    // source.
    EXPECT_EQ(work("CLO72W1", "FgF").toDouble(), 10);
    EXPECT_EQ(work("CLO72W1", "Ben").toDouble(), 10);
    EXPECT_EQ(components("CLO72W1").size(), 2) << "no labour code, no labour line";
    EXPECT_EQ(count("FamilleOuvrage", "Code = 'PLACO.1.'"), 0);
    // With the types not converted, the message goes straight to the works and has no line for
    // families.
    EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("La conversion est terminée.\n1 ouvrages")));
}

// Cut inside its price, a component would cost 5,00 for 5,20 and go into
// its work with no quantity; a work cut in its coefficients would take 0.
TEST_F(PlacoTest, ALineCutShortRefusesItsLine)
{
    // The MONT line stops inside its price and must leave neither an article nor a component. The
    // VIS line lacks just its final semicolon, and its quantity is complete.
    fileAnsi(QStringLiteral("Compos.Plb"),
             {"\"CLO\";\"72\";\"\";\"W\";\"1\";\"BA13\";\"Plaque BA13\";\"M2\";\"5,20\";\"2,1\";",
              "\"CLO\";\"72\";\"\";\"W\";\"1\";\"RAIL\";\"Rail 48\";\"ML\";\"1,50\";\"0,9\";",
              "\"CLO\";\"72\";\"\";\"W\";\"1\";\"MONT\";\"Montant 48\";\"ML\";\"2,",
              "\"CLO\";\"72\";\"\";\"W\";\"1\";\"VIS\";\"Vis\";\"U\";\"0,02\";\"30\""});
    ASSERT_TRUE(import().termine);
    EXPECT_EQ(count("ElementArt", "Code = 'MONT'"), 0);
    EXPECT_DOUBLE_EQ(article("VIS", "PA").toDouble(), 0.02) << "a last field closed by its quote alone is whole";
    EXPECT_EQ(components("CLO72W1").size(), 4) << "BA13, RAIL, VIS and the labour line";
    EXPECT_TRUE(messages.texts.last().contains(QStringLiteral("Compos.Plb ligne 3 (ligne incomplète)")))
        << messages.texts.last().toStdString();
}

TEST_F(PlacoTest, AMissingExportStopsBeforeAnything)
{
    QFile::remove(folder() + QStringLiteral("Ouvrag.Plb"));
    EXPECT_FALSE(import().termine);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts.first().contains(QStringLiteral("'Ouvrag.Plb'")));
    // The one article is the REJ1 added by SetUp. Compos.Plb is present and valid, so a higher
    // count would mean that components were stored before the missing file was noticed.
    EXPECT_EQ(count("ElementArt"), 1);
}

// The family files are read as the library's other files are: a line
// holding a control character, or one without its label, is refused rather
// than give a family a wrong code or label, and the families after it keep
// their numbers.
TEST_F(PlacoTest, BadLinesOfTheFamilyFilesAreRefused)
{
    choix.convertirTypes = true;
    // The refused second line still uses up number 2, so Doublages is PLACO.3. and not PLACO.2.;
    // renumbering would attach families to the wrong codes.
    fileAnsi(QStringLiteral("LST/Ouvrages.txt"), {"Plafonds¶suite", QStringLiteral("Clo\x01isons¶"), "Doublages¶"});
    fileAnsi(QStringLiteral("LST/Fam_Doub.txt"), {"01¶Doublages collés", "02"});
    const pricelibs::BilanPlaco b = import();
    ASSERT_TRUE(b.termine);
    EXPECT_EQ(count("FamilleOuvrage", "Code = 'PLACO.2.'"), 0);
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = 'PLACO.3.'").toString(), QStringLiteral("Doublages"));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = 'PLACO.3.01.'").toString(),
              QStringLiteral("Doublages collés"));
    EXPECT_EQ(count("FamilleOuvrage", "Code LIKE 'PLACO.3.02%'"), 0);
    const QString end = messages.texts.last();
    EXPECT_TRUE(end.contains(QStringLiteral("Ouvrages.txt ligne 2 (caractère de contrôle)"))) << end.toStdString();
    EXPECT_TRUE(end.contains(QStringLiteral("Fam_Doub.txt ligne 2 (ligne incomplète)"))) << end.toStdString();
}

} // namespace

