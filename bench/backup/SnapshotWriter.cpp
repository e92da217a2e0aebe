/*
 * Runs a second process that keeps saving rows into a database while a benchmark works on it, and
 * collects the start and end time of each save. The child reports through its standard output, one
 * line per save and a last one with the failures; the parent asks it to end by creating a file.
 * The constructor waits for the first save, and stop must run before the failure count is known.
 */
#include "SnapshotWriter.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/runtime/RuntimeError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <iostream>

namespace bench {

namespace {

// A save still held off after this long has failed.
constexpr qint64 kGiveUpMs = 30000;

// 20 ms by default, back to back; BACKUP_SNAPSHOT_PAUSE_MS sets a user's pace.
int savePauseMs()
{
    // Unset, not a number, zero or negative: all give 20.
    const int asked = qEnvironmentVariableIntValue("BACKUP_SNAPSHOT_PAUSE_MS");
    return asked > 0 ? asked : 20;
}

} // namespace

SnapshotWriter::SnapshotWriter(const QString& database, bool rollbackJournal)
    : stopFile_(QDir::tempPath() + QStringLiteral("/snapshot-writer-%1.stop").arg(QCoreApplication::applicationPid()))
{
    // A leftover file of this name would end the child before its first save.
    QFile::remove(stopFile_);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (rollbackJournal)
        env.insert(QStringLiteral("VELMAROT_ROLLBACK_JOURNAL"), QStringLiteral("1"));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--snapshot-writer"), database, stopFile_});
    // Its first save says it is at work.
    while (saves_.empty() && process_.waitForReadyRead(60000))
        readLines();
    started_ = !saves_.empty();
}

SnapshotWriter::~SnapshotWriter()
{
    stop();
}

// Wall clock, because times taken in the child are compared with times taken in the parent.
qint64 SnapshotWriter::nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void SnapshotWriter::readLines()
{
    while (process_.canReadLine()) {
        const QList<QByteArray> words = process_.readLine().trimmed().split(' ');
        if (words.value(0) == "save")
            saves_.push_back({words.value(1).toLongLong(), words.value(2).toLongLong()});
        else if (words.value(0) == "failed")
            failed_ = words.value(1).toInt();
    }
}

// Waits for a save begun after this call: with a call at 5000, one from 4990 to 5010 does not
// count. It also returns when the child ends or stays silent too long.
void SnapshotWriter::settle()
{
    const qint64 from = nowMs();
    readLines();
    while (!(!saves_.empty() && saves_.back().startMs >= from) && process_.state() == QProcess::Running
           && process_.waitForReadyRead(kGiveUpMs))
        readLines();
}

int SnapshotWriter::stop()
{
    if (process_.state() != QProcess::NotRunning) {
        QFile stop(stopFile_);
        if (stop.open(QIODevice::WriteOnly))
            stop.close();
        // Twice the limit of one save, as the child looks for the file only between saves.
        process_.waitForFinished(kGiveUpMs * 2);
        readLines();
        QFile::remove(stopFile_);
    }
    return failed_;
}

int runSnapshotWriter(const QString& database, const QString& stopFile)
{
    auto db = dao::OpenDatabase(database);
    int failed = 0;
    for (int n = 1; !QFile::exists(stopFile); ++n) {
        const qint64 start = SnapshotWriter::nowMs();
        for (;;) {
            try {
                db->BeginTrans();
                db->Execute(QStringLiteral("INSERT INTO Client VALUES ('W%1', 'Client enregistré %1', '2 rue des Lilas')").arg(n));
                db->CommitTrans();
                break;
            } catch (const runtime::RuntimeError& e) {
                // BeginTrans itself may have thrown, with nothing to roll back.
                if (db->TransactionLevel() > 0)
                    db->Rollback();
                // A lock met is waited for, as the program's locked access waits.
                if (e.number() == dao::err::CouldNotUpdateLocked && SnapshotWriter::nowMs() - start < kGiveUpMs)
                    continue;
                std::cerr << "save " << n << ": " << e.number() << std::endl;
                ++failed;
                break;
            }
        }
        // Printed for failed saves too; endl flushes, so the parent sees it at once.
        std::cout << "save " << start << ' ' << SnapshotWriter::nowMs() << std::endl;
        QThread::msleep(savePauseMs());
    }
    db->Close();
    std::cout << "failed " << failed << std::endl;
    return 0;
}

} // namespace bench
