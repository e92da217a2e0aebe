/*
 * Checks which engine number a failure in SQLite comes out as, and that SQLite's own code, message
 * and statement travel with it. Failures come from three sources: bare result codes handed to
 * raiseSqlite, statements that break a rule in memory or in the fixture's file, and writes refused
 * by a VFS of the test's own. engineNumberOf reduces a thrown error to its number for comparison,
 * while the later tests look at the whole SqliteError. The VFS has to be registered before the
 * database it is to fail is opened, and has to outlive it.
 */
#include "Fixture.h"

#include "platform/dao/Journal.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Sqlite.h"
#include "platform/dao/SqliteError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <functional>
#include <list>

using namespace dao;

namespace {

// Runs the statement and turns the runtime error it throws into its number. A statement that
// throws nothing gives 0, so a failure that went missing shows up as a mismatch with the number
// expected; an exception of another type passes through.
int engineNumberOf(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// A connection of SQLite's own, as the layer sets one up (extended codes),
// with a rule of each kind a file can hold.
class RawDatabase {
public:
    RawDatabase()
    {
        sqlite3_open(":memory:", &db_);
        // With extended codes on, a NOT NULL failure is 1299 (19 + 5 * 256). With them off a step
        // returns plain 19, SQLITE_CONSTRAINT, which the table of codes below expects as a
        // duplicate key.
        sqlite3_extended_result_codes(db_, 1);
        // Row 'A' is there to be collided with, on Code and on Cle separately. The trigger refuses
        // whatever is inserted into Ligne, and its message carries a number and a name split by a
        // bar.
        sqlite3_exec(db_,
                     "CREATE TABLE T (Code TEXT PRIMARY KEY, Qte INTEGER NOT NULL CHECK (Qte > 0), Cle INTEGER UNIQUE);"
                     "CREATE INDEX Ix ON T (Qte);"
                     "INSERT INTO T VALUES ('A', 1, 1);"
                     "CREATE TABLE Ligne (Client TEXT);"
                     "CREATE TRIGGER LigneClient BEFORE INSERT ON Ligne BEGIN SELECT RAISE(ABORT, '3201|Client'); END;",
                     nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses with SQLITE_BUSY while a prepared statement is left, so no Statement
    // on this handle may outlive the object.
    ~RawDatabase() { sqlite3_close(db_); }
    // A copy would close the same handle a second time.
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    // Prepares the text and steps it to its end, dropping the rows. Both halves matter: a missing
    // table or a syntax error fails at the prepare, a broken constraint only once the statement is
    // stepped.
    void run(const char* sql) const
    {
        detail::Statement st(db_, QString::fromUtf8(sql));
        while (st.step()) {
        }
    }

private:
    sqlite3* db_ = nullptr;
};

// While one lives, SQLite's default VFS is one whose writes fail, when told
// to, as a disk that is full, read-only or broken fails them: the system's
// error number behind SQLite's I/O error.
class FailingDisk {
public:
    // Registers a copy of the default VFS in which only the name, the opening of files and the
    // last-error call differ. Connections opened from here on go through it; those already open,
    // such as the fixture's db, keep the VFS they started with.
    FailingDisk()
    {
        // SQLite calls the hooks as plain functions, so they find the object through this static;
        // only one FailingDisk can live at a time.
        self_ = this;
        // Looked up before the registration below, or the search would find this VFS and open
        // would call itself.
        real_ = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps szOsFile, so the file buffer SQLite allocates is large
        // enough for the real xOpen that fills it.
        vfs_ = *real_;
        vfs_.zName = "failing-disk";
        vfs_.xOpen = &FailingDisk::open;
        vfs_.xGetLastError = &FailingDisk::lastError;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Databases opened through this VFS must be closed first: their files still point at the
    // method tables in methods_.
    ~FailingDisk()
    {
        sqlite3_vfs_unregister(&vfs_);
        self_ = nullptr;
    }
    // SQLite holds the address of vfs_, so the registered object has to stay the only one.
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // 0: writes go through.
    void failWith(int systemError) { failWith_ = systemError; }

private:
    // Each kind of file (the database, its journals) has its own methods.
    struct Methods {
        // The table the real VFS gave the file, kept to recognise the kind of file and to pass
        // writes on.
        const sqlite3_io_methods* real;
        // The same table with xWrite replaced; open files point straight at it.
        sqlite3_io_methods failing;
    };

    // Lets the real VFS open the file, then swaps the file's method table for one whose writes can
    // fail. Reads, syncs and locks stay the real ones.
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        const int rc = self_->real_->xOpen(self_->real_, name, file, flags, outFlags);
        // A file that did not open has no methods to replace.
        if (rc != SQLITE_OK || !file->pMethods)
            return rc;
        // The search has to come before the swap below, while pMethods is still the real table. A
        // kind met again reuses its entry, so the list grows with the kinds of file and not with
        // the number opened.
        auto known = std::find_if(self_->methods_.begin(), self_->methods_.end(),
                                  [file](const Methods& m) { return m.real == file->pMethods; });
        if (known == self_->methods_.end()) {
            self_->methods_.push_back({file->pMethods, *file->pMethods});
            known = std::prev(self_->methods_.end());
            known->failing.xWrite = &FailingDisk::write;
        }
        file->pMethods = &known->failing;
        return rc;
    }
    // Refuses before touching the file, so a failed write leaves no bytes behind. Otherwise the
    // file's table, compared by address, leads back to the real xWrite.
    static int write(sqlite3_file* file, const void* data, int bytes, sqlite3_int64 offset)
    {
        if (self_->failWith_)
            return SQLITE_IOERR_WRITE;
        for (const Methods& m : self_->methods_)
            if (&m.failing == file->pMethods)
                return m.real->xWrite(file, data, bytes, offset);
        return SQLITE_IOERR_WRITE;
    }
    // SQLite asks for this after an I/O error and keeps the answer for sqlite3_system_errno. The
    // write hook returns the same SQLITE_IOERR_WRITE whatever the cause, so this number alone
    // tells a full disk from a read-only one.
    static int lastError(sqlite3_vfs*, int, char*) { return self_->failWith_ ? self_->failWith_ : errno; }

    static inline FailingDisk* self_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::list<Methods> methods_;  // their addresses stay
    int failWith_ = 0;
};

} // namespace

// Every SQLite result the layer can meet gives the engine's number callers
// branch on: by its code alone, or, where SQLite says more in its message
// than in its code, by a statement that really fails that way.
using ErrorMappingTest = DaoTest;

TEST_F(ErrorMappingTest, EverySqliteResultGivesItsEngineNumber)
{
    RawDatabase raw;
    // The low byte of an extended code is its family: SQLITE_BUSY_SNAPSHOT is 517, 5 + 2 * 256.
    // The BUSY or READONLY codes share one number, but constraints must be told apart by the
    // extended code: 1299 is a null refused, 2067 a duplicate. SyntaxError also serves for results
    // of quite another kind, such as SQLITE_NOMEM.
    const struct {
        int rc;
        int expected;
    } codes[] = {
        {SQLITE_BUSY, err::CouldNotUpdateLocked},
        {SQLITE_BUSY_RECOVERY, err::CouldNotUpdateLocked},
        {SQLITE_BUSY_SNAPSHOT, err::CouldNotUpdateLocked},
        {SQLITE_BUSY_TIMEOUT, err::CouldNotUpdateLocked},
        {SQLITE_LOCKED, err::CouldNotUpdateLocked},
        {SQLITE_LOCKED_SHAREDCACHE, err::CouldNotUpdateLocked},
        {SQLITE_LOCKED_VTAB, err::CouldNotUpdateLocked},
        {SQLITE_PROTOCOL, err::CouldNotUpdateLocked},
        {SQLITE_CONSTRAINT, err::DuplicateKey},
        {SQLITE_CONSTRAINT_PRIMARYKEY, err::DuplicateKey},
        {SQLITE_CONSTRAINT_UNIQUE, err::DuplicateKey},
        {SQLITE_CONSTRAINT_ROWID, err::DuplicateKey},
        {SQLITE_CONSTRAINT_NOTNULL, err::NullNotAllowed},
        {SQLITE_CONSTRAINT_CHECK, err::SyntaxError},
        {SQLITE_CONSTRAINT_TRIGGER, err::SyntaxError},
        {SQLITE_CONSTRAINT_FOREIGNKEY, err::SyntaxError},
        {SQLITE_CONSTRAINT_COMMITHOOK, err::SyntaxError},
        {SQLITE_CONSTRAINT_FUNCTION, err::SyntaxError},
        {SQLITE_CONSTRAINT_VTAB, err::SyntaxError},
        {SQLITE_CONSTRAINT_PINNED, err::SyntaxError},
        {SQLITE_CONSTRAINT_DATATYPE, err::SyntaxError},
        {SQLITE_FULL, err::DiskFull},
        {SQLITE_READONLY, err::ReadOnly},
        {SQLITE_READONLY_RECOVERY, err::ReadOnly},
        {SQLITE_READONLY_CANTLOCK, err::ReadOnly},
        {SQLITE_READONLY_ROLLBACK, err::ReadOnly},
        {SQLITE_READONLY_DBMOVED, err::ReadOnly},
        {SQLITE_READONLY_CANTINIT, err::ReadOnly},
        {SQLITE_READONLY_DIRECTORY, err::ReadOnly},
        {SQLITE_CORRUPT, err::DatabaseCorrupt},
        {SQLITE_CORRUPT_VTAB, err::DatabaseCorrupt},
        {SQLITE_CORRUPT_SEQUENCE, err::DatabaseCorrupt},
        {SQLITE_CORRUPT_INDEX, err::DatabaseCorrupt},
        {SQLITE_NOTADB, err::DatabaseCorrupt},
        {SQLITE_CANTOPEN, err::CannotOpenFile},
        {SQLITE_CANTOPEN_ISDIR, err::CannotOpenFile},
        {SQLITE_CANTOPEN_FULLPATH, err::CannotOpenFile},
        {SQLITE_CANTOPEN_NOTEMPDIR, err::CannotOpenFile},
        // Without the system's word on it, an I/O error is the disk's or the network's.
        {SQLITE_IOERR, err::DiskIo},
        {SQLITE_IOERR_READ, err::DiskIo},
        {SQLITE_IOERR_SHORT_READ, err::DiskIo},
        {SQLITE_IOERR_WRITE, err::DiskIo},
        {SQLITE_IOERR_FSYNC, err::DiskIo},
        {SQLITE_IOERR_LOCK, err::DiskIo},
        {SQLITE_IOERR_SHMMAP, err::DiskIo},
        {SQLITE_IOERR_NOMEM, err::DiskIo},
        {SQLITE_ERROR, err::SyntaxError},
        {SQLITE_ERROR_MISSING_COLLSEQ, err::SyntaxError},
        {SQLITE_ERROR_RETRY, err::SyntaxError},
        {SQLITE_NOMEM, err::SyntaxError},
        {SQLITE_INTERRUPT, err::SyntaxError},
        {SQLITE_ABORT, err::SyntaxError},
        {SQLITE_ABORT_ROLLBACK, err::SyntaxError},
        {SQLITE_SCHEMA, err::SyntaxError},
        {SQLITE_TOOBIG, err::SyntaxError},
        {SQLITE_MISMATCH, err::SyntaxError},
        {SQLITE_MISUSE, err::SyntaxError},
        {SQLITE_RANGE, err::SyntaxError},
        {SQLITE_AUTH, err::SyntaxError},
        {SQLITE_PERM, err::SyntaxError},
        {SQLITE_INTERNAL, err::SyntaxError},
    };
    // These run before the provoked failures, while the connection has no failed statement whose
    // message could colour the result.
    for (const auto& c : codes) {
        // sqlite3_errstr gives several extended codes the same text, so the number is added: 264
        // and 520 both read as a read-only database.
        SCOPED_TRACE(sqlite3_errstr(c.rc) + std::string(" ") + std::to_string(c.rc));
        EXPECT_EQ(engineNumberOf([&] { detail::raiseSqlite(raw.handle(), c.rc); }), c.expected);
        // The holder of a lock names the workstation; it changes no number.
        EXPECT_EQ(engineNumberOf([&] { detail::raiseSqlite(raw.handle(), c.rc, QStringLiteral("POSTE2")); }), c.expected);
    }

    // Each insert into T breaks one rule only: ('B', 2, 1) has a new Code and a valid Qte, and
    // meets just the Cle of row 'A'. The rows are refused, so the cases do not depend on one
    // another. The trigger's code alone stands for SyntaxError in the table above, so
    // IntegrityViolation has to come from the message. A plain SQLITE_ERROR is a SyntaxError there
    // too, while a missing table or column gets a number of its own here.
    const struct {
        const char* condition;
        std::function<void()> provoke;
        int expected;
    } provoked[] = {
        {"a key met twice", [&] { raw.run("INSERT INTO T VALUES ('A', 2, 2)"); }, err::DuplicateKey},
        {"a unique index met twice", [&] { raw.run("INSERT INTO T VALUES ('B', 2, 1)"); }, err::DuplicateKey},
        {"a required field left empty", [&] { raw.run("INSERT INTO T VALUES ('C', NULL, 3)"); }, err::NullNotAllowed},
        {"a check refused", [&] { raw.run("INSERT INTO T VALUES ('D', 0, 4)"); }, err::SyntaxError},
        {"a relation's trigger", [&] { raw.run("INSERT INTO Ligne VALUES ('X')"); }, err::IntegrityViolation},
        {"no such table", [&] { raw.run("SELECT * FROM Absente"); }, err::TableNotFound},
        {"a table made twice", [&] { raw.run("CREATE TABLE T (Code TEXT)"); }, err::TableExists},
        {"an index made twice", [&] { raw.run("CREATE INDEX Ix ON T (Cle)"); }, err::TableExists},
        {"no such column", [&] { raw.run("SELECT Nope FROM T"); }, err::QueryParameters},
        {"a syntax error", [&] { raw.run("SELEC Code FROM T"); }, err::SyntaxError},
        {"a function's own error",
         [&] { db->Execute(QStringLiteral("INSERT INTO Article (Code, Qte) VALUES ('Z', 7 Mod 0)")); }, 11},
        {"a file in a folder that does not exist",
         [&] { OpenDatabase(dir.filePath(QStringLiteral("nulle/part/Date.mdb"))); }, err::CannotOpenFile},
        {"a copy into a folder that does not exist",
         [&] { SnapshotDatabase(*db, dir.filePath(QStringLiteral("nulle/part/Copie.mdb"))); }, err::CannotOpenFile},
    };
    for (const auto& c : provoked) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(engineNumberOf(c.provoke), c.expected);
    }

    // An I/O error is told by what the system said of it. With a rollback
    // journal the write that fails is the statement's own, into the journal.
    FailingDisk disk;
    // The temporary folder is local, so the probe claims it is on the network to have the database
    // created with a rollback journal instead of WAL. It must be in place before CreateDatabase.
    SetNetworkFolderProbe([](const QString&) { return true; });
    // Created after disk is registered and while failWith_ is 0: its files get the replaced
    // methods, and the writes that make it go through.
    std::unique_ptr<Database> onDisk = CreateDatabase(dir.filePath(QStringLiteral("Disque.mdb")));
    // The probe is not tied to one database; cleared here, it cannot decide the journal of the
    // next one opened.
    SetNetworkFolderProbe({});
    createArticle(*onDisk);
    // The write fails with SQLITE_IOERR_WRITE in all eight cases, a code that alone means DiskIo.
    // ENOSPC giving DiskFull and EACCES giving ReadOnly show that the system's number was read.
    const struct {
        int systemError;
        int expected;
    } systemErrors[] = {
        {ENOSPC, err::DiskFull}, {EDQUOT, err::DiskFull}, {EFBIG, err::DiskFull}, {EROFS, err::ReadOnly},
        {EACCES, err::ReadOnly}, {EPERM, err::ReadOnly},  {EIO, err::DiskIo},     {ESTALE, err::DiskIo},
    };
    // Gives each attempt a new code, R1 to R8, so a duplicate key cannot hide the I/O error.
    int row = 0;
    for (const auto& c : systemErrors) {
        SCOPED_TRACE(std::strerror(c.systemError));
        disk.failWith(c.systemError);
        EXPECT_EQ(engineNumberOf([&] {
                      onDisk->Execute(QStringLiteral("INSERT INTO Article (Code) VALUES ('R%1')").arg(++row));
                  }),
                  c.expected);
        // Writes work again before the next round and before Close.
        disk.failWith(0);
    }
    // If an exception skips this line, onDisk still goes before disk, being declared after it.
    onDisk->Close();
}

// A key met twice in a file, by each way a row is written: the error names
// the engine's duplicate for the callers, and keeps SQLite's extended code,
// its message and the statement that failed for the journal.
TEST_F(ErrorMappingTest, ADuplicateKeyKeepsSqlitesWords)
{
    // 'A' is the key the writes below collide with; 'B' is the record one of them tries to rename
    // to it.
    addArticles({{"A", "a", "F", 1}, {"B", "b", "F", 2}});
    const struct {
        const char* way;
        std::function<void()> write;
        const char* statementStart;
    } ways[] = {
        {"an action query", [&] { db->Execute(QStringLiteral("INSERT INTO Article (Code) VALUES ('A')")); },
         "INSERT INTO"},
        {"a new record",
         [&] {
             auto rs = db->OpenRecordset(QStringLiteral("Article"), dbOpenTable);
             rs->AddNew();
             rs->Fields("Code").SetValue(QStringLiteral("A"));
             rs->Update();
         },
         "INSERT INTO"},
        {"a record changed",
         [&] {
             auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Article WHERE Code = 'B'"), dbOpenDynaset);
             rs->Edit();
             rs->Fields("Code").SetValue(QStringLiteral("A"));
             rs->Update();
         },
         "UPDATE"},
        {"a run of rows",
         [&] {
             // The 0 of SetText is the place in the column list given here, not in the table,
             // where Id comes before Code.
             RowWriter w(*db, QStringLiteral("Article"), {"Code"});
             w.SetText(0, QStringLiteral("A"));
             w.Append();
         },
         "INSERT"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // sqliteErrorOf has already recorded a failure when there is no error to look at; the
        // condition only guards the reads below.
        if (const auto e = sqliteErrorOf(w.write)) {
            EXPECT_EQ(e->number(), err::DuplicateKey);
            // The description is the engine's wording; SQLite's own is kept apart in
            // sqliteMessage.
            EXPECT_EQ(e->description(), errorText(err::DuplicateKey));
            // The layer's primary key on Code is a unique index to SQLite, hence 2067; a PRIMARY
            // KEY declared in the table, as RawDatabase has, gives SQLITE_CONSTRAINT_PRIMARYKEY,
            // 1555.
            EXPECT_EQ(e->extendedCode(), SQLITE_CONSTRAINT_UNIQUE);
            EXPECT_EQ(e->sqliteMessage(), QStringLiteral("UNIQUE constraint failed: Article.Code"));
            EXPECT_TRUE(e->statement().startsWith(QLatin1String(w.statementStart))) << e->statement().toStdString();
            EXPECT_TRUE(e->statement().contains(QLatin1String("Article"))) << e->statement().toStdString();
        }
    }
    // None of the refused writes may add a row, so the two from the start are what is left.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Code FROM Article ORDER BY Code"), dbOpenSnapshot);
    EXPECT_EQ(rs->RecordCount(), 2);
}

// A statement that does not prepare, a file that is no database and a copy
// that cannot be made keep SQLite's words too.
TEST_F(ErrorMappingTest, FailuresBesideTheRunOfAStatementKeepSqlitesWords)
{
    const QString text = dir.filePath(QStringLiteral("Texte.mdb"));
    {
        // A database's header over pages that are not.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes(8192, 'x');
        // The magic string is 15 characters and a NUL, so its length is given explicitly, and
        // replacing 16 bytes keeps the size at 8192. The bytes after it are 'x' (120), while a
        // real header has 1 or 2 in its version bytes, so SQLite reports SQLITE_NOTADB.
        bytes.replace(0, 16, QByteArray("SQLite format 3\0", 16));
        // f closes at the end of this block, so the bytes are in the file before OpenDatabase
        // reads it.
        f.write(bytes);
    }
    // Here code is the primary result code. A null statementPart means no statement text is
    // expected, as for the copy; otherwise the part has to occur in it.
    const struct {
        const char* failure;
        std::function<void()> run;
        int number;
        int code;
        const char* statementPart;
    } failures[] = {
        {"no such table", [&] { db->Execute(QStringLiteral("DELETE * FROM Absente")); }, err::TableNotFound,
         SQLITE_ERROR, "Absente"},
        {"no database behind the header", [&] { OpenDatabase(text); }, err::DatabaseCorrupt, SQLITE_NOTADB, ""},
        {"a copy into no folder",
         [&] { SnapshotDatabase(*db, dir.filePath(QStringLiteral("nulle/part/Copie.mdb"))); }, err::CannotOpenFile,
         SQLITE_CANTOPEN, nullptr},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.failure);
        try {
            f.run();
            ADD_FAILURE() << "no error";
        } catch (const SqliteError& e) {
            EXPECT_EQ(e.number(), f.number);
            // Masking makes a variant count as its family: SQLITE_CANTOPEN_ISDIR is 526, and 526 &
            // 0xFF is 14, SQLITE_CANTOPEN.
            EXPECT_EQ(e.extendedCode() & 0xFF, f.code);
            EXPECT_FALSE(e.sqliteMessage().isEmpty());
            if (f.statementPart)
                EXPECT_TRUE(e.statement().contains(QLatin1String(f.statementPart))) << e.statement().toStdString();
            else
                EXPECT_TRUE(e.statement().isEmpty()) << e.statement().toStdString();
        } catch (const runtime::RuntimeError& e) {
            // Reached when the error has an engine number but is not a SqliteError. The handler
            // above must come first, since a SqliteError is a RuntimeError too.
            ADD_FAILURE() << "SQLite's words lost: " << e.number() << ' ' << e.description().toStdString();
        }
    }
}
