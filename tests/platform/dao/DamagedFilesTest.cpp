#include "Fixture.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Damage.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <functional>

using namespace dao;

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Overwrites one page of a closed database with bytes that are no page.
void spoilPage(const QString& file, int page)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * 4096));
    f.write(QByteArray(4096, char(0x5A)));
}

int rootPage(Database& db, const QString& table)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = '%1'")
                                   .arg(table),
                               dbOpenSnapshot);
    return rs->Fields(0).Value().toInt();
}

} // namespace

// A file that is no database, an empty one above all (SQLite would make a
// database of it), is refused as it is: not a byte written to it, no file
// made beside it.
using DamagedFilesTest = DaoTest;

TEST_F(DamagedFilesTest, AFileThatIsNoDatabaseIsRefusedUntouched)
{
    const QString folder = dir.filePath(QStringLiteral("refus"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray contents[] = {QByteArray(), QByteArray("SQLite format 3"), QByteArray(4096, 'x')};
    for (const QByteArray& content : contents) {
        const QString file = folder + QStringLiteral("/Pradel.mdb");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_DAO_ERROR(OpenDatabase(file), err::DatabaseCorrupt);
        EXPECT_DAO_ERROR(OpenDatabase(file, true), err::DatabaseCorrupt);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
        f.close();
        EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Pradel.mdb")}) << content.size();
    }
}

// Another program holding the file whole makes it in use (3045), with the
// engine's text naming the file.
TEST_F(DamagedFilesTest, AFileHeldWholeByAnotherProgramIsInUse)
{
    db->Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
        OpenDatabase(path);
        ADD_FAILURE() << "opened";
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), err::FileInUse);
        EXPECT_EQ(e.description(), "Impossible d'utiliser 'Pradel.mdb'; fichier déjà utilisé.");
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_NO_THROW(OpenDatabase(path)->Close());
}

// A full disk reads as such (3026) when the opening cannot make its shared
// memory file, which SQLite reports as a disk I/O error.
TEST_F(DamagedFilesTest, AFullDiskAtOpeningIsDiskFull)
{
    SmallDisk disk(512);
    if (!disk.ready())
        GTEST_SKIP() << "no right to mount a small file system";
    const QString file = disk.filePath(QStringLiteral("Pradel.mdb"));
    {
        auto made = CreateDatabase(file);
        createArticle(*made);
        made->Close();
    }
    disk.fill();
    EXPECT_DAO_ERROR(OpenDatabase(file), err::DiskFull);
    disk.empty();
    EXPECT_NO_THROW(OpenDatabase(file)->Close());
}

