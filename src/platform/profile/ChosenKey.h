#pragma once

#include "platform/files/WholeFile.h"

#include <QString>

#include <functional>

namespace profile {

// Reads the file and writes `value` under the key of `section` that
// `choose` picks from what the file holds, reading through the reader it is
// given, all under one lock: no other workstation writes between the read
// and the write. An empty key leaves the file alone. The key picked, or the
// empty text when none was or the file could not be written.
QString writeChosenKey(const QString& path, const QString& section, const QString& value,
                       const std::function<QString(const std::function<QString(const QString&)>&)>& choose,
                       files::WriteError* error = nullptr);

} // namespace profile
