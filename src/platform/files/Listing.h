#pragma once

#include <QString>
#include <QStringList>

namespace files {

// Names in a folder matching a pattern with "*" and "?", without regard to
// case: listDirectory("C:\\Data\\*.ini"), listDirectory(dir + "Soc*",
// Directory). Files only unless `attributes` holds Directory (then folders
// too); hidden entries only with Hidden. Names only, sorted without regard
// to case; a missing folder lists nothing.
QStringList listDirectory(const QString& pattern, int attributes = 0);

// True when `name` matches the pattern ("*.*" matches any name).
bool matchesPattern(const QString& name, const QString& pattern);

} // namespace files
