/*
 * Checks the storing of list views and list places in two tables of a database file, SysVues and
 * SysPositListes. The fixtures make a new file in a temporary folder for each test; one of them
 * also fills in three views. CreeTablesVues has to run before views or places are used, then views
 * are read with readView, changed in memory and put back with writeView. Second connections to the
 * same file play the part of other workstations, and MessageRecorder catches the messages they
 * cause.
 */
#include "support/MessageRecorder.h"
#include "QtPrinters.h"
#include "core/tables/Tables.h"
#include "lists/views/SavedViews.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using namespace lists;

namespace {

// Gives a test an empty database, opened through OuvreBase. The folder is declared before the
// connection, so the connection is released first and the file is no longer held by it when the
// folder is removed.
class SavedViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("Pradel.mdb"));
        // The file is created and closed first, so the tests work on a connection opened the usual
        // way.
        dao::CreateDatabase(path)->Close();
        db = OuvreBase({path});
    }
    void TearDown() override
    {
        // The lock is not tied to a database, so a test that sets it would stop the layout writes
        // of those that follow.
        setLayoutsLocked(false);
        FermeBase(db);
    }
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> db;
};

// A tab ends each item rather than separating two, so whatever follows the last tab ("junk") is
// dropped and an empty text gives no items, not one empty item.
TEST(SavedViewsTabListsTest, EncodeAndDecode)
{
    EXPECT_EQ(joinTabList({QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("85")}), QStringLiteral("120\t0\t85\t"));
    EXPECT_EQ(splitTabList(QStringLiteral("120\t0\t85\tjunk")), (QStringList{QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("85")}));
    EXPECT_TRUE(splitTabList(QString()).isEmpty());
}

TEST_F(SavedViewsTest, MissingTablesAreCreatedWithTheirIndexesAndStandardView)
{
    ASSERT_TRUE(CreeTablesVues(db.get()));
    const dao::TableDef views = db->TableDefs()[QStringLiteral("SysVues")];
    for (const char* index : {"Primaire", "TypeVue", "Défaut", "ParamTypeNum"})
        EXPECT_TRUE(views.Indexes().Contains(QString::fromUtf8(index))) << index;
    EXPECT_TRUE(db->TableDefs().Contains(QStringLiteral("SysPositListes")));
    ASSERT_TRUE(ensureStandardView(db.get(), QStringLiteral("CLIENT"), QStringLiteral("Client"), QStringLiteral("SELECT Client.Code FROM Client")));
    // The second call succeeds but changes nothing: a view already there keeps its query, so
    // "other" must not appear below and the table still has one row.
    ASSERT_TRUE(ensureStandardView(db.get(), QStringLiteral("CLIENT"), QStringLiteral("Client"), QStringLiteral("other")));
    // An id of -1 asks for the default view of the type. The standard view has a single blank as
    // its name, and a colFixe of -1 when it is new.
    const SavedView v = readView(db.get(), QStringLiteral("CLIENT"), -1);
    ASSERT_TRUE(v.found);
    EXPECT_EQ(v.nom, QStringLiteral(" "));
    EXPECT_EQ(v.sql, QStringLiteral("SELECT Client.Code FROM Client"));
    EXPECT_TRUE(v.modifiable);
    EXPECT_EQ(v.colFixe, -1);
    EXPECT_EQ(views.RecordCount(), 1);
}

// The table is made by hand without nLigParEnreg and given one row. CreeTablesVues must add the
// missing field to the table in place, as dropping and making it again would lose the user's
// views.
TEST_F(SavedViewsTest, OlderViewsTableGetsLinesPerRecordWithoutLosingRows)
{
    db->Execute(QStringLiteral("CREATE TABLE SysVues (TypeVue TEXT(10), [Table] TEXT(30), Nom TEXT(50), ID COUNTER, Modifiable BIT, "
                               "Largeurs MEMO, Titres MEMO, Formats MEMO, Couleurs MEMO, [Défaut] BIT, Sql MEMO, ColFixe BYTE, "
                               "ParamType TEXT(10), ParamNum BYTE, TotalisableCol MEMO)"));
    db->Execute(QStringLiteral("INSERT INTO SysVues (TypeVue, Nom, Sql) VALUES ('DEVIS', 'Mes devis', 'SELECT 1')"));
    ASSERT_TRUE(CreeTablesVues(db.get()));
    // The table definitions are read again so that the new field is looked for in the present
    // structure.
    db->TableDefs().Refresh();
    const dao::TableDef views = db->TableDefs()[QStringLiteral("SysVues")];
    EXPECT_TRUE(views.Fields().Contains(QStringLiteral("nLigParEnreg")));
    EXPECT_EQ(views.RecordCount(), 1);
}

