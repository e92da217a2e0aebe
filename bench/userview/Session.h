#pragma once

#include <QString>

// One workstation's session, in a process of its own: the program started
// on the data folder of its command line, then the actions a user waits
// for, each timed where the program handles it. It prints the start line
// of the program (VELMAROT_START_REPORT), then one line "@@<action> <ns>"
// an action, or "@@error <why>"; returns the exit status.
namespace userview {

// The estimate of 200 lines whose body the session saves.
inline const QString kEstimate = QStringLiteral("BANC200");

int runSession();

} // namespace userview
