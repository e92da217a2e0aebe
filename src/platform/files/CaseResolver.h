#pragma once

#include <QString>

// The program and its data come from a file system that ignores case: a
// path written "PARAMDEF.MDB" must find "ParamDef.Mdb".
namespace files {

// The native path of the existing file or folder whatever the case of each
// of its components; from the first component that exists in no case on,
// the rest is kept as written, so a file about to be created keeps the
// spelling it was given. A path that exists as written comes back as is.
QString resolveCase(const QString& nativePath);

} // namespace files
