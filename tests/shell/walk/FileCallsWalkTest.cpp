#include "DocumentEntry.h"
#include "InvoiceWalk.h"

#include "company/files/DataDirectory.h"
#include "company/lifecycle/OuvreSociete.h"
#include "core/startup/StartState.h"
#include "documents/footerwindow/frmDFPied.h"
#include "core/taskfile/Taches.h"
#include "platform/dao/sql/Translate.h"
#include "platform/dao/storage/Collation.h"
#include "shell/companylist/ChoisitDossier.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>
#include <unistd.h>

#include <iostream>
#include <map>
#include <mutex>
#include <set>

// Over a network folder every call on a file is a round trip: what a user
// action costs is the number of calls it makes on the shared data folder,
// its companies, postcodes, task file and settings, and on the folders
// above it that a look-up walks through. This binary starts itself again
// under strace, on a local folder in the network's journal, does the
// actions as a user does, and counts the calls each makes there against a
// ceiling. Beside each, it replays the statements the action ran, in the
// same transactions, on a bare SQLite connection to a copy of the files
// taken just before the action: what SQLite alone needs.
//
// By hand, over a mount, with the counts printed and the log kept:
//   FILE_CALLS_FOLDER=/mnt/share/me FILE_CALLS_LOG=/tmp/calls.log
//   build/tests/shell/walk/shell_walk_tests --gtest_filter='FileCallsWalkTest.*'
namespace {

const char* const kChildVariable = "FILE_CALLS_CHILD";
// Calls on this made-up folder tell the log where each action begins.
const char* const kMark = "/@@file-calls/";

void mark(const QString& what)
{
    ::access((QByteArray(kMark) + what.toUtf8()).constData(), F_OK);
}

// One run of a statement: its text as run, and the rows it gave.
struct StatementRun {
    QString file;
    QByteArray sql;
    int rows = 0;
};

// What the program's connections run while an action lasts, caught on
// every connection SQLite opens in this process.
struct StatementLog {
    std::mutex mutex;
    bool on = false;
    std::vector<StatementRun> runs;
    std::map<sqlite3_stmt*, size_t> current;
    std::set<QString> opened;   // the files the action opened a connection to

    static StatementLog& get()
    {
        static StatementLog log;
        return log;
    }
    static int traced(unsigned type, void*, void* p, void* x)
    {
        StatementLog& log = get();
        std::lock_guard lock(log.mutex);
        if (!log.on)
            return 0;
        auto* stmt = static_cast<sqlite3_stmt*>(p);
        if (type == SQLITE_TRACE_STMT) {
            // Statements of triggers come as comments: they run inside theirs.
            if (qstrncmp(static_cast<const char*>(x), "--", 2) == 0)
                return 0;
            char* expanded = sqlite3_expanded_sql(stmt);
            const char* file = sqlite3_db_filename(sqlite3_db_handle(stmt), "main");
            log.runs.push_back({QString::fromUtf8(file ? file : ""), QByteArray(expanded ? expanded : ""), 0});
            sqlite3_free(expanded);
            log.current[stmt] = log.runs.size() - 1;
        } else if (type == SQLITE_TRACE_ROW) {
            if (auto it = log.current.find(stmt); it != log.current.end())
                ++log.runs[it->second].rows;
        }
        return 0;
    }
    static int install(sqlite3* db, char**, const sqlite3_api_routines*)
    {
        {
            StatementLog& log = get();
            std::lock_guard lock(log.mutex);
            const char* file = sqlite3_db_filename(db, "main");
            if (log.on && file)
                log.opened.insert(QString::fromUtf8(file));
        }
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, traced, nullptr);
        return SQLITE_OK;
    }
    std::vector<StatementRun> take(std::set<QString>* openedMeanwhile)
    {
        std::lock_guard lock(mutex);
        on = false;
        current.clear();
        *openedMeanwhile = std::exchange(opened, {});
        return std::exchange(runs, {});
    }
};

