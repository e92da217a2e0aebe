/*
 * Checks moving print layouts between databases through a library file. A layout is stored in one
 * database, exportLayout copies it to the library, openLibraryForImport checks and opens that
 * file, and importLayout writes the layout to another database under a free number. Refusals come
 * back as a false, null or zero result together with a message, which MessageRecorder collects.
 * Export also takes a callback that decides whether a copy already in the library may be replaced.
 */
#include "printing/designer/LayoutLibrary.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "printing/designer/ScriptBlocks.h"
#include "printing/layoutchoice/LayoutLines.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;
using namespace printing::designer;

namespace {

class LayoutLibraryTest : public ::testing::Test {
protected:
    // Only the path of the library is set here: the file does not exist until the first export
    // creates it.
    void SetUp() override
    {
        here = openLayouts("ici.mdb");
        there = openLayouts("ailleurs.mdb");
        library = dir.filePath("PrmExp.Fep");
    }
    // Both databases are closed here because the temporary directory, a member, is removed later,
    // when the fixture is destroyed.
    void TearDown() override
    {
        FermeBase(here);
        FermeBase(there);
    }

    std::shared_ptr<dao::Database> openLayouts(const QString& name)
    {
        const QString path = dir.filePath(name);
        schema::writeDatabase(schema::layoutDatabase(), path);
        return OuvreBase({path});
    }

    // Saves a small layout with one block and one item. Saving again under the same type and
    // number replaces the earlier one, which the overwrite test relies on.
    static void store(dao::Database* db, const QString& type, int number, const QString& name, const QString& block)
    {
        Layout l;
        l.type = type;
        l.number = number;
        l.name = name;
        // The script prints the same block that setFreshBlocks creates, so script and blocks
        // agree.
        l.script = "Imprimer " + block;
        setFreshBlocks(l, {block}, 40);
        LayoutItem item;
        item.rect = QRect(QPoint(10, 5), QPoint(90, 30));
        item.text = name;
        l.items = {item};
        // The call must give back the number it was asked to use. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_EQ(EnregistreParamEdition(db, l, QRect(0, 0, 750, 1060)), number);
    }

