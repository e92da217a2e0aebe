/*
 * Repeats a database write while another workstation's lock stops it, and turns other failures
 * into a result and, unless silent, a message. runLockedWrite sorts each error number with isDone
 * and isLockConflict; a conflict goes to waitForLock, which pauses, shows the wait in the status
 * line and after a time asks the user. The two install functions give the database layer the same
 * question and notice for its own waits. The retry pause and the saved status text are shared by
 * the whole process.
 */
#include "core/tables/LockedWrite.h"

#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/StatusPanel.h"
#include "core/messages/WindowHooks.h"
#include "core/taskfile/LockWait.h"
#include "core/taskfile/TaskContext.h"
#include "core/tables/LockWaitNotice.h"
#include "core/tables/LocksBlock.h"
#include "platform/dao/Database.h"
#include "platform/dao/LockWaitOn.h"
#include "platform/dao/Engine.h"
#include "platform/dao/LockWaitClock.h"
#include "platform/runtime/RuntimeError.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <exception>
#include <optional>
#include <initializer_list>

namespace {

const QString kWaitState = QStringLiteral("Transaction en cours, veuillez patienter ... ");
const QString kUpdatedElsewhere = QStringLiteral("!# Les données ont été mises à jour par une autre tâche.");
const QString kUpdateTitle = QStringLiteral("Mise à jour");

bool among(int n, std::initializer_list<int> list)
{
    for (int x : list)
        if (x == n)
            return true;
    return false;
}

// Adjusts the general list to the operation: 3009 is waited for when a table is deleted, and 3197
// fails at once in a record update but is retried in a commit.
bool isLockConflict(int n, WriteKind kind)
{
    if (kind == WriteKind::TableDelete && n == 3009)
        return true;
    // A record changed elsewhere since it was read is no lock: written
    // again it would overwrite that change.
    if (kind == WriteKind::RecordUpdate && n == 3197)
        return false;
    return tables::isLockConflict(n);
}

// Some errors mean that the aim is already reached. Deleting a record that is already erased
// (3167) succeeds, while the same number in an update is a failure with its own message.
bool isDone(int n, WriteKind kind)
{
    if (n == 0)
        return true;
    switch (kind) {
    case WriteKind::RecordDelete:
        return n == 3167;
    case WriteKind::TableDelete:
        return n == 3265 || n == 3011;
    case WriteKind::Commit:
    case WriteKind::Rollback:
        return n == 3034;
    default:
        return false;
    }
}

QString tagOf(WriteKind kind)
{
    switch (kind) {
    case WriteKind::RecordUpdate:
        return QStringLiteral(" (T_UA)");
    case WriteKind::RecordDelete:
        return QStringLiteral(" (T_DA)");
    case WriteKind::TableDelete:
        return QStringLiteral(" (T_DTDA)");
    case WriteKind::TableAppend:
        return QStringLiteral(" (T_ATDA)");
    case WriteKind::Commit:
        return QStringLiteral(" (T_CA)");
    case WriteKind::Rollback:
        return QStringLiteral(" (T_RA)");
    }
    return QString();
}

// The messages shared by every write, or an empty text when the number
// has none for that operation.
QString specialMessage(int n, WriteKind kind)
{
    if (kind != WriteKind::RecordUpdate && kind != WriteKind::Commit)
        return QString();
    if (n == 3022 || (n == 3197 && kind == WriteKind::RecordUpdate))
        return kUpdatedElsewhere;
    if (n == 3167)
        return kind == WriteKind::RecordUpdate
            ? QStringLiteral("!#Les données à mettre à jour@ ont été effacées par une autre tâche.")
            : QStringLiteral("!# Les données à mettre à jour@ont été effacées par une autre tâche.");
    return QString();
}

// Takes the station from the engine's words: "ordinateur 'POSTE3'" gives "par le poste POSTE3.".
// Without a closing quote the rest of the text is the name; a blank name falls back to the general
// phrase.
QString holderOf(const QString& engineText, bool hasText)
{
    if (!hasText)
        return QStringLiteral("par un ou plusieurs autres postes.");
    const QString marker = QStringLiteral("ordinateur '");
    const qsizetype at = engineText.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const qsizetype from = at + marker.size();
        const qsizetype end = engineText.indexOf(QLatin1Char('\''), from);
        const QString name = engineText.mid(from, end < 0 ? -1 : end - from).trimmed();
        if (!name.isEmpty())
            return QStringLiteral("par le poste ") + name + QLatin1Char('.');
    }
    return QStringLiteral("par un autre poste.");
}

