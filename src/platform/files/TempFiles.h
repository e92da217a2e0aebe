#pragma once

#include <QString>

#include <memory>

namespace files {

// A new empty file in `folder` (the current folder when empty), named with
// the first three characters of `prefix`, a unique hexadecimal number and
// ".tmp"; returns its native path, or an empty text when none could be made.
QString temporaryFileName(const QString& prefix, const QString& folder = QString());

// A temporary file shared by every copy of the values that show it: the
// file is removed when the last copy lets go, so that a copy kept elsewhere
// (an undo step, a print under way) never loses it, and none outlives them.
// Who removes a file is no part of what a value holds: handles compare equal.
class SharedTemporaryFile {
public:
    SharedTemporaryFile() = default;
    // Takes charge of `path`; an empty path takes charge of nothing.
    explicit SharedTemporaryFile(const QString& path);

    bool operator==(const SharedTemporaryFile&) const { return true; }

private:
    struct Owner;
    std::shared_ptr<const Owner> owner_;
};

} // namespace files
