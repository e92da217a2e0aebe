#pragma once

#include <QString>

#include <functional>

// What the start-up fills for the rest of the program.
struct PrintEngineStart {
    QString destination = QStringLiteral("E");
    QString destinations;
    bool busy = false;
    QString sequenceFile; // "SeqTexte.ini" of the data directory's parent
};

namespace startup {

PrintEngineStart& printEngine();

// "/"-ended; the program folder until the start finds the real one.
QString dataDirectory();
void setDataDirectory(const QString& folder);

int companyCodeWidth();
void setCompanyCodeWidth(int width);

// Where the program lives, and where it marks itself running (tests
// point them at a temporary folder).
void setProgramFolder(const QString& folder);
QString programFolder();
// Pointing the mark elsewhere lets go of the one held, so each test's start
// is a first copy again.
void setInstanceLockPath(const QString& path);
QString instanceLockPath();
// Marks the program running for the rest of the process; false when another
// copy holds the mark. Taking it again is granted.
bool takeInstanceLock();

// Ends the program (FermeDossier's last step).
void setProgramEnd(std::function<void()> end);
void endProgram();

// Free bytes under a folder; tests replace it.
void setFreeSpaceProbe(std::function<qint64(const QString&)> probe);
qint64 freeSpace(const QString& folder);

} // namespace startup
