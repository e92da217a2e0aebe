#pragma once

#include "platform/files/WholeFile.h"

#include <QString>
#include <QStringList>
#include <optional>

// The platform's profile-string functions on ini files: sections in square
// brackets, "key=value" lines. Section and key names compare without regard
// to case; values are trimmed and lose one pair of enclosing quotes; a
// missing file reads empty. Files are read as UTF-8 when valid, else
// Windows-1252, and written as UTF-8. Paths may be Windows-style.
namespace profile {

// The value, or `defaultValue` when the section or key is missing. With a
// buffer size n > 0 the result is cut to n - 1 characters, as the platform's
// copy into a buffer of n characters.
QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue = QString(), int bufferSize = 0);

// Writes key = value, creating the file, the section and the key as needed;
// no value (nullopt) deletes the key. Other lines keep their text. Line
// breaks inside the value are written as blanks so a value never adds lines.
// False when the file could not be written (read-only, missing folder, disk
// full, unreadable file), `error` then saying why; the file is then left as
// it was.
bool writeString(const QString& path, const QString& section, const QString& key,
                 const std::optional<QString>& value, files::WriteError* error = nullptr);

// Removes a whole section. False only when the file could not be written.
bool deleteSection(const QString& path, const QString& section, files::WriteError* error = nullptr);

// Key names of a section, and section names of a file, in file order.
QStringList keys(const QString& path, const QString& section);
QStringList sections(const QString& path);

} // namespace profile
