#pragma once

#include <QString>

namespace shell {

// Copies the headings file `ParamRub.Dat` of the program's templates into the
// data directory when that one lacks it or holds an older one. False when a
// needed copy failed (the data directory's file, if any, stays as it was).
bool installHeadingsFile(const QString& templates, const QString& dataDirectory);

// The same for the catalogue of preference items `Preferen.Dat`.
bool installPreferenceCatalogue(const QString& templates, const QString& dataDirectory);

// Copies the delivered file into the data directory when that one lacks it
// or holds an older one.
bool installNewerFile(const QString& templates, const QString& dataDirectory, const QString& name);

// Copies the delivered postcode database `Cedex.MDB` into the data directory
// when that one has none; a site's own postcode list is never replaced.
// False when the copy failed.
bool installPostcodeFile(const QString& templates, const QString& dataDirectory);

} // namespace shell
