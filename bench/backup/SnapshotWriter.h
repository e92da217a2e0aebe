#pragma once

#include <QProcess>
#include <QString>

#include <vector>

// The other workstation of the snapshot bench: this bench binary started
// again with --snapshot-writer, which saves a customer through the database
// layer every 20 ms (BACKUP_SNAPSHOT_PAUSE_MS) and tells when each save
// began and ended.
namespace bench {

struct Save {
    qint64 startMs = 0;
    qint64 endMs = 0;
};

class SnapshotWriter {
public:
    SnapshotWriter(const QString& database, bool rollbackJournal);
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    bool started() const { return started_; }
    // Reads what it told until a save begun from now on has ended.
    void settle();
    const std::vector<Save>& saves() const { return saves_; }
    void forget() { saves_.clear(); }
    // Stops it: the saves it could not make.
    int stop();

    // Milliseconds on the clock both processes read.
    static qint64 nowMs();

private:
    void readLines();

    QProcess process_;
    QString stopFile_;
    std::vector<Save> saves_;
    bool started_ = false;
    int failed_ = -1;
};

// The other workstation's own run, from main; its exit status.
int runSnapshotWriter(const QString& database, const QString& stopFile);

} // namespace bench
