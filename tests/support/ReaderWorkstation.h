#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

// Another workstation opening a database, running the statements it is
// given, and answering the first value the last one, a SELECT, reads: this
// test binary started again, on a connection of its own, in a process of
// its own, waited for; it closes the file before it ends. A binary that
// uses it expands READER_WORKSTATION_TEST() once.
inline constexpr const char* kReaderWorkstationVariable = "READER_WORKSTATION_JOB";

inline std::string readAsAnotherWorkstation(const QString& database, const QStringList& statements)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kReaderWorkstationVariable), (QStringList{database} + statements).join('\n'));
    env.remove(QStringLiteral("GTEST_SHUFFLE"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReaderWorkstationTest.Reads")});
    if (!p.waitForFinished(60000))
        return "no answer";
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("@@"))
            return line.mid(2).toStdString();
    return "no answer";
}

#define READER_WORKSTATION_TEST()                                                                 \
    TEST(ReaderWorkstationTest, Reads)                                                            \
    {                                                                                             \
        const QStringList job = qEnvironmentVariable(kReaderWorkstationVariable).split('\n');     \
        if (job.size() < 2)                                                                       \
            GTEST_SKIP() << "runs only as another workstation";                                   \
        auto db = dao::OpenDatabase(job.front());                                                 \
        for (qsizetype i = 1; i + 1 < job.size(); ++i)                                            \
            db->Execute(job[i]);                                                                  \
        auto rs = db->OpenRecordset(job.back(), dao::dbOpenSnapshot);                             \
        const QString value = rs->Eof() ? QStringLiteral("no row") : rs->Fields(0).Value().toString(); \
        rs->Close();                                                                              \
        db->Close();                                                                              \
        std::cout << "@@" << value.toStdString() << std::endl;                                    \
    }