// Bare SQLite on copies of the data folder's databases (its own and its
// companies'), in the network's journal.
class RawSide {
public:
    RawSide(QString dataFolder, QString rawFolder)
        : from_(std::move(dataFolder)), to_(std::move(rawFolder))
    {
    }
    ~RawSide() { close(); }
    // Copies the files as they stand, before each action: what the action
    // writes is then written on the raw side too.
    void copy()
    {
        close();
        QDir(to_).removeRecursively();
        QDirIterator files(from_, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString copied = to_ + QDir(from_).relativeFilePath(file);
            QDir().mkpath(QFileInfo(copied).absolutePath());
            QFile::copy(file, copied);
        }
    }
    // Opens now, outside any action, the copy of every file the action
    // used, its schema read as the program's open connections have it; a
    // file the action itself opened is opened by the replay, counted as
    // the program's opening is.
    void openFor(const std::vector<StatementRun>& runs, const std::set<QString>& openedByAction)
    {
        for (const StatementRun& r : runs) {
            if (openedByAction.count(r.file)) {
                planned_.insert(r.file);
                continue;
            }
            if (sqlite3* db = connectionTo(r.file))
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        for (const QString& file : planned_)
            copiedPath(file);
    }
    // The program's transactions as it ran them; the reads it made outside
    // any, all in one read transaction: the least SQLite needs for them.
    void replay(const std::vector<StatementRun>& runs)
    {
        std::set<sqlite3*> reading;
        const auto endReading = [&](sqlite3* db) {
            if (reading.erase(db))
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        };
        for (const StatementRun& r : runs) {
            sqlite3* db = connectionTo(r.file);
            if (!db || r.sql.startsWith("ATTACH") || r.sql.startsWith("DETACH"))
                continue;
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, r.sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                ++failed;
                continue;
            }
            const QByteArray verb = r.sql.trimmed().left(9).toUpper();
            const bool control = verb.startsWith("BEGIN") || verb.startsWith("SAVEPOINT") || verb.startsWith("COMMIT")
                || verb.startsWith("END") || verb.startsWith("ROLLBACK") || verb.startsWith("RELEASE");
            if (control || !sqlite3_stmt_readonly(st))
                endReading(db);
            else if (sqlite3_get_autocommit(db) && reading.insert(db).second)
                sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            // As many rows as the program read, and the step that ends there.
            for (int i = 0; i <= r.rows && sqlite3_step(st) == SQLITE_ROW; ++i) {
            }
            sqlite3_finalize(st);
        }
        for (sqlite3* db : std::set<sqlite3*>(reading))
            endReading(db);
    }
    int failed = 0;

private:
    void close()
    {
        for (auto& [file, db] : open_)
            if (db)
                sqlite3_close_v2(db);
        open_.clear();
        copies_.clear();
        planned_.clear();
    }
    // The copy of a file of the data folder; empty for any other. Looked up
    // once, before the count, which would meet these calls.
    QString copiedPath(const QString& file)
    {
        if (auto it = copies_.find(file); it != copies_.end())
            return it->second;
        const QString copied = to_ + QDir(from_).relativeFilePath(file);
        const bool ours = !file.isEmpty()
            && QFileInfo(file).absoluteFilePath().startsWith(QDir(from_).absolutePath() + QLatin1Char('/'))
            && QFileInfo::exists(copied);
        return copies_[file] = ours ? copied : QString();
    }
    sqlite3* connectionTo(const QString& file)
    {
        if (auto it = open_.find(file); it != open_.end())
            return it->second;
        const QString copied = copiedPath(file);
        if (copied.isEmpty()) {
            open_[file] = nullptr;
            return nullptr;
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(copied).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_create_collation_v2(db, dao::kCollationName, SQLITE_UTF8, nullptr,
                                    [](void*, int na, const void* a, int nb, const void* b) {
                                        return dao::collation::compare(a, na, b, nb);
                                    },
                                    nullptr);
        dao::sql::registerFunctions(db);
        for (const char* p : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA cache_size=-32768"})
            sqlite3_exec(db, p, nullptr, nullptr, nullptr);
        open_[file] = db;
        return db;
    }

    QString from_;
    QString to_;
    std::map<QString, sqlite3*> open_;
    std::map<QString, QString> copies_;
    std::set<QString> planned_;
};

class FileCallsWalkChildTest : public DocumentEntryTest {
protected:
    // The action between its marks, then the same statements on the raw side.
    void action(const char* name, const std::function<void()>& doIt)
    {
        raw_->copy();
        texts_.clear();
        {
            std::lock_guard lock(StatementLog::get().mutex);
            StatementLog::get().on = true;
        }
        // The program idle before and after, as between a user's keys (60 ms
        // apart when typed fast). A mount that keeps whole seconds has a
        // settings file written in the last two read again: a user's next
        // action comes later than that.
        QTest::qWait(qEnvironmentVariableIsSet("FILE_CALLS_FOLDER") ? 2100 : 60);
        mark(QStringLiteral("program/") + QLatin1String(name));
        // Handled inside the event loop, as the program handles a key.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            doIt();
            loop.quit();
        });
        loop.exec();
        QTest::qWait(20);
        mark(QStringLiteral("end"));
        std::set<QString> opened;
        const std::vector<StatementRun> runs = StatementLog::get().take(&opened);
        std::cout << "@@" << name << " told " << texts_.join(QLatin1Char('|')).toStdString() << std::endl;
        raw_->openFor(runs, opened);
        mark(QStringLiteral("raw/") + QLatin1String(name));
        raw_->replay(runs);
        mark(QStringLiteral("end"));
        std::cout << "@@" << name << " statements " << runs.size() << std::endl;
        if (qEnvironmentVariableIsSet("FILE_CALLS_STATEMENTS"))
            for (const StatementRun& r : runs)
                std::cout << "@@  " << QFileInfo(r.file).fileName().toStdString() << " | " << r.rows << " | "
                          << r.sql.left(200).toStdString() << std::endl;
    }