    static QStringList lines(dao::Database* db, const QString& type)
    {
        QStringList out;
        for (const LayoutLine& l : layoutLines(db, type))
            out << l.text;
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<dao::Database> here;
    std::shared_ptr<dao::Database> there;
    QString library;
};

} // namespace

TEST_F(LayoutLibraryTest, AnExportedLayoutImportsElsewhereUnderTheFirstFreeNumber)
{
    store(here.get(), "DEVIS", 4, "Chiffré", "Lignes");
    store(there.get(), "DEVIS", 1, "Un", "Corps");
    store(there.get(), "DEVIS", 3, "Trois", "Corps");
    MessageRecorder messages;
    ASSERT_TRUE(exportLayout(here.get(), library, "DEVIS", 4, [] { return true; }));
    EXPECT_EQ(messages.texts, QStringList({"Paramétrage exporté avec succès."}));

    const auto opened = openLibraryForImport(library);
    ASSERT_NE(opened, nullptr);
    // The target holds 1 and 3, so the copy gets 2; its number 4 in the library plays no part. The
    // last argument is the highest number that may be given.
    EXPECT_EQ(importLayout(opened.get(), there.get(), "DEVIS", 4, "Copie", 99), 2);
    EXPECT_EQ(lines(there.get(), "DEVIS"), QStringList({" 1. Un", " 2. Copie", " 3. Trois"}));
    const auto original = readLayout(here.get(), "DEVIS", 4);
    const auto copy = readLayout(there.get(), "DEVIS", 2);
    // Both reads have to succeed before the comparisons dereference them. Name and number are not
    // compared, since the import changes them on purpose.
    ASSERT_TRUE(original && copy);
    EXPECT_EQ(copy->script, original->script);
    EXPECT_EQ(copy->blocks, original->blocks);
    EXPECT_EQ(copy->items, original->items);
}

TEST_F(LayoutLibraryTest, ExportingTheSameLayoutAgainAsksToOverwrite)
{
    store(here.get(), "DEVIS", 1, "Premier", "Corps");
    MessageRecorder messages;
    int asked = 0;
    const auto no = [&] {
        ++asked;
        return false;
    };
    ASSERT_TRUE(exportLayout(here.get(), library, "DEVIS", 1, no));
    // The library has no such layout yet, so the first export goes through without asking, even
    // with a callback that would refuse.
    EXPECT_EQ(asked, 0);
    store(here.get(), "DEVIS", 1, "Renommé", "Corps");
    EXPECT_FALSE(exportLayout(here.get(), library, "DEVIS", 1, no));
    EXPECT_EQ(asked, 1);
    {
        // The inner scope releases this handle on the library before the next export writes to it.
        const auto opened = dao::OpenDatabase(library);
        EXPECT_EQ(lines(opened.get(), "DEVIS"), QStringList({" 1. Premier"})) << "\"Non\" leaves the library's copy";
    }
    EXPECT_TRUE(exportLayout(here.get(), library, "DEVIS", 1, [] { return true; }));
    const auto opened = dao::OpenDatabase(library);
    EXPECT_EQ(lines(opened.get(), "DEVIS"), QStringList({" 1. Renommé"}));
}

TEST_F(LayoutLibraryTest, ImportNeverOverwritesAndRefusesATypeWithNoNumberLeft)
{
    store(here.get(), "PETIT", 1, "À copier", "Corps");
    store(there.get(), "PETIT", 1, "Un", "Corps");
    store(there.get(), "PETIT", 2, "Deux", "Corps");
    MessageRecorder messages;
    ASSERT_TRUE(exportLayout(here.get(), library, "PETIT", 1, [] { return true; }));
    const auto opened = openLibraryForImport(library);
    ASSERT_NE(opened, nullptr);
    // With a limit of 2 both numbers are taken: the result is 0 and the target keeps its two
    // layouts. Raising the limit to 3 below is enough for the same import to succeed.
    EXPECT_EQ(importLayout(opened.get(), there.get(), "PETIT", 1, "Copie", 2), 0);
    // The last message is read because the earlier export has already recorded its own success
    // message.
    EXPECT_EQ(messages.texts.last(), "Les paramétrages n° 1 à 2 du type \"PETIT\" existent tous.\n"
                                     "Le paramétrage n'a pas été importé.");
    EXPECT_EQ(lines(there.get(), "PETIT"), QStringList({" 1. Un", " 2. Deux"}));
    EXPECT_EQ(importLayout(opened.get(), there.get(), "PETIT", 1, "Copie", 3), 3);
}

TEST_F(LayoutLibraryTest, ALibraryOfAnotherProgramOrVersionIsRefused)
{
    store(here.get(), "DEVIS", 1, "Premier", "Corps");
    MessageRecorder messages;
    ASSERT_TRUE(exportLayout(here.get(), library, "DEVIS", 1, [] { return true; }));
    struct Case {
        QString sql;
        QString importRefusal;
        QString exportRefusal;
    };
    // Each statement spoils the library's Init table in one way. An empty export refusal means
    // that export is not tried for that row.
    const Case cases[] = {
        {"UPDATE Init SET Logiciel = 'Autre'", "Ces paramétrages ne sont pas exportés par ce logiciel !\nImpossible d'effectuer l'import.",
         "La bibliothèque sélectionnée comprend des  paramétrages\nd'un autre logiciel !\nImpossible d'effectuer l'export."},
        {"UPDATE Init SET Version = 8", "La version de ces paramétrages n'est pas compatible !\nImpossible d'effectuer l'import.",
         "La bibliothèque sélectionnée comprend des versions\n de paramétrages non compatibles !\nImpossible d'effectuer l'export."},
        {"DELETE FROM Init", "Les informations d'initialisation sont absentes\nl'import de paramétrage est impossible !", ""},
    };
    for (const Case& c : cases) {
        {
            const auto db = dao::OpenDatabase(library);
            db->Execute(c.sql);
        }
        // Removes messages from the first export or the previous round, so that the lists compared
        // below hold one refusal each.
        messages.texts.clear();
        EXPECT_EQ(openLibraryForImport(library), nullptr) << c.sql.toStdString();
        EXPECT_EQ(messages.texts, QStringList({c.importRefusal}));
        // This row leaves the loop body before Init is put right again, so it has to stay last: a
        // row after it would start from an empty table.
        if (c.exportRefusal.isEmpty())
            continue;
        messages.texts.clear();
        EXPECT_FALSE(exportLayout(here.get(), library, "DEVIS", 1, [] { return true; }));
        EXPECT_EQ(messages.texts, QStringList({c.exportRefusal}));
        const auto db = dao::OpenDatabase(library);
        // Puts back a single valid row, version 7 with this program's name, so the next case is
        // refused for its own reason only.
        db->Execute("DELETE FROM Init");
        db->Execute("INSERT INTO Init (Version, Logiciel) VALUES (7, '" + libraryProgram() + "')");
    }
}

TEST_F(LayoutLibraryTest, OnlyFepFilesAreLibraries)
{
    EXPECT_TRUE(isLibraryFile("/tmp/PrmExp.Fep"));
    EXPECT_TRUE(isLibraryFile("/tmp/a.FEP"));
    EXPECT_FALSE(isLibraryFile("/tmp/a.mdb"));
    // The extension counts, not the ending of the name: "Fep" without a dot is no library. Case is
    // ignored.
    EXPECT_FALSE(isLibraryFile("/tmp/Fep"));
}