QString statusCaption()
{
    messages::StatusPanel* panel = messages::statusPanel();
    // Without a panel the saved text is empty.
    return panel ? panel->caption() : QString();
}

// The status line's text before the layer's wait showed, while it shows.
std::optional<QString>& statusBeforeWait()
{
    static std::optional<QString> saved;
    return saved;
}

double& pauseSeconds()
{
    static double s = 2;
    return s;
}

} // namespace

namespace tables {

bool isLockConflict(int n)
{
    return among(n, {3046, 3158, 3186, 3187, 3188, 3189, 3197, 3202, 3211, 3212, 3218, 3260, 3261, 3262, 3263});
}

// Zero or a negative pause becomes 2 seconds, as the retry loops would otherwise run without rest.
void setRetryPause(double seconds) { pauseSeconds() = seconds > 0 ? seconds : 2; }
double retryPause() { return pauseSeconds(); }

void installLockWaitOn()
{
    dao::SetLockWaitOn([] {
        // The question belongs to the thread of the windows; elsewhere the
        // conflict goes to the caller, as it did.
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread())
            return dao::LockWaits();
        // Each waiter carries its own start time; "mutable" lets waitForLock move it forward when
        // the user chooses to go on waiting.
        return dao::LockWaits([since = lockWaitEnvironment().nowMs()](const QString& engineText) mutable {
            return waitForLock(since, engineText, true);
        });
    });
}

void installLockWaitNotice()
{
    dao::SetLockWaitNotice([](const QString&) {
        // The status line belongs to the thread of the windows.
        QCoreApplication* app = QCoreApplication::instance();
        // A saved text also marks the notice as showing. Without this test a second notice would
        // save the wait text itself as the one to give back.
        if (statusBeforeWait() || !app || QThread::currentThread() != app->thread())
            return;
        statusBeforeWait() = statusCaption();
        AfficheEtat(kWaitState);
        // Given back once the event loop runs again: the user's action is over.
        QTimer::singleShot(0, app, [] {
            const QString saved = statusBeforeWait().value_or(QString());
            statusBeforeWait().reset();
            // A text shown in the meantime is newer than the saved one and is left in place.
            if (statusCaption() == kWaitState)
                AfficheEtat(saved);
        });
    });
}

QString applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Velmarot") : name;
}

} // namespace tables

// True means try again, false that the user interrupted. The caller sets `since` to the start of
// its wait and passes the same variable at each conflict.
bool waitForLock(qint64& since, const QString& engineText, bool hasText)
{
    LockWaitEnvironment& env = lockWaitEnvironment();
    // Read locks kept during the pause could hold up the very station being waited for. Inside a
    // locks block they are left alone.
    if (tables::lockBlockDepth() == 0)
        tables::releaseReadLocks();
    // The pause comes before any question, so each retry is at least that far from the last
    // attempt: 2 seconds give 2000 ms.
    env.pause(int(tables::retryPause() * 1000));
    AfficheEtat(kWaitState);
    if (env.nowMs() - since < tables::kAskAfterMs)
        return true;
    const int choice = AfficheMessage(
        QStringLiteral("!#Temps de réponse anormalement élevé : le logiciel attend"
                       "@la fin des traitements effectués ")
            + holderOf(engineText, hasText)
            + QStringLiteral("@@Pour poursuivre normalement le traitement en cours vous"
                             "@pouvez choisir d'attendre que ces traitements se terminent."
                             "@@Si vous choisissez d'interrompre le traitement en cours,"
                             "@vous perdrez les données non enregistrées."),
        QStringLiteral("Réseau"), QStringLiteral("+&Attendre;-&Interrompre"));
    if (choice == 1) {
        windowhooks::repaintActiveWindow();
        AfficheEtat(kWaitState);
        // The clock restarts after the answer, so the question returns only after another full
        // kAskAfterMs; otherwise it would come back after each pause.
        since = env.nowMs();
        return true;
    }
    AfficheMessage(QStringLiteral("!#Le traitement va être interrompu."
                                  "@@Si le problème persiste, veuillez faire sortir tous les"
                                  "@utilisateurs et détruisez le fichier ")
                       + QString::fromLatin1(taskfile::kTaskFileName) + QStringLiteral("@du répertoire ")
                       + taskContext().directory,
                   QStringLiteral("Interrompre"));
    return false;
}