    std::unique_ptr<RawSide> raw_;
};

// The actions as a contractor does them, each counted alone.
TEST_F(FileCallsWalkChildTest, Actions)
{
    if (qEnvironmentVariable(kChildVariable).isEmpty())
        GTEST_SKIP() << "runs only under strace, started by FileCalls";
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StatementLog::install));
    modal::ScopedResponder<messages::MessageRequest> answers([this](const messages::MessageRequest& r) {
        texts_ << r.text();
        return r.escapeIndex() >= 0 ? r.escapeIndex() + 1 : (r.defaultIndex() >= 0 ? r.defaultIndex() + 1 : 1);
    });
    frmMenu& w = start();
    const QString dossier = currentFolderName();
    ASSERT_FALSE(dossier.isEmpty());
    const QString folder = QDir(startup::dataDirectory()).canonicalPath() + QLatin1Char('/');
    const QString rawFolder = root.path() + QStringLiteral("/raw-sqlite/");
    mark(QStringLiteral("folder") + folder);
    mark(QStringLiteral("rawfolder") + QDir(root.path()).canonicalPath() + QStringLiteral("/raw-sqlite/"));

    // The company closed, then chosen again in the list of companies.
    FermeSociete();
    EffaceTachesPoste();
    raw_ = std::make_unique<RawSide>(folder, rawFolder);
    action("company_open", [&] { ChoisitDossier(dossier, false); });
    ASSERT_EQ(currentFolderName(), dossier);
    closeAllButMain();

    // Fiches > Clients: the list, then Insert for a new customer's record.
    lists::frmZUVListe* list = nullptr;
    action("customer_list_open", [&] {
        w.action(QStringLiteral("FicCli"), 0)->trigger();
        settle();
        list = shown<lists::frmZUVListe>();
    });
    ASSERT_TRUE(list) << shownInstead().toStdString();
    QApplication::setActiveWindow(list);
    // A record opened and left once before: the one counted is opened as
    // a user opens the next one, the settings it records at its first
    // opening already there.
    key(list->page(), Qt::Key_Insert);
    ASSERT_TRUE(shown<frmClient>()) << shownInstead().toStdString();
    key(shown<frmClient>()->Saisie[frmClient::kNom], Qt::Key_Escape);
    settle();
    ASSERT_FALSE(shown<frmClient>()) << shownInstead().toStdString();
    QApplication::setActiveWindow(list);
    frmClient* fiche = nullptr;
    action("customer_record_open", [&] {
        key(list->page(), Qt::Key_Insert);
        fiche = shown<frmClient>();
    });
    ASSERT_TRUE(fiche) << shownInstead().toStdString();
    if (fiche->Saisie[frmClient::kCode]->Text().trimmed().isEmpty())
        typeIn(fiche->Saisie[frmClient::kCode], QStringLiteral("COMPTE1"));
    typeIn(fiche->Saisie[frmClient::kNom], QStringLiteral("Compte des appels"));
    action("customer_save", [&] { key(fiche->Saisie[frmClient::kNom], Qt::Key_F2); });
    closeAllButMain();

    // Fiches > Articles, a page down.
    w.action(QStringLiteral("FicArt"), 0)->trigger();
    settle();
    auto* articles = shown<lists::frmZUVListe>();
    ASSERT_TRUE(articles) << shownInstead().toStdString();
    QApplication::setActiveWindow(articles);
    action("list_page_down", [&] { key(articles->page(), Qt::Key_PageDown); });
    action("list_to_end", [&] { key(articles->page(), Qt::Key_End, Qt::ControlModifier); });
    closeAllButMain();

    // An estimate for that customer, one line typed, its body saved (Ctrl+F2).
    w.action(QStringLiteral("QuotDev"), 0)->trigger();
    settle();
    auto* header = shown<frmDFEntete>();
    ASSERT_TRUE(header) << shownInstead().toStdString();
    QApplication::setActiveWindow(header->window());
    typeIn(header->field(HeaderField::CodeClient), QStringLiteral("COMPTE1"));
    key(focusIn(header), Qt::Key_F2);
    frmDFCorps* corps = frmDFCorps::of(header);
    ASSERT_TRUE(corps) << shownInstead().toStdString();
    typeCell(corps, 1, 1, QStringLiteral("ANTIM"));
    typeCell(corps, 1, 14, QStringLiteral("3"));
    action("estimate_body_save", [&] { key(focusIn(corps), Qt::Key_F2, Qt::ControlModifier); });
    closeAllButMain();

    // An invoice's footer, a deposit typed, validated by F2, which writes
    // the invoice; the edition it then asks for is left by Esc.
    ModalCloser closer;
    QWidget* body = openInvoiceBody(w, QStringLiteral("FA26004"));
    ASSERT_TRUE(body) << shownInstead().toStdString();
    key(body->focusWidget() ? body->focusWidget() : body, Qt::Key_F2);
    auto* footer = qobject_cast<frmDFPied*>(shownWindow("frmDFPied"));
    ASSERT_TRUE(footer) << shownInstead().toStdString();
    QApplication::setActiveWindow(footer->window());
    typeIn(footer->field(FooterField::Acompte), QStringLiteral("100"));
    action("invoice_footer_validate", [&] { key(focusIn(footer), Qt::Key_F2); });
    QVariant deposit;
    dao::ReadRows(*companyDatabase(), QStringLiteral("SELECT Acompte FROM Facture WHERE Code = 'FA26004'"),
                  [&](const dao::RowReader& row) { deposit = row.Value(0); });
    EXPECT_DOUBLE_EQ(deposit.toDouble(), 100.0) << "the footer wrote no invoice";
    closeAllButMain();
    std::cout << "@@raw statements refused " << raw_->failed << std::endl;
}

} // namespace

