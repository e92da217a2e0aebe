#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// Workstations played by copies of this test binary: each runs the one test
// its filter names, with its arguments in an environment variable, and
// reports on lines that start with "@@", fields separated by '|'.
// Returns each workstation's reports; one that reported nothing gets none.
inline std::vector<std::vector<QStringList>> runWorkstationProcesses(int workers, const char* variable,
                                                                     const std::function<QString(int)>& arguments,
                                                                     const QString& filter, int timeoutMs)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 1; w <= workers; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variable), arguments(w));
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        p->setProcessEnvironment(env);
        p->setProgram(QCoreApplication::applicationFilePath());
        p->setArguments({QStringLiteral("--gtest_filter=") + filter});
        p->start();
        processes.push_back(std::move(p));
    }
    std::vector<std::vector<QStringList>> reports;
    for (auto& p : processes) {
        p->waitForFinished(timeoutMs);
        std::vector<QStringList> own;
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (line.startsWith("@@"))
                own.push_back(QString::fromUtf8(line.mid(2)).split(QLatin1Char('|')));
        reports.push_back(std::move(own));
    }
    return reports;
}
