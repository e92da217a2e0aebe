/*
 * Checks how the engine opens, shares, locks, edits and compacts a database file, and which error
 * each refused operation raises. The tests work on the file at path, which db already holds open
 * when a body starts, so those needing the file free, or reopened from scratch, close db first. A
 * second OpenDatabase on that path stands for another workstation, so the order in which the two
 * handles act decides what is expected.
 */
#include "Fixture.h"

#include <QDir>
#include <QFile>

using namespace dao;

using EngineTest = DaoTest;

TEST_F(EngineTest, OpeningReportsTheEngineErrors)
{
    EXPECT_DAO_ERROR(OpenDatabase(dir.filePath(QStringLiteral("Absent.mdb"))), dao::err::FileNotFound);
    // Here the folder is missing too, which gives another error than a missing file in an existing
    // folder.
    EXPECT_DAO_ERROR(OpenDatabase(dir.filePath(QStringLiteral("nulle/part/Date.mdb"))), dao::err::CannotOpenFile);
    // The fixture's file already exists at path, and creating refuses to overwrite it.
    EXPECT_DAO_ERROR(CreateDatabase(path), 3204);

    const QString text = dir.filePath(QStringLiteral("Texte.mdb"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    // Closing flushes the buffered bytes, so the open below judges a full 4096 bytes of text and
    // not an empty file.
    f.close();
    EXPECT_DAO_ERROR(OpenDatabase(text), dao::err::DatabaseCorrupt);
}

TEST_F(EngineTest, ExclusiveOpenKeepsOthersOut)
{
    // Another open of the same file stands for another workstation.
    EXPECT_DAO_ERROR(OpenDatabase(path, true), dao::err::FileAlreadyInUse);
    // Exclusive use is granted only once no other handle holds the file.
    db->Close();
    auto alone = OpenDatabase(path, true);
    EXPECT_TRUE(alone->Exclusive());
    // The refusal now comes from the exclusive holder, with a different error from the one above,
    // and asking for read-only access does not get round it.
    EXPECT_DAO_ERROR(OpenDatabase(path), dao::err::CannotOpenLocked);
    EXPECT_DAO_ERROR(OpenDatabase(path, false, true), dao::err::CannotOpenLocked);
    alone->Close();
    auto shared = OpenDatabase(path);
    EXPECT_TRUE(shared->IsOpen());
}

// Data come from a system that ignores case: "PRADEL.MDB" opens Pradel.mdb,
// and two workstations spelling it differently still share one file and
// its locks.
TEST_F(EngineTest, AFileNamedInAnotherCaseIsTheSameFile)
{
    // Reading this row back through the other spelling proves that the same file was opened, not a
    // new empty one.
    addArticles({{"A", "", "F", 1}});
    const QString upper = dir.filePath(QStringLiteral("PRADEL.MDB"));
    const QString lower = dir.filePath(QStringLiteral("pradel.mdb"));
    EXPECT_DAO_ERROR(OpenDatabase(upper, true), dao::err::FileAlreadyInUse);
    auto other = OpenDatabase(upper);
    EXPECT_EQ(other->OpenRecordset(QStringLiteral("Article"))->Fields("Code").Value().toString(), QStringLiteral("A"));
    other->Close();
    db->Close();
    auto alone = OpenDatabase(lower, true);
    EXPECT_DAO_ERROR(OpenDatabase(path), dao::err::CannotOpenLocked);
    alone->Close();
    // On a file system that tells case apart, a spelling taken literally could have left a second
    // file here.
    const QStringList names = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_FALSE(names.contains(QStringLiteral("PRADEL.MDB")) || names.contains(QStringLiteral("pradel.mdb")))
        << names.join(QLatin1Char(' ')).toStdString();
}

TEST_F(EngineTest, ReadOnlyOpenRefusesWrites)
{
    addArticles({{"A", "", "F", 1}});
    auto reader = OpenDatabase(path, false, true);
    auto rs = reader->OpenRecordset(QStringLiteral("Article"));
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("A"));
    EXPECT_FALSE(rs->Updatable());
    // The refusal comes at Edit, before any field is changed, and not at Update.
    EXPECT_DAO_ERROR(rs->Edit(), dao::err::ReadOnly);
    EXPECT_DAO_ERROR(reader->Execute(QStringLiteral("DELETE FROM Article")), dao::err::ReadOnly);
}

TEST_F(EngineTest, PasswordProtectedFilesNeedTheirPassword)
{
    db->Execute(QStringLiteral("CREATE TABLE MSysAccess(Password TEXT)"));
    db->Execute(QStringLiteral("INSERT INTO MSysAccess VALUES('secret')"));
    // The password row is written through a handle already open; it is the next opening that
    // checks it.
    db->Close();
    // A missing password and a wrong one raise the same error.
    EXPECT_DAO_ERROR(OpenDatabase(path), dao::err::NotValidPassword);
    EXPECT_DAO_ERROR(OpenDatabase(path, false, false, QStringLiteral(";PWD=faux")), dao::err::NotValidPassword);
    EXPECT_TRUE(OpenDatabase(path, false, false, QStringLiteral(";PWD=secret"))->IsOpen());
}

TEST_F(EngineTest, ClosedDatabaseInvalidatesItsRecordsets)
{
    addArticles({{"A", "", "F", 1}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    db->Close();
    // The recordset outlives its database here: using it must raise an error the caller can catch.
    EXPECT_DAO_ERROR(rs->MoveNext(), dao::err::ObjectInvalid);
    EXPECT_DAO_ERROR(db->OpenRecordset(QStringLiteral("Article")), dao::err::ObjectInvalid);
}

TEST_F(EngineTest, CompactionKeepsDataAndPropertiesAndReplacesTheFile)
{
    addArticles({{"A", "Un", "F", 1.5}, {"B", "Deux", "G", 2.5}});
    db->Properties().Append(db->CreateProperty(QStringLiteral("AccessVersion"), dbText, QStringLiteral("07.53")));
    TableDef td = db->TableDefs()[QStringLiteral("Article")];
    // The property is appended through a local TableDef, yet it must reach the file: the loop
    // below reads it from a new handle.
    td.Properties().Append(td.CreateProperty(QStringLiteral("NomClair"), dbText, QStringLiteral("Articles")));
    // Leaves only B, hence the count of 1 expected in both files below.
    db->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'A'"));
    EXPECT_DAO_ERROR(CompactDatabase(path), dao::err::FileAlreadyInUse); // still open here
    db->Close();

    const QString copy = dir.filePath(QStringLiteral("Copie.mdb"));
    CompactDatabase(path, copy);
    // The copy made just above now exists, and a compaction does not overwrite its target.
    EXPECT_DAO_ERROR(CompactDatabase(path, copy), 3204);
    // With no target, the file is compacted in place, and the working file beside it must be gone
    // afterwards.
    CompactDatabase(path);
    RepairDatabase(path);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".compact~")));

    for (const QString& file : {path, copy}) {
        auto back = OpenDatabase(file);
        EXPECT_EQ(back->Properties()[QStringLiteral("AccessVersion")].Value().toString(), QStringLiteral("07.53"));
        TableDef t = back->TableDefs()[QStringLiteral("Article")];
        EXPECT_EQ(t.Properties()[QStringLiteral("NomClair")].Value().toString(), QStringLiteral("Articles"));
        EXPECT_EQ(t.Fields()[QStringLiteral("Code")].Size(), 10);
        auto rs = back->OpenRecordset(QStringLiteral("Article"));
        rs->SetIndex(QStringLiteral("PrimaryKey"));
        // The lower-case key must find 'B': the index still ignores case after compaction.
        rs->Seek(QStringLiteral("="), {QStringLiteral("b")});
        ASSERT_FALSE(rs->NoMatch());
        EXPECT_DOUBLE_EQ(rs->Fields("Prix").Value().toDouble(), 2.5);
        EXPECT_EQ(rs->RecordCount(), 1);
    }
}