namespace {

const char* const kActions[] = {"company_open",   "customer_list_open", "customer_record_open",   "customer_save",
                                "list_page_down", "list_to_end",        "estimate_body_save", "invoice_footer_validate"};

// Calls on the data folder (and the folders above it) per action, in the
// network's journal on a local folder, against raw SQLite doing the same
// reads and commits on copies taken just before, opening in the count the
// files the action opened: company 893 / 737, customer list 99 / 97,
// customer record 17 / 12, customer saved 85 / 65, page down 0 / 0, list
// to its end 7 / 19, estimate body 73 / 83, invoice footer written 151 /
// 141; with room for a read the hold's age lets go on a loaded machine.
// Before, with the raw side's openings left out of its count: 1004 / 642,
// 100 / 97, 19 / 12, 86 / 65, 0 / 0, 7 / 19, 73 / 83, 153 / 141.
const std::map<QString, int> kCeilings = {
    {QStringLiteral("company_open"), 950},      {QStringLiteral("customer_list_open"), 115},
    {QStringLiteral("customer_record_open"), 22}, {QStringLiteral("customer_save"), 100},
    {QStringLiteral("list_page_down"), 12},      {QStringLiteral("list_to_end"), 20},
    {QStringLiteral("estimate_body_save"), 85},  {QStringLiteral("invoice_footer_validate"), 175},
};

// Every call on a path, and those on a descriptor a file can have (the
// waits on the event loop's descriptors left out: they would fill the log).
const char* const kTraced = "trace=%file,read,write,pread64,pwrite64,readv,writev,preadv,pwritev,close,fstat,"
                            "newfstatat,fcntl,flock,fsync,fdatasync,fstatfs,ftruncate,fallocate,lseek,getdents64,"
                            "mmap,dup,dup2,dup3,ioctl";

struct Counts {
    int total = 0;
    std::map<QString, int> byCall;
};

// Whether a call of the log names a folder that holds `folder`: a look-up
// walking down from the root goes through them.
bool namesFolderAbove(const QByteArray& line, const QByteArray& folder)
{
    const qsizetype open = line.indexOf('"');
    const qsizetype close = open < 0 ? -1 : line.indexOf('"', open + 1);
    if (close < 0)
        return false;
    QByteArray path = line.mid(open + 1, close - open - 1);
    if (!path.startsWith('/'))
        return false;
    if (!path.endsWith('/'))
        path += '/';
    return folder.startsWith(path);
}

// The calls of the strace log, per action and side ("program" or "raw"),
// on paths or descriptors under the folder each side works in or on the
// folders above it.
std::map<QString, Counts> countCalls(const QString& logPath, QString* problem)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("no strace log at ") + logPath;
        return {};
    }
    const QByteArray marker(kMark);
    QByteArray folder, rawFolder, current;
    std::map<QString, Counts> counts;
    while (!log.atEnd()) {
        const QByteArray line = log.readLine();
        if (const qsizetype at = line.indexOf(marker); at >= 0) {
            const qsizetype from = at + marker.size();
            const QByteArray what = line.mid(from, line.indexOf('"', from) - from);
            if (what.startsWith("folder"))
                folder = what.mid(6);
            else if (what.startsWith("rawfolder"))
                rawFolder = what.mid(9);
            else if (what != "end")
                counts[QString::fromUtf8(what)];
            if (!what.startsWith("folder") && !what.startsWith("rawfolder"))
                current = what == "end" ? QByteArray() : what;
            continue;
        }
        // A call cut in two by another thread is counted once, where its arguments are.
        if (current.isEmpty() || line.contains("resumed>"))
            continue;
        const QByteArray& where = current.startsWith("raw/") ? rawFolder : folder;
        if (where.isEmpty() || !(line.contains(where) || namesFolderAbove(line, where)))
            continue;
        // "pid call(arguments) = result"
        const QByteArray rest = line.mid(line.indexOf(' ') + 1);
        const QByteArray call = rest.left(rest.indexOf('(')).trimmed();
        Counts& c = counts[QString::fromUtf8(current)];
        ++c.total;
        ++c.byCall[QString::fromUtf8(call)];
    }
    if (folder.isEmpty())
        *problem = QStringLiteral("the log holds none of the program's marks: strace saw nothing");
    return counts;
}

} // namespace

