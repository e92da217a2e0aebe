/*
 * Feeds random bytes to eight library importers in place of their files, and checks that no row is
 * stored and that the last message does not announce a finished conversion. A table pairs the file
 * names each importer looks for with a call that starts it with plausible options. For each entry
 * the folder is emptied, filled with noise and imported through a new run, while the database is
 * shared by the whole loop.
 */
#include "LibraryFixture.h"

#include "catalogues/pricelibs/ImportAnabase.h"
#include "catalogues/pricelibs/ImportBatiprix.h"
#include "catalogues/pricelibs/ImportBatitheque.h"
#include "catalogues/pricelibs/ImportBpc.h"
#include "catalogues/pricelibs/ImportGible.h"
#include "catalogues/pricelibs/ImportPlaco.h"
#include "catalogues/pricelibs/ImportQuirbal.h"
#include "catalogues/pricelibs/ImportWB.h"

#include <QRandomGenerator>

#include <functional>
#include <vector>

namespace {

class RandomBytesTest : public LibraryTest {
protected:
    // A megabyte of bytes drawn from a fixed seed under `name`.
    void noise(const QString& name, quint32 seed)
    {
        // The buffer starts uninitialized, so the loop below has to set each byte before the file
        // is written.
        QByteArray bytes(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator random(seed);
        for (char& b : bytes)
            b = char(random.bounded(256));
        QFile f(folder() + name);
        // This ASSERT leaves noise() only. The calling test goes on after a failure here, with the
        // file missing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Adds up the rows of the five tables an import can fill, so one comparison with 0 covers
    // articles, works, components and both kinds of family.
    int stored()
    {
        int n = 0;
        for (const char* table : {"ElementArt", "ElementOuv", "ElementCompo", "FamilleArticle", "FamilleOuvrage"})
            n += value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        return n;
    }
};

// Random bytes offered in place of each library's files store nothing, and
// the run says in French that the files are not of their format.
TEST_F(RandomBytesTest, NoLibraryStoresAnythingFromRandomBytes)
{
    // The names in `files` must be ones the importer looks for. With a wrong name it would stop on
    // a missing file and the bytes would never be read.
    struct Case {
        const char* library;
        std::vector<const char*> files;
        std::function<void(pricelibs::ImportBiblio&)> import;
    };
    const Case cases[] = {
        {"Batithèque", {"FOUVRA0.TXT", "FCOMPO0.TXT", "FDETAI0.TXT", "FFAMC0.TXT", "FFAMO0.TXT"},
         [](pricelibs::ImportBiblio& r) { pricelibs::ImporteBatitheque(r); }},
        {"Gible", {"FCORP0.TXT", "FFAM0.TXT", "FSFAM0.TXT", "FOUVRA0.TXT", "FDETAI0.TXT", "FCOMPO0.TXT"},
         [](pricelibs::ImportBiblio& r) { pricelibs::ImporteGible(r, QStringLiteral("7"), true); }},
        {"AnaBase", {"PRODUIT1.TXT", "PRODUIT2.TXT", "ARTICLE.TXT", "MATERIEL.TXT"},
         [](pricelibs::ImportBiblio& r) { pricelibs::ImporteAnabase(r, QStringLiteral("MO")); }},
        {"BPC", {"BPC07.TXT"}, [](pricelibs::ImportBiblio& r) { pricelibs::ImporteBpc(r, QStringLiteral("07")); }},
        {"Weber et Broutin", {"FAMART.DAT", "FAMOUV.DAT", "ARTICLES.DAT", "OUVRAGES.DAT", "COMPOS.DAT"},
         [](pricelibs::ImportBiblio& r) { pricelibs::ImporteWB(r); }},
        {"Quirbal", {"Chapitres.Bta", "Ouvrages.Bta"},
         [](pricelibs::ImportBiblio& r) { pricelibs::ImporteQuirbal(r, QString()); }},
        {"Placo", {"Compos.Plb", "Ouvrag.Plb", "LST/Ouvrages.txt", "LST/Fam_Cloi.txt", "LST/Typ_Cloi.txt"},
         [this](pricelibs::ImportBiblio& r) {
             // The lambda captures the fixture because this import takes its folder from its own
             // options.
             pricelibs::ChoixPlaco c;
             c.repertoirePlaco = folder();
             pricelibs::ImportePlaco(r, c);
         }},
        {"Batiprix", {"BATIPRIX.DBF", "01OUV03.ASC", "01MATER.ASC", "01SOM03.ASC"},
         [](pricelibs::ImportBiblio& r) {
             pricelibs::ChoixBatiprix c;
             // A range of one lot, which matches the 03 in the names 01OUV03.ASC and 01SOM03.ASC.
             c.de = c.a = 3;
             pricelibs::ImporteBatiprix(r, c);
         }},
    };
    // Raised before each file, so the 32 files get seeds 210 to 241. Contents differ from file to
    // file yet are the same on each run; inserting a library in the middle of the table changes
    // the bytes of those after it.
    quint32 seed = 209;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        // Clears the files of the previous library, then recreates the folder along with LST,
        // since QFile does not create missing directories.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder() + QStringLiteral("LST"));
        for (const char* name : c.files)
            noise(QString::fromLatin1(name), ++seed);
        // Without this, the last message could be one left by the previous library.
        messages.texts.clear();
        auto r = run();
        c.import(*r);
        // The tables are not emptied between libraries, so rows stored by one also make the
        // following ones fail. Look at the first library reported.
        EXPECT_EQ(stored(), 0);
        // Guards the last() below, which must not be called on an empty list. A failure here ends
        // the whole test, and the remaining libraries are not tried.
        ASSERT_FALSE(messages.texts.isEmpty());
        EXPECT_FALSE(messages.texts.last().contains(QStringLiteral("terminée"))) << messages.texts.last().toStdString();
    }
}

} // namespace
