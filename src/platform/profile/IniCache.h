#pragma once

#include "platform/profile/IniText.h"

#include <QString>

// Settings files are read at every turn of the program (47 reads to open a
// company), but change seldom: each file is parsed once and served from
// memory while its stamp on disk stays the same. The stamp holds the
// change time, which every write moves, so another workstation's write is
// seen at the next read; a file changed too recently for its time stamps
// to tell two writes apart is read again.
namespace profile {

// The file's lines, from memory while the file is unchanged. `readable` as
// IniText::load. The path as spelt (files::nativeSpelling): its case is
// looked up only when it names no file.
IniText cachedText(const QString& path, bool* readable = nullptr);

// After a save under the file's lock: the text written, served from memory
// once its stamp has settled (no other workstation wrote meanwhile).
void rememberText(const QString& nativePath, const IniText& text);

// After a failed save: the next read parses the file again.
void forgetText(const QString& nativePath);

} // namespace profile