// Adds three views to the empty tables: two for ARTICLE with no default, in reverse order of name,
// and a default one for DEVIS.
class SavedViewsWithRowsTest : public SavedViewsTest {
protected:
    void SetUp() override
    {
        // The base opens the database that the following lines write to, so it must come first.
        SavedViewsTest::SetUp();
        ASSERT_TRUE(CreeTablesVues(db.get()));
        add(QStringLiteral("ARTICLE"), QStringLiteral("Zeta"), false);
        add(QStringLiteral("ARTICLE"), QStringLiteral("Alpha"), false);
        add(QStringLiteral("DEVIS"), QStringLiteral("Mes devis"), true);
    }
    qint32 add(const QString& type, const QString& name, bool byDefault)
    {
        auto rs = OuvreTable(db.get(), {QStringLiteral("SysVues"), dao::dbOpenTable});
        rs->AddNew();
        rs->Fields(QStringLiteral("TypeVue")).SetValue(type);
        rs->Fields(QStringLiteral("Nom")).SetValue(name);
        rs->Fields(QStringLiteral("Sql")).SetValue(QStringLiteral("SELECT 1"));
        rs->Fields(QStringLiteral("Défaut")).SetValue(byDefault);
        rs->Fields(QStringLiteral("Modifiable")).SetValue(true);
        // The counter is read while the new record is still being edited: after the save, the
        // record set need not stand on that record.
        const qint32 id = rs->Fields(QStringLiteral("ID")).Value().toInt();
        EXPECT_EQ(EnregistreModif(rs.get()), 0);
        return id;
    }
};

// With -1 the view marked as default is taken, or failing that a view of the type. An unknown type
// or an unknown id gives found = false, not a view of another kind.
TEST_F(SavedViewsWithRowsTest, DefaultViewOrFirstInDefaultIndexOrder)
{
    EXPECT_EQ(readView(db.get(), QStringLiteral("DEVIS"), -1).nom, QStringLiteral("Mes devis"));
    const SavedView first = readView(db.get(), QStringLiteral("ARTICLE"), -1);
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.typeVue, QStringLiteral("ARTICLE"));
    EXPECT_FALSE(readView(db.get(), QStringLiteral("AUCUN"), -1).found);
    EXPECT_FALSE(readView(db.get(), QStringLiteral("DEVIS"), 999).found);
}

