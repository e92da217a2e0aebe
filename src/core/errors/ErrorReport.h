#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QString>

// The two halves of an error's report that a window showing its own message
// shares with the error handler, so that no reported error loses what SQLite
// said of it.
namespace errors {

// Writes the error's report into the open company's journal, under `tag`:
// number and description, the tag, memory, folder and windows, then SQLite's
// code, message and statement. Nothing when no company folder is set; never
// raises.
void journalError(const QString& tag, const runtime::RuntimeError& error);

// What the developer reads below the user's text when the program runs with
// "/DEBUG": "@@" then SQLite's code and message, and the statement, as
// message lines. Empty otherwise, or for an error that is not the database's.
QString developerWords(const runtime::RuntimeError& error);

} // namespace errors
