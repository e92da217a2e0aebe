/*
 * Checks the copy of chosen groups of data from one company database to another, using real
 * databases in a temporary data directory. VerifieDossierSource first resolves and opens the
 * source folder; CopieDonnees then replaces the tables group by group and returns a BilanCopie,
 * which MessageFinCopie turns into the closing text. The tests fill both databases, copy, and
 * compare the target with what it held before, since a group that fails must leave its tables
 * untouched and stop the copy. AvertissementsCopie is tested apart, as it needs no database.
 */
#include "company/files/DataDirectory.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/dao/WriteFault.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "utilities/datacopy/CopyGroups.h"
#include "utilities/datacopy/CopyWarnings.h"
#include "utilities/datacopy/DataCopy.h"
#include "utilities/datacopy/SourceFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

using utilities::BilanCopie;

namespace {

// The tables created in every company database of these tests. A test that touches another company
// table has to add it here first.
const QStringList kTables{"DefSte", "ElementArt", "ElementPrixAchat", "ElementStock", "ElementMvtStock",
                          "ElementOuv", "ElementCompo", "Tva", "Client"};

// Two company folders of one data directory D: SOC1 open, Soc2 the source.
class DataCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The data directory is one level below the temporary one, so a folder outside it, such as
        // "../Dehors", is still removed with the rest.
        ASSERT_TRUE(QDir(dir.path()).mkdir("D"));
        company::useDataDirectory(data(""));
        current = makeCompany("SOC1", true);
        source = makeCompany("Soc2", true);
        // Stands in for message boxes: it records the text, with its lines joined by "@", and
        // answers 1, so no test waits for a click.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            messages << r.lines.join(QLatin1Char('@'));
            titles << r.title;
            return 1;
        });
    }
    // The responder captures this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { modal::Seam<messages::MessageRequest>::popResponder(); }

    // Makes a company folder with its database, built from the real schema, and hands the open
    // database to the caller. A caller that needs just the folder resets the pointer at once,
    // which closes the database.
    std::unique_ptr<dao::Database> makeCompany(const QString& folder, bool euro)
    {
        QDir(data("")).mkpath(folder);
        const QString path = data(folder + "/Pradel.mdb");
        auto db = dao::CreateDatabase(path);
        const schema::DatabaseDecl decl = schema::companyDatabase();
        for (const QString& name : kTables)
            schema::createTable(*db, *decl.table(name));
        // RS holds the folder's name, so reading it back later shows which company was really
        // opened.
        add(*db, "DefSte", {{"RS", folder}, {"DossierEuro", euro}});
        QFile ste(data(folder + "/Ste.dat"));
        EXPECT_TRUE(ste.open(QIODevice::WriteOnly));
        return db;
    }
    // A path of the data directory; "../" leads out of it.
    QString data(const QString& relative) const { return dir.path() + "/D/" + relative; }
    // Appends one row through a table recordset; the row is stored by Update, and fields left out
    // of the map are not set.
    static void add(dao::Database& db, const QString& table, const QVariantMap& values)
    {
        auto rs = db.OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    // Returns the first column of the first row. Without a row the result is an invalid QVariant,
    // which reads as 0, as an empty string and as null, so a test expecting one of these also has
    // to know that the row exists.
    static QVariant value(dao::Database& db, const QString& sql)
    {
        auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    static int count(dao::Database& db, const QString& table)
    {
        return value(db, "SELECT COUNT(*) FROM " + table).toInt();
    }
    // Copies from source to current, in that order. The day is fixed so that the queries on
    // DateDernMAJ can compare it with a literal, which the SQL writes month first.
    BilanCopie copy(const QList<int>& groups, const utilities::ProgressionCopie& progress = {})
    {
        return utilities::CopieDonnees({*source, *current}, groups, QDate(2026, 12, 14), progress);
    }
    // The current company's library and stock before any copy.
    void currentLibrary()
    {
        // With the rows below this makes one article, one supplier price, two stock rows and one
        // movement: the counts that the failure tests expect to find again.
        add(*current, "ElementArt", {{"Code", "OLD"}, {"Type", "F"}, {"PA", 1.0}});
        add(*current, "ElementPrixAchat", {{"CodeElem", "OLD"}, {"NumPA", 1}, {"CodeFour", "X"}, {"PaNet", 1.0}});
        add(*current, "ElementStock", {{"CodeElem", "OLD"}, {"QttAppro", 4.0}, {"PAMP", 1.0}});
        // A stock row without an article, which a successful copy of the articles must clear as
        // well.
        add(*current, "ElementStock", {{"CodeElem", "GONE"}, {"QttAppro", 2.0}, {"PAMP", 3.0}});
        add(*current, "ElementMvtStock", {{"CodeElem", "OLD"}, {"TypeMvt", "E"}, {"Quantite", 4.0}});
    }
    void sourceLibrary()
    {
        add(*source, "ElementArt", {{"Code", "CIMENT"}, {"Type", "F"}, {"PA", 5.5}, {"Libelle", "Ciment"}});
        // Labour, type M, has neither a supplier price nor a stock row after the copy; the two
        // articles of type F have both.
        add(*source, "ElementArt", {{"Code", "POSE"}, {"Type", "M"}, {"PA", 30.0}});
        add(*source, "ElementArt", {{"Code", "SABLE"}, {"Type", "F"}, {"PA", 2.0}});
        add(*source, "ElementPrixAchat", {{"CodeElem", "CIMENT"}, {"NumPA", 1}, {"CodeFour", "PP"}, {"PaNet", 5.5}});
        add(*source, "ElementPrixAchat", {{"CodeElem", "SABLE"}, {"NumPA", 1}, {"CodeFour", "PP"}, {"PaNet", 2.0}});
    }

    // Declared before the databases, hence destroyed after them: the files are closed by the time
    // the folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> current;
    std::unique_ptr<dao::Database> source;
    QStringList messages;
    QStringList titles;
};

TEST_F(DataCopyTest, TheSourceFolderIsCheckedBeforeAnyCopy)
{
    std::unique_ptr<dao::Database> opened;
    // The database is closed at once; what matters is the folder on disk with its DossierEuro set
    // to false.
    makeCompany("FRANCS", false).reset();
    struct Case {
        QString folder;
        QString message;
    };
    // Folder names are compared without regard to case, and the message quotes the name as it was
    // typed.
    for (const Case& c : {Case{"soc1", "!#Vous ne pouvez pas copier @le dossier [soc1] sur lui-même !"},
                          Case{"SOC9", "!#Ce dossier n'existe pas.@Pour consulter la liste des dossiers,@appuyez sur "
                                       "la touche F4@ou cliquez sur le bouton de recherche."},
                          Case{"FRANCS", "!#Le dossier [FRANCS] et le dossier en@cours n'ont pas la même monnaie."},
                          Case{"", ""}}) {
        // An empty name is refused without a message, so an empty result alone does not mean
        // success: the caller also has to look at the opened database.
        EXPECT_EQ(utilities::VerifieDossierSource(c.folder, "SOC1", true, opened), c.message) << c.folder.toStdString();
        EXPECT_FALSE(opened);
    }
    QString dossier;
    EXPECT_EQ(utilities::VerifieDossierSource("SOC2", "SOC1", true, opened, &dossier), "");
    ASSERT_TRUE(opened);
    EXPECT_EQ(value(*opened, "SELECT RS FROM DefSte").toString(), "Soc2");
    // The name handed back is spelt as on disk, Soc2, and not as typed, SOC2.
    EXPECT_EQ(dossier, "Soc2");
}

// The source is the folder a name resolves to: the open company, however
// written or linked, is itself; a folder outside the data directory, even a
// whole company reached by "../" or a link, is none of its companies.
TEST_F(DataCopyTest, TheSourceIsTheFolderTheNameResolvesTo)
{
    // A complete company beside the data directory, so that its place is the one reason to refuse
    // it.
    makeCompany("../Dehors", true).reset();
    // Three links inside the data directory: Moi leads to the open company, Alias to the accepted
    // source and Ailleurs to the company outside.
    ASSERT_TRUE(QFile::link(data("SOC1"), data("Moi")));
    ASSERT_TRUE(QFile::link(data("Soc2"), data("Alias")));
    ASSERT_TRUE(QFile::link(dir.path() + "/Dehors", data("Ailleurs")));
    const QString itself = "!#Vous ne pouvez pas copier @le dossier [%1] sur lui-même !";
    const QString none = "!#Ce dossier n'existe pas.@Pour consulter la liste des dossiers,@appuyez sur la touche "
                         "F4@ou cliquez sur le bouton de recherche.";
    struct Case {
        QString typed;
        QString message; // "%1": the name typed
        QString folder;  // copied from, when accepted
    };
    // The end point decides, not the path: "../D/SOC1" leaves the data directory and comes back,
    // so it is the open company, while "../D" ends on the data directory itself and is no company.
    for (const Case& c : {Case{"SOC1", itself, ""}, Case{" SOC1 ", itself, ""}, Case{"SOC1/", itself, ""},
                          Case{"./SOC1", itself, ""}, Case{"SOC1/.", itself, ""}, Case{"SOC1//", itself, ""},
                          Case{"SOC1\\", itself, ""}, Case{"../D/SOC1", itself, ""}, Case{"../D/soc1/", itself, ""},
                          Case{"Moi", itself, ""}, Case{"../Dehors", none, ""}, Case{"Ailleurs", none, ""},
                          Case{"..", none, ""}, Case{".", none, ""}, Case{"../D", none, ""},
                          Case{"Soc2/", "", "Soc2"}, Case{"./soc2", "", "Soc2"}, Case{"../D/Soc2", "", "Soc2"},
                          Case{"Alias", "", "Soc2"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        std::unique_ptr<dao::Database> opened;
        QString dossier;
        // The name is filled in just for the message that has a place for it, since arg() on a
        // text without a marker logs a warning.
        const QString expected = c.message.contains("%1") ? c.message.arg(c.typed) : c.message;
        EXPECT_EQ(utilities::VerifieDossierSource(c.typed, "SOC1", true, opened, &dossier), expected);
        // A refusal must leave both outputs empty, so no half-accepted source reaches the copy.
        EXPECT_EQ(bool(opened), !c.folder.isEmpty());
        EXPECT_EQ(dossier, c.folder);
    }
}

// The plain case: the source's articles and prices take the place of the current ones, and the
// stock is rebuilt from the new articles instead of being copied.
TEST_F(DataCopyTest, ArticlesReplaceTheLibraryAndStartTheStockAfresh)
{
    currentLibrary();
    sourceLibrary();
    int progress = 0;
    const BilanCopie bilan = copy({utilities::kArticles}, [&](const QString&, int, int) { ++progress; });
    EXPECT_FALSE(bilan.interrompue);
    // One call per row copied: three articles and two supplier prices. The stock rows made along
    // the way are not reported.
    EXPECT_EQ(progress, 5);
    EXPECT_EQ(count(*current, "ElementArt"), 3);
    EXPECT_EQ(count(*current, "ElementPrixAchat"), 2);
    EXPECT_EQ(value(*current, "SELECT Libelle FROM ElementArt WHERE Code = 'CIMENT'").toString(), "Ciment");
    EXPECT_EQ(count(*current, "ElementMvtStock"), 0);
    // CIMENT and SABLE. The rows for OLD and GONE are gone, and POSE gets none.
    EXPECT_EQ(count(*current, "ElementStock"), 2) << "one row per supply, none for labour";
    // The stock starts with a zero quantity and an average price equal to the purchase price, 5.5
    // for CIMENT.
    EXPECT_DOUBLE_EQ(value(*current, "SELECT PAMP FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 5.5);
    EXPECT_DOUBLE_EQ(value(*current, "SELECT QttAppro FROM ElementStock WHERE CodeElem = 'SABLE'").toDouble(), 0);
    // The three articles copied carry the reason and the day given to the copy.
    EXPECT_EQ(value(*current, "SELECT COUNT(*) FROM ElementArt WHERE MotifMAJ = 'Copie données' AND DateDernMAJ = "
                              "#12/14/2026#")
                  .toInt(),
              3);
    EXPECT_EQ(utilities::MessageFinCopie("Soc2", bilan), "i#La copie des données du dossier@[Soc2] est terminée.");
}

TEST_F(DataCopyTest, AnEmptySourceTableLeavesTheCurrentOneUntouched)
{
    // Tva has a row in the current company and none in the source, while Client has one in both:
    // the first must be kept, the second replaced.
    add(*current, "Tva", {{"Code", 1}, {"Taux", 20.0}});
    add(*current, "Client", {{"Code", "DUPONT"}});
    add(*source, "Client", {{"Code", "MOREL"}});
    const BilanCopie bilan = copy({utilities::kClients, 5});
    // Empty tables are listed by the label shown to the user, not by the table's name.
    EXPECT_EQ(bilan.vides, QStringList{"Taux de Tva"});
    // Said once, in the end message, not in a box of its own.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(utilities::MessageFinCopie("Soc2", bilan),
              "i#La copie des données du dossier@[Soc2] est terminée.@@Tables vides, données actuelles conservées :@"
              "Taux de Tva");
    EXPECT_EQ(count(*current, "Tva"), 1);
    // DUPONT is replaced, so an empty table in one group does not hold back the others.
    EXPECT_EQ(value(*current, "SELECT Code FROM Client").toString(), "MOREL");
}

TEST_F(DataCopyTest, AFailureDuringAGroupLeavesItsTablesAsTheyWere)
{
    currentLibrary();
    sourceLibrary();
    add(*source, "Client", {{"Code", "MOREL"}});
    // Fails on the second supplier price, once the articles are in.
    const BilanCopie bilan = copy({utilities::kArticles, utilities::kClients}, [](const QString& l, int n, int) {
        // An exception thrown by the progress callback passes for a failure in mid-group. The
        // count starts again for each label, so 2 is the second price, when the articles and the
        // first price are already written.
        if (l == "Tarifs Fournisseurs" && n == 2)
            throw runtime::RuntimeError(3022, "Doublon");
    });
    EXPECT_TRUE(bilan.interrompue);
    // The refusal is made of the group's label and the text of the error.
    EXPECT_EQ(bilan.refus, "Articles : Doublon");
    // The old article is back although the new ones had already replaced it, so the whole group is
    // undone and not just the table that failed.
    EXPECT_EQ(value(*current, "SELECT Code FROM ElementArt").toString(), "OLD");
    EXPECT_EQ(count(*current, "ElementArt"), 1);
    EXPECT_EQ(count(*current, "ElementPrixAchat"), 1);
    EXPECT_EQ(count(*current, "ElementStock"), 2);
    EXPECT_EQ(count(*current, "ElementMvtStock"), 1);
    // The source does have a client, so zero shows that the group after the failed one was not
    // copied.
    EXPECT_EQ(count(*current, "Client"), 0) << "the copy stops at the failed group";
    EXPECT_EQ(utilities::MessageFinCopie("Soc2", bilan),
              "i#La copie des données du dossier@[Soc2] a été interrompue.@@Données refusées :@Articles : Doublon");
}

TEST_F(DataCopyTest, ARowTheTargetRefusesRollsItsGroupBack)
{
    add(*current, "Client", {{"Code", "DUPONT"}});
    // The same code twice in a source whose key was lost.
    source->Execute("DROP TABLE Client");
    // The new table has no key, so the source accepts MOREL twice; the target still has its key
    // and refuses the second row.
    source->Execute("CREATE TABLE Client (Code TEXT(8), Nom TEXT(40))");
    add(*source, "Client", {{"Code", "MOREL"}});
    add(*source, "Client", {{"Code", "MOREL"}});
    const BilanCopie bilan = copy({utilities::kClients});
    EXPECT_TRUE(bilan.interrompue);
    // The row is named by its table and code. What follows is the engine's own wording, so the
    // test stops at the colon.
    EXPECT_TRUE(bilan.refus.startsWith("Client [MOREL] : ")) << bilan.refus.toStdString();
    // By the time of the refusal DUPONT had made way for the first MOREL; getting it back takes a
    // rollback of the deletion too.
    EXPECT_EQ(value(*current, "SELECT Code FROM Client").toString(), "DUPONT");
    EXPECT_EQ(count(*current, "Client"), 1);
}

// When the two article tables differ, or a row breaks a rule of the target, the copy still has to
// give the same stock rows and stamps, or name the row at fault and undo the group.
TEST_F(DataCopyTest, ArticlesOfAnotherShapeOrBreakingACheckGoRowByRow)
{
    // A source made before a field was added: the rows are copied, the
    // missing field left empty, each supply given its stock row.
    currentLibrary();
    sourceLibrary();
    // Dropping one field from the source is enough to make its table differ from the target's.
    source->TableDefs()["ElementArt"].Fields().Delete("LibelleTec");
    BilanCopie bilan = copy({utilities::kArticles});
    EXPECT_FALSE(bilan.interrompue) << bilan.refus.toStdString();
    EXPECT_EQ(count(*current, "ElementArt"), 3);
    EXPECT_EQ(value(*current, "SELECT Libelle FROM ElementArt WHERE Code = 'CIMENT'").toString(), "Ciment");
    // The checks above have already found the CIMENT row, so null here means an empty field and
    // not a missing row.
    EXPECT_TRUE(value(*current, "SELECT LibelleTec FROM ElementArt WHERE Code = 'CIMENT'").isNull());
    EXPECT_EQ(count(*current, "ElementStock"), 2);
    EXPECT_DOUBLE_EQ(value(*current, "SELECT PAMP FROM ElementStock WHERE CodeElem = 'CIMENT'").toDouble(), 5.5);
    EXPECT_EQ(value(*current, "SELECT COUNT(*) FROM ElementArt WHERE MotifMAJ = 'Copie données' AND DateDernMAJ = "
                              "#12/14/2026#")
                  .toInt(),
              3);

    // A label longer than its field, written by another program: the row
    // is named and the library stays as it was.
    current->Execute("DELETE FROM ElementArt");
    currentLibrary();
    source->Execute("UPDATE ElementArt SET Libelle = '" + QString(51, 'x') + "' WHERE Code = 'SABLE'");
    bilan = copy({utilities::kArticles});
    EXPECT_TRUE(bilan.interrompue);
    EXPECT_TRUE(bilan.refus.startsWith("ElementArt [SABLE] : ")) << bilan.refus.toStdString();
    EXPECT_EQ(value(*current, "SELECT Code FROM ElementArt").toString(), "OLD");
    EXPECT_EQ(count(*current, "ElementArt"), 1);
}

// A disk that fails a write anywhere in a group, a row's included, stops
// the copy as a full disk, not as a row refused: the group is left as it
// was and the end message says the disk is full.
TEST_F(DataCopyTest, AFullDiskAnywhereInAGroupIsToldAsAFullDisk)
{
    currentLibrary();
    sourceLibrary();
    // Another shape: the rows go one by one.
    source->TableDefs()["ElementArt"].Fields().Delete("LibelleTec");
    // The number of the write that fails, chosen to hit different points of the group. The library
    // is not refilled between rounds, because every failed copy must leave it as it was; a round
    // that did not would spoil the next.
    for (const int nth : {1, 3, 4, 5, 8, 10}) {
        SCOPED_TRACE(nth);
        BilanCopie bilan;
        {
            // The fault is aimed at the current company's database and lives in this inner block,
            // so the checks below run without it. That is why bilan is declared outside.
            const dao::faults::WriteFault full(nth, data("SOC1/Pradel.mdb"));
            bilan = copy({utilities::kArticles});
        }
        EXPECT_TRUE(bilan.diskFull);
        // For a full disk the refusal is the group's label alone, without a row or an error text,
        // and diskFull selects the message built around it.
        EXPECT_EQ(bilan.refus.toStdString(), "Articles");
        EXPECT_EQ(utilities::MessageFinCopie("Soc2", bilan).toStdString(),
                  "i#La copie des données du dossier@[Soc2] a été interrompue.@@Espace disque insuffisant : le groupe "
                  "[Articles]@n'a pas été copié et garde ses données.@Libérez de la place sur le disque, puis "
                  "recommencez la copie.");
        EXPECT_EQ(value(*current, "SELECT Code FROM ElementArt").toString(), "OLD");
        EXPECT_EQ(count(*current, "ElementArt"), 1);
        EXPECT_EQ(count(*current, "ElementPrixAchat"), 1);
        EXPECT_EQ(count(*current, "ElementStock"), 2);
        EXPECT_EQ(count(*current, "ElementMvtStock"), 1);
    }
}

// Print layouts sit in a database of their own, PrmEdt.mdb, next to the company's.
TEST_F(DataCopyTest, LayoutsAreCopiedWithTheirBodies)
{
    auto makeLayouts = [&](const QString& folder) {
        auto db = dao::CreateDatabase(data(folder + "/PrmEdt.mdb"));
        schema::createTable(*db, *schema::layoutDatabase().table("Param"));
        return db;
    };
    auto from = makeLayouts("Soc2");
    auto to = makeLayouts("SOC1");
    // A long body, so that a value cut short or copied in part would show in the comparison at the
    // end.
    const QByteArray body(120000, 'x');
    add(*from, "Param", {{"TypParam", 1}, {"NumParam", 3}, {"NomParam", "Devis"}, {"Data", body}});
    add(*to, "Param", {{"TypParam", 1}, {"NumParam", 9}, {"NomParam", "Ancien"}});
    // The databases go in pairs, source then current, companies first and layouts after. They are
    // lent: from and to still belong to the test.
    const BilanCopie bilan =
        utilities::CopieDonnees({*source, *current, from.get(), to.get()}, {utilities::kEditions}, QDate(2026, 1, 1));
    EXPECT_FALSE(bilan.interrompue);
    // The old layout had another number, 9 against 3, so a count of one proves that it was removed
    // and not merely overwritten.
    EXPECT_EQ(count(*to, "Param"), 1);
    EXPECT_EQ(value(*to, "SELECT NomParam FROM Param").toString(), "Devis");
    EXPECT_EQ(value(*to, "SELECT Data FROM Param").toByteArray(), body);
}

TEST(DataCopyWarningsTest, EachWarningListsOnlyTheGroupsMissing)
{
    using namespace utilities;
    struct Case {
        QList<int> groups;
        QStringList warnings;
    };
    // Articles alone lack both their families and their suppliers, and a single message lists the
    // two.
    const QString articlesBoth = "?#Vous avez choisi de copier les articles :@- sans les familles d'articles@- sans "
                                 "les fournisseurs.@@@Confirmez-vous ce choix ?";
    for (const Case& c : {
             // The answer depends on which groups are present, not on their order: the third list
             // starts with kOuvrages and gives no warning. In the fourst list the families and
             // suppliers are there, so just the missing articles are named.
             Case{{kArticles}, {articlesBoth}},
             Case{{kArticles, kFamillesArticles, kFournisseurs, kModesReglement}, {}},
             Case{{kOuvrages, kArticles, kFamillesArticles, kFamillesOuvrages, kFournisseurs, kModesReglement},
                  {}},
             Case{{kOuvrages, kFamillesOuvrages, kFournisseurs, kModesReglement},
                  {"?#Vous avez choisi de copier les ouvrages :@- sans les articles@@Confirmez-vous ce choix ?"}},
             Case{{kClients},
                  {"?#Vous avez choisi de copier les clients@sans les modes de règlements.@@Confirmez-vous ce "
                   "choix ?"}},
         })
        EXPECT_EQ(AvertissementsCopie(c.groups), c.warnings);
}

} // namespace