// Damage met by a read marks the file: from then on nothing is written to
// it, whatever the table, until a repair clears the mark.
TEST_F(DamagedFilesTest, DamageMetOnceRefusesEveryLaterWrite)
{
    QList<QByteArray> codes;
    for (int i = 0; i < 400; ++i)
        codes << "A" + QByteArray::number(i).rightJustified(4, '0');
    {
        auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
        for (const QByteArray& code : codes) {
            rs->AddNew();
            rs->Fields("Code").SetValue(QString::fromLatin1(code));
            rs->Fields("Libelle").SetValue(QString(30, QLatin1Char('l')));
            rs->Update();
        }
    }
    db->Execute(QStringLiteral("CREATE TABLE Famille (Code TEXT(10), Nom TEXT(40))"));
    const int article = rootPage(*db, QStringLiteral("Article"));
    db->Close();
    spoilPage(path, article);

    QString listened;
    SetDamageListener([&](const QString& file) { listened = file; });
    auto damaged = OpenDatabase(path);
    CheckTables(*damaged, {QStringLiteral("Famille")}); // the damage is elsewhere
    EXPECT_FALSE(IsDamaged(path));
    EXPECT_DAO_ERROR(damaged->OpenRecordset(QStringLiteral("SELECT Libelle FROM Article"))->MoveLast(),
                     err::DatabaseCorrupt);
    EXPECT_TRUE(IsDamaged(path));
    EXPECT_EQ(QFileInfo(listened).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    EXPECT_DAO_ERROR(damaged->Execute(QStringLiteral("INSERT INTO Famille (Code) VALUES ('F')")),
                     err::DatabaseCorrupt);
    EXPECT_DAO_ERROR(damaged->BeginTrans(), err::DatabaseCorrupt);
    auto familles = damaged->OpenRecordset(QStringLiteral("Famille"), dbOpenTable);
    familles->AddNew();
    familles->Fields("Code").SetValue(QStringLiteral("F"));
    EXPECT_DAO_ERROR(familles->Update(), err::DatabaseCorrupt);
    familles->CancelUpdate();
    EXPECT_DAO_ERROR(CheckTables(*damaged, {QStringLiteral("Article")}), err::DatabaseCorrupt);
    damaged->Close();
    SetDamageListener(nullptr);

    // Reopened, the file is still refused for writes in this run.
    auto again = OpenDatabase(path);
    EXPECT_DAO_ERROR(again->Execute(QStringLiteral("DELETE FROM Famille")), err::DatabaseCorrupt);
    again->Close();
    ClearDamaged(path);
}

// The opening's check finds damage in the tables it is given.
TEST_F(DamagedFilesTest, TheOpeningCheckFindsDamageInTheTablesItReads)
{
    addArticles({{"A1", "Un", nullptr, 1}});
    const int article = rootPage(*db, QStringLiteral("Article"));
    db->Close();
    spoilPage(path, article);
    auto damaged = OpenDatabase(path);
    EXPECT_DAO_ERROR(CheckTables(*damaged, {QStringLiteral("Article")}), err::DatabaseCorrupt);
    EXPECT_TRUE(IsDamaged(path));
    damaged->Close();
    ClearDamaged(path);
}

// Damage found by a check, or left by a repair that cannot mend it, keeps
// what SQLite said of it: the journal and the developer read the check's
// first finding and its statement, not the engine's number alone.
using DamagedFilesDaoTest = DaoTest;

TEST_F(DamagedFilesDaoTest, DamageFoundByACheckOrARepairKeepsSqlitesWords)
{
    addArticles({{"A1", "Un", nullptr, 1}});
    const int article = rootPage(*db, QStringLiteral("Article"));
    db->Close();
    spoilPage(path, article);
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* statement;
    };
    const Case cases[] = {
        {"the tables' check",
         [&] {
             auto damaged = OpenDatabase(path);
             CheckTables(*damaged, {QStringLiteral("Article")});
         },
         "PRAGMA quick_check("},
        {"the whole file's check",
         [&] {
             auto damaged = OpenDatabase(path);
             CheckWholeFile(*damaged);
         },
         "PRAGMA quick_check(1)"},
        // The check finds the damage, and the index rebuilt to mend it meets it.
        {"the repair", [&] { RepairDatabase(path); }, "REINDEX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (const auto e = sqliteErrorOf(c.run)) {
            EXPECT_EQ(e->number(), err::DatabaseCorrupt);
            EXPECT_EQ(e->extendedCode() & 0xFF, SQLITE_CORRUPT) << e->extendedCode();
            EXPECT_FALSE(e->sqliteMessage().isEmpty());
            EXPECT_TRUE(e->statement().startsWith(QLatin1String(c.statement))) << e->statement().toStdString();
        }
        ClearDamaged(path);
    }
}

// The whole-file check reads through a small cache, then gives the
// connection back its own: lists rely on it to page through large tables.
TEST_F(DamagedFilesTest, TheWholeFileCheckLeavesTheConnectionsCacheAsItWas)
{
    addArticles({{"A1", "Un", nullptr, 1}});
    const auto cacheSize = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db->connection()->handle(), "PRAGMA cache_size", -1, &st, nullptr);
        const int size = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        return size;
    };
    const int before = cacheSize();
    ASSERT_NE(before, 0);
    CheckWholeFile(*db);
    EXPECT_EQ(cacheSize(), before);
}

