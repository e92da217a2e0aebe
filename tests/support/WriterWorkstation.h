#pragma once

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>

// Another workstation writing in a company database while a test holds a
// window open on it: this test binary started again, running the SQL it is
// given on a connection of its own, in a process of its own, waited for.
// A binary that uses it expands WRITER_WORKSTATION_TEST() once.
inline constexpr const char* kWriterWorkstationVariable = "WRITER_WORKSTATION_JOB";

inline bool writeAsAnotherWorkstation(const QString& database, const QStringList& statements)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kWriterWorkstationVariable), (QStringList{database} + statements).join('\n'));
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WriterWorkstationTest.Writes")});
    return p.waitForFinished(60000) && p.readAllStandardOutput().contains("@@written");
}

#define WRITER_WORKSTATION_TEST()                                                                 \
    TEST(WriterWorkstationTest, Writes)                                                           \
    {                                                                                             \
        const QStringList job = qEnvironmentVariable(kWriterWorkstationVariable).split('\n');     \
        if (job.size() < 2)                                                                       \
            GTEST_SKIP() << "runs only as another workstation";                                   \
        auto db = OuvreBase({job.front()});                                                       \
        for (qsizetype i = 1; i < job.size(); ++i)                                                \
            db->Execute(job[i]);                                                                  \
        FermeBase(db);                                                                            \
        std::cout << "@@written" << std::endl;                                                    \
    }
