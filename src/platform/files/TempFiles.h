#pragma once

#include <QString>

namespace files {

// A new empty file in `folder` (the current folder when empty), named with
// the first three characters of `prefix`, a unique hexadecimal number and
// ".tmp"; returns its native path, or an empty text when none could be made.
QString temporaryFileName(const QString& prefix, const QString& folder = QString());

} // namespace files
