#pragma once

#include "platform/dao/Forward.h"

#include <QString>

#include <functional>

namespace tables {

// The writes of `body` in one locked transaction: true once committed. An
// engine error is reported under `errorCaption`; any other exception leaves
// for the caller; either way nothing is written.
bool writeLocked(dao::Database& db, const QString& errorCaption, const std::function<void()>& body);

} // namespace tables