TEST_F(SavedViewsWithRowsTest, LayoutIsWrittenAndReadBack)
{
    SavedView v = readView(db.get(), QStringLiteral("DEVIS"), -1);
    v.largeurs = {QStringLiteral("120"), QStringLiteral("0"), QStringLiteral("85")};
    v.titres = {QStringLiteral("Code"), QStringLiteral("Caché"), QStringLiteral("Nom")};
    v.colFixe = 0;
    v.linesPerRecord = 2;
    v.sql = QStringLiteral("SELECT 2");
    // Messages are recorded so that a refused write can say why: their texts are added as failures
    // before the assertion ends the test.
    MessageRecorder messages;
    const bool written = writeView(db.get(), v, false);
    for (const auto& m : messages.shown) ADD_FAILURE() << m.text().toStdString();
    ASSERT_TRUE(written);
    SavedView back = readView(db.get(), QStringLiteral("DEVIS"), v.id);
    EXPECT_EQ(back.largeurs, v.largeurs);
    EXPECT_EQ(back.titres, v.titres);
    EXPECT_EQ(back.colFixe, 0);
    EXPECT_EQ(back.linesPerRecord, 2);
    EXPECT_EQ(back.sql, QStringLiteral("SELECT 1"));   // the query only when changed
    // Reads the field directly to check the stored form, which a read through readView would hide:
    // each width is followed by a tab, the last one too.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Largeurs FROM SysVues WHERE ID = ") + QString::number(v.id));
    EXPECT_EQ(rs->Fields(0).Value().toString(), QStringLiteral("120\t0\t85\t"));
    // With true as the last argument the query is written as well, so the "SELECT 2" held back by
    // the first write now gets through.
    ASSERT_TRUE(writeView(db.get(), v, true));
    EXPECT_EQ(readView(db.get(), QStringLiteral("DEVIS"), v.id).sql, QStringLiteral("SELECT 2"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SavedViewsWithRowsTest, ViewDeletedElsewhereIsReportedAsAFailure)
{
    SavedView v = readView(db.get(), QStringLiteral("DEVIS"), -1);
    // The view is read before the other connection deletes it, so v still carries an id that no
    // longer has a row. The write must return false and show exactly one message.
    auto other = OuvreBase({path});
    other->Execute(QStringLiteral("DELETE * FROM SysVues WHERE ID = ") + QString::number(v.id));
    MessageRecorder messages;
    EXPECT_FALSE(writeView(db.get(), v, false));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral(" Cette vue vient d'être supprimée par un autre poste !"));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Mise à jour"));
    FermeBase(other);
}

// The refusal is checked twice, by the return value and by reading again: the titles given in
// memory must not have reached the table.
TEST_F(SavedViewsWithRowsTest, LockedLayoutsAreNotWritten)
{
    SavedView v = readView(db.get(), QStringLiteral("DEVIS"), -1);
    v.titres = {QStringLiteral("X")};
    setLayoutsLocked(true);
    EXPECT_FALSE(writeView(db.get(), v, false));
    EXPECT_TRUE(readView(db.get(), QStringLiteral("DEVIS"), v.id).titres.isEmpty());
}

// A view read again after a change to the views table shows the change,
// whoever made it, and one rolled back no longer shows.
TEST_F(SavedViewsWithRowsTest, ViewReadAgainShowsEveryChangeToTheTable)
{
    const QString renamed = QStringLiteral("UPDATE SysVues SET Nom = 'Renommée' WHERE TypeVue = 'DEVIS'");
    // One way of changing the name, with the name to be read afterwards. The change is a function,
    // so that it runs between the two reads of the loop below.
    struct Case {
        const char* how;
        std::function<void()> change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"record set of this connection",
         [this] {
             // The index is searched by type, then name; this puts the record set on the row,
             // which Edit needs.
             auto rs = db->OpenTable(QStringLiteral("SysVues"), QStringLiteral("TypeVue"), QStringLiteral("="),
                                       {QStringLiteral("DEVIS"), QStringLiteral("Mes devis")});
             rs->Edit();
             rs->Fields(QStringLiteral("Nom")).SetValue(QStringLiteral("Renommée"));
             rs->Update();
         },
         "Renommée"},
        {"statement of this connection", [&] { db->Execute(renamed); }, "Renommée"},
        {"another connection",
         [&] {
             auto other = OuvreBase({path});
             other->Execute(renamed);
             FermeBase(other);
         },
         "Renommée"},
        {"write rolled back",
         [&] {
             // Inside the transaction the connection sees its own change; after the rollback the
             // former name must come back, even though the new one has just been read.
             db->BeginTrans();
             db->Execute(renamed);
             EXPECT_EQ(readView(db.get(), QStringLiteral("DEVIS"), -1).nom, QStringLiteral("Renommée"));
             db->Rollback();
         },
         "Mes devis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // This read is part of the test as well as a check of the start: a view remembered from
        // here would be out of date after the change.
        ASSERT_EQ(readView(db.get(), QStringLiteral("DEVIS"), -1).nom, QStringLiteral("Mes devis"));
        c.change();
        EXPECT_EQ(readView(db.get(), QStringLiteral("DEVIS"), -1).nom, QString::fromUtf8(c.expected));
        // Puts the first name back for the next case.
        db->Execute(QStringLiteral("UPDATE SysVues SET Nom = 'Mes devis' WHERE TypeVue = 'DEVIS'"));
    }
}

// Two files made alike and opened alike: their views tables stand at the
// same stamp, yet each gives its own view.
TEST(SavedViewsOfTwoFilesTest, EachFileGivesItsOwnView)
{
    QTemporaryDir dir;
    std::vector<std::shared_ptr<dao::Database>> files;
    // The last character of the query names the file, giving 1.mdb and 2.mdb. Both go through the
    // same steps in the same order, so that apart from the query nothing tells their tables apart.
    for (const QString& sql : {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}) {
        const QString path = dir.filePath(sql.right(1) + QStringLiteral(".mdb"));
        dao::CreateDatabase(path)->Close();
        auto setup = OuvreBase({path});
        ASSERT_TRUE(CreeTablesVues(setup.get()));
        ASSERT_TRUE(ensureStandardView(setup.get(), QStringLiteral("DEVIS"), QStringLiteral("Devis"), sql));
        FermeBase(setup);
        files.push_back(OuvreBase({path}));
    }
    EXPECT_EQ(readView(files[0].get(), QStringLiteral("DEVIS"), -1).sql, QStringLiteral("SELECT 1"));
    EXPECT_EQ(readView(files[1].get(), QStringLiteral("DEVIS"), -1).sql, QStringLiteral("SELECT 2"));
    // The first file is read once more to show that reading the second didn't take its place.
    EXPECT_EQ(readView(files[0].get(), QStringLiteral("DEVIS"), -1).sql, QStringLiteral("SELECT 1"));
    for (auto& file : files)
        FermeBase(file);
}

// 3167 gives the deletion message, while 3260 and 3197 share the one about another workstation
// editing the view. Any other number tried here, 3163, shows the text passed with it.
TEST(SavedViewsErrorsTest, MessagesByErrorNumber)
{
    struct Case {
        int error;
        const char* text;
    };
    for (const Case c : {Case{3167, " Cette vue vient d'être supprimée par un autre poste !"},
                         Case{3260, " Attention, un autre poste est en modification\nsur cette vue !"},
                         Case{3197, " Attention, un autre poste est en modification\nsur cette vue !"}}) {
        // A new recorder for each turn, so the count of one is for this call alone.
        MessageRecorder messages;
        VerifieVueModifiable(c.error);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text(), QString::fromUtf8(c.text));
    }
    MessageRecorder messages;
    VerifieVueModifiable(3163, QStringLiteral("Champ trop petit"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text(), QStringLiteral("Champ trop petit"));
}

TEST_F(SavedViewsTest, PlacesPerWorkstationWithSharedFallback)
{
    ASSERT_TRUE(CreeTablesVues(db.get()));
    const QString form = QStringLiteral("frmDFEntete");
    EXPECT_TRUE(writeListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE1"), false, {1, 2, 3, 4}));
    EXPECT_TRUE(writeListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE2"), false, {5, 6, 7, 8}));
    EXPECT_EQ(readListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE1"), false)->left, 1);
    EXPECT_EQ(readListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE2"), false)->left, 5);
    // POSTE3 has no place of its own and no shared one exists yet, so the result is empty.
    EXPECT_FALSE(readListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE3"), false).has_value());
    // With true the place is written as the shared one. POSTE3 now gets it, although POSTE9 wrote
    // it, while POSTE1 keeps its own width of 3.
    EXPECT_TRUE(writeListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE9"), true, {9, 9, 9, 9}));
    EXPECT_EQ(readListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE3"), false)->width, 9);
    EXPECT_EQ(readListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE1"), false)->width, 3);
    // Writing again edits the same row.
    EXPECT_TRUE(writeListPlace(db.get(), QStringLiteral("DEVIS"), form, QStringLiteral("POSTE1"), false, {10, 2, 3, 4}));
    // Four writes give three rows: one for POSTE1, one for POSTE2 and the shared one.
    EXPECT_EQ(db->TableDefs()[QStringLiteral("SysPositListes")].RecordCount(), 3);
}

} // namespace
