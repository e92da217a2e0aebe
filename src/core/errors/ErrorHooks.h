#pragma once

#include <QStringList>

#include <functional>

// What the error handler needs from layers above the core, installed by them.
namespace errors {

// Captions of the loaded windows, in loading order (the form layer).
void setLoadedCaptionsProvider(std::function<QStringList()> provider);
QStringList loadedCaptions();

// Stops a print job in progress (the print engine).
void setPrintStopper(std::function<void()> stopper);
void stopPrinting();

// Rolls back the innermost open transaction; false when none was open
// (the database layer's default workspace).
void setTransactionRollback(std::function<bool()> rollback);
bool rollbackOneTransaction();

// The program's arguments; the program's own by default.
void setCommandLine(const QStringList& arguments);
QStringList commandLine();

// The developer switch is the argument "/DEBUG" itself, in any case.
bool hasDebugSwitch(const QStringList& arguments);

} // namespace errors
