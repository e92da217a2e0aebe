// What a user waits for when the data folder is shared over the network,
// against the same on the local disk: the start to the main window with
// its company, opening the company again, the customer list to its end and
// saving a 200-line estimate's body. Each side is a workstation of its own,
// a process started on its folder as the program is (userview::runSession);
// its times are those the process measured, the start from its launch.
// The processor times printed are the bench's own, waiting: not the sessions'.
//
// The shared side lies under USER_VIEW_FOLDER (a network mount; a local
// temporary folder when unset, as in CI), the local side under the
// temporary folder; each round runs a session on each side, one after the
// other. By hand, over a mount:
//   USER_VIEW_FOLDER=/mnt/share/me build/bench/userview/bench_userview --benchmark_repetitions=3
#include "userview/Session.h"

#include "support/LargeEstimate.h"
#include "support/Pairs.h"
#include "support/RawSqlite.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The customers a company in use holds beside the demonstration's.
constexpr int kCustomers = 2000;

enum Action { Start, CompanyOpen, CustomerListToEnd, EstimateBodySave, kActionCount };
const char* const kActionNames[kActionCount] = {"start", "company_open", "customer_list_to_end", "estimate_body_save"};

using Times = std::array<double, kActionCount>; // seconds

// A workstation's folders: its data folder (the shared one or the local
// one), and its home and runtime folders, always local.
struct Side {
    QString data;
    QString home;
    QString runtime;
    QString company; // the folder of the company the start opened
    std::vector<Times> sessions;
    std::array<std::size_t, kActionCount> used{};
};

bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

// One session on a side; empty when it ran through, else why it did not.
QString runSession(Side& side, bool seed, Times* times)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), side.home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), side.home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), side.runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMAROT_START_REPORT"), QStringLiteral("1"));
    env.insert(QStringLiteral("USER_VIEW_SESSION"), seed ? QStringLiteral("seed") : QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QStringLiteral("/CH:") + side.data + QLatin1Char('/')});
    QElapsedTimer clock;
    clock.start();
    p.start();
    if (!p.waitForStarted())
        return QStringLiteral("the session did not start");
    QByteArray out;
    bool started = false;
    const int patience = seed ? 600000 : 120000;
    while (!started && clock.elapsed() < patience) {
        if (!p.canReadLine() && !p.waitForReadyRead(200) && p.state() == QProcess::NotRunning)
            break;
        while (p.canReadLine()) {
            const QByteArray line = p.readLine();
            out += line;
            if (line.startsWith("velmarot: main window shown with company")) {
                (*times)[Start] = clock.nsecsElapsed() / 1e9;
                started = true;
                break;
            }
        }
    }
    if (!p.waitForFinished(patience))
        p.kill();
    out += p.readAllStandardOutput();
    const QByteArray err = p.readAllStandardError().right(2000);
    if (!started)
        return QStringLiteral("no start line: ") + QString::fromUtf8(out.right(2000) + err);
    QString why;
    int reported = 0;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("@@error "))
            why = QString::fromUtf8(line.mid(8));
        if (line.startsWith("@@company "))
            side.company = QString::fromUtf8(line.mid(10)).trimmed();
        for (int a = Start + 1; a < kActionCount; ++a)
            if (line.startsWith(QByteArray("@@") + kActionNames[a] + ' ')) {
                (*times)[a] = line.mid(line.indexOf(' ') + 1).toLongLong() / 1e9;
                ++reported;
            }
    }
    if (!why.isEmpty())
        return why;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("the session ended with status %1: ").arg(p.exitCode()) + QString::fromUtf8(err);
    if (!seed && reported != kActionCount - 1)
        return QStringLiteral("the session timed %1 actions of %2").arg(reported).arg(kActionCount - 1);
    return {};
}