// The result is 0 when done, 1 when not, or whatever onExists returns; the error is the number of
// the last attempt, 0 if it raised none. `silent` drops the failure messages, but the wait can
// still ask its question.
WriteOutcome runLockedWrite(WriteKind kind, const std::function<void()>& operation, bool silent,
                            const std::function<int()>& onExists)
{
    // Read before any wait text is shown, and given back after the loop.
    const QString savedStatus = statusCaption();
    qint64 since = lockWaitEnvironment().nowMs();
    WriteOutcome outcome;
    for (;;) {
        // Fresh at each turn, so that a conflict already waited out does not colour the attempt
        // that succeeds.
        int number = 0;
        QString text;
        std::exception_ptr failure; // whole, so that a database error keeps SQLite's words
        if (tables::lockBlockDepth() == 0)
            tables::releaseReadLocks();
        try {
            // This loop waits on itself, and asks once.
            const dao::OwnLockWait own;
            operation();
        } catch (const runtime::RuntimeError& e) {
            number = e.number();
            text = e.description();
            failure = std::current_exception();
        }
        if (tables::lockBlockDepth() == 0)
            tables::releaseReadLocks();
        // Stored before the sorting, so a result of 0 may carry a number, as 3034 does in a
        // commit. Callers must test the result first.
        outcome.error = number;

        if (isDone(number, kind)) {
            outcome.result = 0;
            break;
        }
        if (isLockConflict(number, kind)) {
            if (waitForLock(since, text, true))
                continue;
            outcome.result = 1;
            break;
        }
        // The caller decides what these two numbers mean for an append; without onExists they end
        // as an ordinary failure.
        if (kind == WriteKind::TableAppend && (number == 3010 || number == 3022) && onExists) {
            outcome.result = onExists();
            break;
        }
        outcome.result = 1;
        const QString message = specialMessage(number, kind);
        if (silent)
            break;
        if (!message.isEmpty()) {
            AfficheMessage(message, kUpdateTitle);
        } else if (failure) {
            // Rethrown so that GereErreur runs inside a handler, with the original exception as
            // the current one.
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                GereErreur(tables::applicationTitle() + tagOf(kind));
            }
        }
        break;
    }
    AfficheEtat(savedStatus);
    return outcome;
}

void SignaleDonneesMisesAJour()
{
    AfficheMessage(kUpdatedElsewhere, kUpdateTitle);
}

// Runs the statement silently with the lock waits, then throws the failure to the caller instead
// of showing it. Under RecordUpdate, 3197 is thrown at once and not retried.
void executeWaitingForLocks(dao::Database& base, const QString& sql)
{
    std::exception_ptr failure;
    const WriteOutcome outcome = runLockedWrite(
        WriteKind::RecordUpdate,
        [&] {
            try {
                base.Execute(sql);
                // Forgets the exception of an earlier attempt that met a lock.
                failure = nullptr;
            } catch (const runtime::RuntimeError&) {
                // Kept here because the outcome carries only the number, not the exception.
                failure = std::current_exception();
                throw;
            }
        },
        true);
    // An interrupted wait arrives here too, and throws the last lock conflict.
    if (outcome.result != 0 && failure)
        std::rethrow_exception(failure);
}
