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

// One workstation played the same way, that waits at times for the test's
// word on its standard input; its reports are read one at a time.
class InteractiveWorkstation {
public:
    InteractiveWorkstation(const char* variable, const QString& arguments, const QString& filter)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variable), arguments);
        env.remove(QStringLiteral("GTEST_SHUFFLE"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    }
    ~InteractiveWorkstation()
    {
        if (!finish())
            process_.kill();
    }
    InteractiveWorkstation(const InteractiveWorkstation&) = delete;
    InteractiveWorkstation& operator=(const InteractiveWorkstation&) = delete;

    // The next report, or "no report" when the workstation ended first.
    QString nextReport(int timeoutMs = 60000)
    {
        while (process_.state() != QProcess::NotRunning || process_.canReadLine()) {
            if (!process_.canReadLine() && !process_.waitForReadyRead(timeoutMs))
                break;
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                if (line.startsWith("@@"))
                    return QString::fromUtf8(line.mid(2));
            }
        }
        return QStringLiteral("no report");
    }
    void tell(const QByteArray& word) { process_.write(word + '\n'); }
    bool finish(int timeoutMs = 60000)
    {
        process_.closeWriteChannel();
        return process_.waitForFinished(timeoutMs);
    }

private:
    QProcess process_;
};