// The demonstration company as the first start makes it, in use: a euro
// company, more customers, and an estimate of 200 lines (two sections of a
// work, its components and supplies) for its first customer.
QString fillCompany(const QString& company)
{
    const bench::LargeEstimate estimate(2);
    sqlite3* db = bench::openRawSqlite(company);
    try {
        bench::execRaw(db, "BEGIN");
        bench::execRaw(db, "UPDATE DefSte SET DossierEuro = -1");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Client (Code, Nom) VALUES (?, ?)", -1, &st, nullptr);
        for (int i = 0; i < kCustomers; ++i) {
            const QByteArray code = QStringLiteral("BC%1").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
            const QByteArray name = QStringLiteral("Client de mesure %1").arg(i).toUtf8();
            sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, name.constData(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        bench::execRaw(db, "COMMIT");
        const QByteArray attach = "ATTACH '" + QFile::encodeName(estimate.path).replace('\'', "''") + "' AS le";
        bench::execRaw(db, attach.constData());
        const QByteArray code = userview::kEstimate.toUtf8();
        bench::execRaw(db, "BEGIN");
        bench::execRaw(db, "INSERT INTO Devis SELECT * FROM le.Devis");
        bench::execRaw(db, "INSERT INTO DevisLigne SELECT * FROM le.DevisLigne");
        bench::execRaw(db, ("UPDATE Devis SET Code = '" + code + "', Date = (SELECT max(Date) FROM Devis), CalculEuro = -1, DossierEuro = -1, "
                            "CodeClient = (SELECT min(Code) FROM Client WHERE Code NOT LIKE 'BC%'), "
                            "Nom = (SELECT Nom FROM Client WHERE Code = (SELECT min(Code) FROM Client WHERE Code NOT LIKE 'BC%')) "
                            "WHERE Code = 'BENCH'")
                               .constData());
        bench::execRaw(db, ("UPDATE DevisLigne SET Code = '" + code + "' WHERE Code = 'BENCH'").constData());
        bench::execRaw(db, "COMMIT");
        bench::execRaw(db, "DETACH le");
    } catch (const std::exception& e) {
        sqlite3_close_v2(db);
        return QString::fromUtf8(e.what());
    }
    sqlite3_close_v2(db);
    return {};
}

struct Folders {
    QTemporaryDir local;
    std::unique_ptr<QTemporaryDir> shared;
    Side localSide;
    Side sharedSide;
    QString problem;

    Folders()
    {
        const QString given = qEnvironmentVariable("USER_VIEW_FOLDER");
        shared = std::make_unique<QTemporaryDir>((given.isEmpty() ? QDir::tempPath() : given)
                                                 + QStringLiteral("/user-view-XXXXXX"));
        if (!local.isValid() || !shared->isValid()) {
            problem = QStringLiteral("no temporary folder under ") + (given.isEmpty() ? QDir::tempPath() : given);
            return;
        }
        Side seed = side(local.path() + QStringLiteral("/seed"), local.path() + QStringLiteral("/seed"));
        Times ignored{};
        if (problem = runSession(seed, true, &ignored); !problem.isEmpty()) {
            problem = QStringLiteral("the first start: ") + problem;
            return;
        }
        const QString company = seed.data + QLatin1Char('/') + seed.company + QStringLiteral("/Pradel.mdb");
        if (seed.company.isEmpty() || !QFile::exists(company)
            || QFile::exists(seed.data + QStringLiteral("/demo-unfinished"))) {
            problem = QStringLiteral("the first start left no whole company");
            return;
        }
        if (problem = fillCompany(company); !problem.isEmpty())
            return;
        localSide = side(local.path() + QStringLiteral("/local"), local.path() + QStringLiteral("/local"));
        sharedSide = side(shared->path(), local.path() + QStringLiteral("/shared"));
        for (const Side* s : {&localSide, &sharedSide})
            if (!copyTree(seed.data, s->data) || !copyTree(seed.home, s->home)) {
                problem = QStringLiteral("the company could not be copied to ") + s->data;
                return;
            }
    }

    // A side whose data folder is under `data`, its own under `own`.
    Side side(const QString& data, const QString& own)
    {
        Side s;
        s.data = data + QStringLiteral("/data");
        s.home = own + QStringLiteral("/home");
        s.runtime = own + QStringLiteral("/run");
        QDir().mkpath(s.data);
        QDir().mkpath(s.home + QStringLiteral("/.config"));
        QDir().mkpath(s.runtime);
        QFile::setPermissions(s.runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return s;
    }
};

Folders& folders()
{
    static Folders f;
    return f;
}

// Each round's first benchmark of a side runs a session there; the others
// of the round take their action's time from it.
void BM_Action(benchmark::State& state, Action action, bool shared)
{
    Folders& f = folders();
    if (!f.problem.isEmpty()) {
        state.SkipWithError(f.problem.toStdString().c_str());
        return;
    }
    Side& side = shared ? f.sharedSide : f.localSide;
    for (auto _ : state) {
        if (side.used[action] == side.sessions.size()) {
            Times times{};
            if (const QString why = runSession(side, false, &times); !why.isEmpty()) {
                state.SkipWithError(why.toStdString().c_str());
                break;
            }
            side.sessions.push_back(times);
        }
        state.SetIterationTime(side.sessions[side.used[action]++][action]);
    }
}

const bool registered = [] {
    const char* const names[kActionCount] = {"Start", "CompanyOpen", "CustomerListToEnd", "EstimateBodySave"};
    for (int a = 0; a < kActionCount; ++a)
        for (const bool shared : {false, true}) {
            const std::string name = std::string(names[a]) + (shared ? "Shared" : "Local");
            benchmark::RegisterBenchmark(name.c_str(), BM_Action, Action(a), shared)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    for (const char* name : names)
        bench::comparePair({std::string(name) + "Shared", {std::string(name) + "Local"}});
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("USER_VIEW_SESSION"))
        return userview::runSession();
    return bench::runBenchmarks(argc, argv);
}