TEST(FileCallsWalkTest, EachUserActionStaysUnderItsCeiling)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace counts the calls: scripts/setup.sh installs it";
    const QString given = qEnvironmentVariable("FILE_CALLS_FOLDER");
    QTemporaryDir scratch((given.isEmpty() ? QDir::tempPath() : given) + QStringLiteral("/file-calls-XXXXXX"));
    ASSERT_TRUE(scratch.isValid());
    QString logPath = qEnvironmentVariable("FILE_CALLS_LOG");
    if (logPath.isEmpty())
        logPath = scratch.filePath(QStringLiteral("strace.log"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    // A local folder in the network's journal; a folder given is measured as it is.
    if (given.isEmpty())
        env.insert(QStringLiteral("VELMAROT_ROLLBACK_JOURNAL"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-e"),
                         QString::fromLatin1(kTraced), QStringLiteral("-o"), logPath,
                         QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=FileCallsWalkChildTest.Actions")});
    ASSERT_TRUE(child.waitForStarted()) << "strace did not start";
    ASSERT_TRUE(child.waitForFinished(600000)) << "the actions under strace did not end";
    const QByteArray output = child.readAll();
    // strace refused the tracing (ptrace denied) or an action failed: never a pass.
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith("@@"))
            std::cout << line.constData() << std::endl;

    QString problem;
    const std::map<QString, Counts> counts = countCalls(logPath, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    for (const char* name : kActions) {
        const QString action = QString::fromLatin1(name);
        const auto program = counts.find(QStringLiteral("program/") + action);
        ASSERT_NE(program, counts.end()) << name << ": the action's mark is not in the log";
        const auto raw = counts.find(QStringLiteral("raw/") + action);
        const int rawTotal = raw == counts.end() ? 0 : raw->second.total;
        QStringList calls;
        for (const auto& [call, n] : program->second.byCall)
            calls << QStringLiteral("%1 %2").arg(call).arg(n);
        std::cout << name << ": " << program->second.total << " calls, raw SQLite " << rawTotal << " ("
                  << calls.join(QStringLiteral(", ")).toStdString() << ")" << std::endl;
        if (given.isEmpty()) {
            EXPECT_LE(program->second.total, kCeilings.at(action)) << name << ": " << calls.join(", ").toStdString();
        }
    }
}
