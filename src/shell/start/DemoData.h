#pragma once

#include <QString>

namespace shell {

// Where the program's templates were written by the build: a "templates"
// folder beside the program or above it; empty when none holds them.
QString templatesFolder();

// Makes an empty folder a usable data directory: the shared settings, the
// templates and the reference identity file. False when the folder is not
// empty or something could not be made (what was made is removed). The
// folder stays marked unfinished until finishDemoData.
bool prepareDemoData(const QString& folder, const QString& templates);

// A demonstration folder begun by a start that stopped before its company
// was made: such a folder holds only what the program made there.
bool demoDataUnfinished(const QString& folder);
// Empties a folder demoDataUnfinished tells of, for a preparation anew.
bool restartDemoData(const QString& folder);
// Takes the mark off once the demonstration company exists.
void finishDemoData(const QString& folder);

// Creates the demonstration company in the data directory and leaves it as
// this workstation's last company; needs the workstation's number.
bool createDemoCompany();

inline constexpr auto kDemoCompanyName = "Société Démonstration";

} // namespace shell
