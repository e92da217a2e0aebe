/*
 * Imports Batiprix lots from quoted text files and checks the works, articles, labour and families
 * stored, then the ways an import can be refused or interrupted. Each test puts a delivery in the
 * fixture's folder, sets the lot range and rates in a ChoixBatiprix, and calls import(). The
 * settings shared by all lots, such as the prefix, the supplier and the source directory, go
 * through saisie instead and must be set before that call.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportBatiprix.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "platform/files/Paths.h"

using pricelibs::ChoixBatiprix;

namespace {

class BatiprixTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        saisie.titre = QStringLiteral("Interface Batiprix");
        saisie.biblio = QStringLiteral("Batiprix");
        // An empty file is enough: the tests that succeed need it to be present, and the import
        // refuses a delivery without it.
        file(QStringLiteral("BATIPRIX.DBF"), {});
    }
    // The choice is taken by value, so a test can reuse its own copy for several imports.
    bool import(ChoixBatiprix c)
    {
        auto r = run();
        return pricelibs::ImporteBatiprix(*r, c);
    }
};

TEST_F(BatiprixTest, ALotBecomesItsLabourItsWorksTheArticlesTheyUseAndItsFamilies)
{
    batiprixLot03();
    saisie.reglages.fournisseur = QStringLiteral("F001");
    ChoixBatiprix c;
    c.de = c.a = 3;
    // The factor applies to material and labour prices alike: 20.00 x 1.05 = 21 for A1, and 31.5
    // for the labour article, which is 30 before correction.
    c.correction = 1.05;
    ASSERT_TRUE(import(c));

    EXPECT_EQ(article("MO 03", "Type").toString(), QStringLiteral("M"));
    EXPECT_EQ(article("MO 03", "libellestd").toString(), QStringLiteral("Main d'Oeuvre Maçonnerie"));
    EXPECT_DOUBLE_EQ(article("MO 03", "PA").toDouble(), 31.5);
    EXPECT_EQ(article("MO 03", "Unite").toString(), QStringLiteral("H"));
    // Components keep the order of the delivery, and the labour line is renamed to the lot's own
    // labour article, MO 03, so that each lot can have its own rate.
    EXPECT_EQ(components("W1"), (QStringList{"A1=2.5", "MO 03=0.8"})) << "\"MO\" is the lot's labour, \"PV\" dropped";
    EXPECT_EQ(components("W2"), (QStringList{"A2=1", "A1=0.5"}));
    EXPECT_DOUBLE_EQ(article("A1", "PA").toDouble(), 21) << "corrected before conversion";
    EXPECT_EQ(value("SELECT RefElemFour FROM ElementPrixAchat WHERE CodeElem = 'A1' AND NumPA = 1").toString(),
              QStringLiteral("A1"));
    // An article is stored only if a work of the imported lot uses it, which is why the message
    // below counts 2 articles.
    EXPECT_EQ(count("ElementArt", "Code = 'A3'"), 0) << "used by no work";
    EXPECT_EQ(work("W1", "FgF").toDouble(), 10);
    EXPECT_EQ(work("W1", "Biblio").toString(), QStringLiteral("Batiprix"));
    EXPECT_EQ(work("W1", "Famille").toString(), QStringLiteral("03.01."));
    EXPECT_EQ(work("W2", "Famille").toString(), QStringLiteral("03."));
    EXPECT_EQ(value("SELECT Libelle FROM FamilleOuvrage WHERE Code = '03.01.'").toString(), QStringLiteral("Murs"));
    // 52.5 of A1 and 25.2 of labour make 77.7. The total needs the article prices, so it is worked
    // out once they are stored; the empty OuvrageRecalcul checked next shows that no work is left
    // waiting.
    EXPECT_DOUBLE_EQ(work("W1", "PA").toDouble(), 2.5 * 21 + 0.8 * 31.5) << "priced at the end";
    EXPECT_EQ(count("OuvrageRecalcul"), 0);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts.first(),
              QStringLiteral("La conversion des lots 03 à 03 est terminée.\n2 articles et 2 ouvrages ont été mis à jour."));
}

TEST_F(BatiprixTest, FromADisketteTheFilesAreCopiedThenDeleted)
{
    batiprixLot03();
    QDir(dir.path()).mkpath(QStringLiteral("data/DOSSIER1"));
    company::useDataDirectory(dir.filePath(QStringLiteral("data")) + QLatin1Char('/'));
    setCurrentFolderName(QStringLiteral("DOSSIER1"));
    // Drive A stands for the fixture's folder, so the import sees a diskette and copies the files
    // to the current folder, DOSSIER1, before reading them.
    files::setDriveFolder(QLatin1Char('A'), folder(), 2);
    saisie.reglages.repertoire = QStringLiteral("A:\\");
    ChoixBatiprix c;
    c.de = c.a = 3;
    // The result is kept and asserted only after the drive and folder settings are put back: a
    // failed ASSERT leaves the function at once and would let them leak into later tests. The
    // listing of DOSSIER1 is taken in between, while they still hold.
    const bool done = import(c);
    const QStringList left = QDir(dir.filePath(QStringLiteral("data/DOSSIER1"))).entryList(QDir::Files);
    files::clearDriveFolders();
    setCurrentFolderName(QString());
    ASSERT_TRUE(done);
    EXPECT_EQ(count("ElementOuv"), 2);
    EXPECT_TRUE(progress.files.contains(QStringLiteral("BATIPRIX.DBF"))) << "copied";
    EXPECT_TRUE(progress.files.contains(QStringLiteral("01OUV03.ASC")));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("01OUV03.ASC"))) << "the diskette is left as it was";
}

TEST_F(BatiprixTest, RatesEnteredReplaceTheLibrarysAndAPrefixLeadsEveryCode)
{
    batiprixLot03();
    saisie.reglages.prefixe = QStringLiteral("BP");
    ChoixBatiprix c;
    c.de = c.a = 3;
    // Only this rate is entered; the others keep their blank default, which means the library's
    // own value and not zero.
    c.FgMO = 15;
    ASSERT_TRUE(import(c));
    EXPECT_EQ(work("BPW1", "FgMO").toDouble(), 15);
    EXPECT_EQ(work("BPW1", "FgF").toDouble(), 10) << "the blank field keeps the library's";
    // The prefix goes on works, articles and the labour article, and on the component lines that
    // refer to them, so the links still match. Family codes stay without it.
    EXPECT_EQ(components("BPW1"), (QStringList{"BPA1=2.5", "BPMO 03=0.8"}));
    EXPECT_EQ(work("BPW1", "Famille").toString(), QStringLiteral("03.01."));
}

TEST_F(BatiprixTest, ReversedLotsRunUpwards)
{
    // Each lot is a header line followed by one work, W10 or W12, with no component.
    for (const char* lot : {"10", "12"})
        file(QStringLiteral("01OUV%1.ASC").arg(QLatin1String(lot)),
             {QStringLiteral("\"%1\",\"Lot\",\"0\",\"1\",\"1\"").arg(QLatin1String(lot)),
              QStringLiteral("\"W%1\",\"Ouvrage\",\"U\"").arg(QLatin1String(lot))});
    // No work uses an article here, so an empty article file is accepted.
    file(QStringLiteral("01MATER.ASC"), {});
    ChoixBatiprix c;
    c.de = 12;
    c.a = 10;
    ASSERT_TRUE(import(c));
    EXPECT_EQ(count("ElementOuv"), 2);
    // Only the first two phases are compared: they prove that lot 10 is read before lot 12
    // although the range was given as 12 to 10.
    EXPECT_EQ(progress.phases.mid(0, 2), (QStringList{"Ouvrages du lot n° 10", "Ouvrages du lot n° 12"}));
    EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("La conversion des lots 10 à 12 est terminée.")));
}

TEST_F(BatiprixTest, DeliveriesThatCannotBeReadWriteNothingAndSayWhy)
{
    // Each case alters the delivery through its files function and names a fragment of the single
    // message expected.
    struct Case {
        const char* name;
        std::function<void()> files;
        const char* said;
    };
    const Case cases[] = {
        {"enciphered delivery", [&] { file(QStringLiteral("01OUV03.SEQ"), {"\x01\x02"}); }, "chiffrés"},
        {"no text file", [] {}, "taper BTP"},
        {"badly deciphered",
         [&] { file(QStringLiteral("01OUV03.ASC"), {"garbage", "\"W1\",\"Mur\",\"M2\""}); }, "correctement décryptés"},
        {"no MATERIAUX file", [&] { QFile::remove(folder() + QStringLiteral("BATIPRIX.DBF")); }, "MATERIAUX"},
    };
    // Every round starts again from an empty folder with BATIPRIX.DBF alone, so no case inherits
    // the files of the one before. The last case removes that file too: with the lot's text file
    // also absent, the message must be about MATERIAUX.
    for (const Case& c : cases) {
        for (const QString& name : QDir(folder()).entryList(QDir::Files))
            QFile::remove(folder() + name);
        file(QStringLiteral("BATIPRIX.DBF"), {});
        c.files();
        messages.texts.clear();
        ChoixBatiprix choix;
        choix.de = choix.a = 3;
        EXPECT_FALSE(import(choix)) << c.name;
        // Counts cannot be negative, so a sum of 0 means that all three tables are empty.
        EXPECT_EQ(count("ElementOuv") + count("ElementArt") + count("ElementCompo"), 0) << c.name;
        ASSERT_EQ(messages.texts.size(), 1) << c.name;
        EXPECT_TRUE(messages.texts.first().contains(QString::fromUtf8(c.said))) << c.name;
    }
}

TEST_F(BatiprixTest, InterruptingEndsTheLotsWithTheCancellationMessage)
{
    QStringList lines{"\"03\",\"Lot\",\"0\",\"1\",\"1\""};
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("\"W%1\",\"Ouvrage\",\"U\"").arg(i);
    file(QStringLiteral("01OUV03.ASC"), lines);
    ChoixBatiprix c;
    c.de = c.a = 3;
    // The lot is first read through (three steps) with nothing written,
    // then read again and written.
    for (const auto& [step, works] : {std::pair{1, 0}, {4, 10}}) {
        progress.steps = 0;
        progress.stopAt = step;
        messages.texts.clear();
        EXPECT_FALSE(import(c));
        EXPECT_EQ(count("ElementOuv"), works) << "the header and the works before step " << step;
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("La conversion des lots 03 à 03 est annulée.")});
    }
}

// An article used by a work whose line stops before its price, or inside
// it, is refused alone; the lot's other articles are kept.
TEST_F(BatiprixTest, AnArticleLineCutShortIsRefusedAlone)
{
    batiprixLot03();
    file(QStringLiteral("01MATER.ASC"), {"\"A1\",\"Parpaing creux\",\"U\",\"20.00\"", "\"A2\",\"Enduit ciment\",\"KG\",\"3.0",
                                         "\"A3\",\"Jamais utilisé\",\"U\",\"5.00\"", "\"A1\",\"Parpaing\",\"U\""});
    ChoixBatiprix c;
    c.de = c.a = 3;
    ASSERT_TRUE(import(c));
    EXPECT_DOUBLE_EQ(article("A1", "PA").toDouble(), 20);
    EXPECT_EQ(count("ElementArt", "Code = 'A2'"), 0);
    const QString end = messages.texts.last();
    EXPECT_TRUE(end.contains(QStringLiteral("2 lignes refusées : 01MATER.ASC ligne 2 (ligne incomplète), 01MATER.ASC "
                                            "ligne 4 (ligne incomplète)")))
        << end.toStdString();
}

} // namespace
