#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <optional>

// Choosing an archive library and accepting it: the same identity rule
// (this program's name, a version not above this one's) wherever a library
// is opened, each place with its own messages.
namespace printing::archives {

// The file dialog until a ".Fae" is chosen or the user gives up; the
// library may be a new file unless `mustExist`.
std::optional<QString> askLibrary(const QString& title, bool mustExist);

// Refusals told. A library without identity row gets this program's.
bool acceptedForArchiving(dao::Database& library);
// Before the archived editions window opens.
bool acceptedForRestoring(dao::Database& library);
// Another library opened from the archived editions window.
bool acceptedInWindow(dao::Database& library);

} // namespace printing::archives