TEST_F(EngineTest, OptimisticUpdateMeetsChangesOfAnotherWorkstation)
{
    addArticles({{"A", "Un", "F", 1}, {"B", "Deux", "F", 2}});
    auto other = OpenDatabase(path);
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    // Without edit locking, Edit leaves the row open to others, so the conflict shows only at
    // Update.
    rs->SetLockEdits(false);
    rs->SetIndex(QStringLiteral("PrimaryKey"));

    rs->Seek(QStringLiteral("="), {QStringLiteral("A")});
    rs->Edit();
    rs->Fields("Libelle").SetValue(QStringLiteral("Ici"));
    other->Execute(QStringLiteral("UPDATE Article SET Libelle = 'Là-bas' WHERE Code = 'A'"));
    EXPECT_DAO_ERROR(rs->Update(), dao::err::DataChanged);
    // Drops the refused edit before the recordset moves to another row.
    rs->CancelUpdate();

    rs->Seek(QStringLiteral("="), {QStringLiteral("B")});
    rs->Edit();
    other->Execute(QStringLiteral("DELETE FROM Article WHERE Code = 'B'"));
    EXPECT_DAO_ERROR(rs->Update(), dao::err::RecordDeleted);
    rs->CancelUpdate();
    // Cancelling does not move the recordset: it still stands on the deleted row, so a new edit is
    // refused at once.
    EXPECT_DAO_ERROR(rs->Edit(), dao::err::RecordDeleted);
}

TEST_F(EngineTest, PessimisticEditHoldsTheLockUntilUpdate)
{
    // Set before the lock is taken, because the conflict message must name the workstation holding
    // it.
    SetWorkstationName(QStringLiteral("POSTE1"));
    addArticles({{"A", "Un", "F", 1}});
    auto other = OpenDatabase(path);
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    EXPECT_TRUE(rs->LockEdits());
    // No Seek is needed: the recordset opens on its first row.
    rs->Edit();
    try {
        other->Execute(QStringLiteral("UPDATE Article SET Prix = 3"));
        ADD_FAILURE() << "no lock conflict";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), dao::err::CouldNotUpdateLocked);
        EXPECT_TRUE(e.description().contains(QStringLiteral("ordinateur 'POSTE1'"))) << e.description().toStdString();
    }
    rs->Fields("Prix").SetValue(2);
    rs->Update();
    // The same statement that was refused now passes, since Update released the lock.
    other->Execute(QStringLiteral("UPDATE Article SET Prix = 3"));
    EXPECT_EQ(other->RecordsAffected(), 1);
}

TEST_F(EngineTest, TableRecordsetsSeeWritesOfOthersAtTheirNextMove)
{
    addArticles({{"A", "", "F", 1}, {"C", "", "F", 1}});
    auto rs = db->OpenRecordset(QStringLiteral("Article"));
    rs->SetIndex(QStringLiteral("PrimaryKey"));
    auto other = OpenDatabase(path);
    other->Execute(QStringLiteral("INSERT INTO Article(Code, Prix) VALUES('B', 5)"));
    // The recordset stands on A while B is inserted between A and C. Moving next must give B, not
    // C, and the count goes from 2 to 3 without reopening.
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Code").Value().toString(), QStringLiteral("B"));
    EXPECT_EQ(rs->RecordCount(), 3);
}
