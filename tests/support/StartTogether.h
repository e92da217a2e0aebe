#pragma once

#include <QProcess>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

// Workstations played by processes that must meet: each says it is ready
// once set up and waits; when all are, all are told to go at once.

// In the workstation's process.
inline void readyThenWaitForGo()
{
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
}

// In the test that started them.
inline void releaseTogether(std::vector<std::unique_ptr<QProcess>>& processes)
{
    for (auto& p : processes) {
        bool ready = false;
        while (!ready) {
            while (!ready && p->canReadLine())
                ready = p->readLine().trimmed() == "ready";
            if (!ready && !p->waitForReadyRead(60000))
                break;
        }
    }
    // Written through at once: QProcess would send each one only when that
    // process is waited for.
    for (auto& p : processes)
        p->write("go\n");
    for (auto& p : processes)
        p->waitForBytesWritten(60000);
    for (auto& p : processes)
        p->closeWriteChannel();
}
