#pragma once

#include "platform/dao/Journal.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <string>

// Another workstation: this test binary started again on the helper
// TwoWorkstationsHelperTest.Serve, taking one command a line on its input and
// answering "@@ok", "@@err N" or what the command asks.
inline constexpr const char* kHelperVariable = "DAO_HELPER_DB";

class Workstation {
public:
    explicit Workstation(const QString& path)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHelperVariable), path);
        process_.setProcessEnvironment(env);
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("--gtest_filter=TwoWorkstationsHelperTest.Serve")});
        process_.start();
        process_.waitForStarted();
    }
    ~Workstation()
    {
        send("quit");
        process_.waitForFinished(10000);
    }

    // The helper's answer to one command.
    std::string send(const std::string& command)
    {
        process_.write((command + "\n").c_str());
        process_.waitForBytesWritten();
        for (;;) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("@@"))
                    return line.mid(2).toStdString();
            }
            if (!process_.waitForReadyRead(30000))
                return "no answer";
        }
    }

private:
    QProcess process_;
};


// The journal the file is in, from its header: 1 rollback, 2 WAL.
inline int journalOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(20);
    return header.size() == 20 ? header[18] : 0;
}

// For the length of a scope, the journal chosen as the program chooses it,
// not forced by the test switch (VELMAROT_ROLLBACK_JOURNAL), here and in the
// workstations started meanwhile; and the folder's answer given back.
class UnforcedJournal {
public:
    UnforcedJournal() : forced_(qgetenv("VELMAROT_ROLLBACK_JOURNAL")) { qunsetenv("VELMAROT_ROLLBACK_JOURNAL"); }
    ~UnforcedJournal()
    {
        dao::SetNetworkFolderProbe({});
        if (!forced_.isNull())
            qputenv("VELMAROT_ROLLBACK_JOURNAL", forced_);
    }
    UnforcedJournal(const UnforcedJournal&) = delete;
    UnforcedJournal& operator=(const UnforcedJournal&) = delete;

private:
    QByteArray forced_;
};
