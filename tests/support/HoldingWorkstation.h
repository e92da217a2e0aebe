#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "support/StartTogether.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

// Another workstation that opens a database and keeps it open while the
// test does what it must not do behind its back; told to go on, it runs the
// statements it was given, closes the file and ends. This test binary
// started again, in a process of its own. A binary that uses it expands
// HOLDING_WORKSTATION_TEST() once.
inline constexpr const char* kHoldingWorkstationVariable = "HOLDING_WORKSTATION_JOB";

class HoldingWorkstation {
public:
    HoldingWorkstation(const QString& database, const QStringList& statements)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHoldingWorkstationVariable), (QStringList{database} + statements).join('\n'));
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=HoldingWorkstationTest.Holds")});
    }
    ~HoldingWorkstation()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    HoldingWorkstation(const HoldingWorkstation&) = delete;
    HoldingWorkstation& operator=(const HoldingWorkstation&) = delete;

    // Whether it has the file open.
    bool holds()
    {
        for (;;) {
            while (process_.canReadLine())
                if (process_.readLine().trimmed() == "ready")
                    return true;
            if (!process_.waitForReadyRead(60000))
                return false;
        }
    }
    // Runs the statements and closes: "written", or what went wrong.
    std::string goOn()
    {
        process_.write("go\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(60000))
            return "no answer";
        for (const QByteArray& line : process_.readAllStandardOutput().split('\n'))
            if (line.startsWith("@@"))
                return line.mid(2).toStdString();
        return "no answer";
    }

private:
    QProcess process_;
};

#define HOLDING_WORKSTATION_TEST()                                                                \
    TEST(HoldingWorkstationTest, Holds)                                                           \
    {                                                                                             \
        const QStringList job = qEnvironmentVariable(kHoldingWorkstationVariable).split('\n');    \
        if (job.size() < 2)                                                                       \
            GTEST_SKIP() << "runs only as another workstation";                                   \
        auto db = dao::OpenDatabase(job.front());                                                 \
        readyThenWaitForGo();                                                                     \
        for (qsizetype i = 1; i < job.size(); ++i)                                                \
            db->Execute(job[i]);                                                                  \
        db->Close();                                                                              \
        std::cout << "@@written" << std::endl;                                                    \
    }
