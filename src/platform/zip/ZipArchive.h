#pragma once

#include <QString>

#include <functional>

namespace platformloader {
class LazyLibrary;
}

// Zip archives of a whole folder, on libzip. Results keep the codes the
// program was written against (0 success, 300 write error, ...).
namespace platformzip {

enum Result : int {
    kOk = 0,
    kSomeFilesSkipped = 40,  // some files could not be extracted
    kNotFound = 100,         // no such archive
    kCorrupt = 110,          // not an archive, or a damaged one
    kDiskFull = 150,
    kCancelled = 190,
    kReadError = 290,
    kWriteError = 300,
    kCannotCreate = 310,     // the archive cannot be created there
    kNoLibrary = 320,        // libzip cannot be loaded: libraryError() says why
};

// Why one file was skipped, given to `Callbacks::warning`.
enum Warning : int {
    kFileNotFound = 0,
    kUnknownMethod = 1,
    kBadCrc = 2,
    kCannotOpen = 4,
    kBadPassword = 5,
    kFileCorrupted = 6,      // also an entry whose name would leave the folder
};

struct Callbacks {
    // Before each file (its path inside the archive, the files already done,
    // the count of files); false stops the work with kCancelled.
    std::function<bool(const QString& file, int done, int total)> file;
    std::function<void(int warning, const QString& file)> warning;
    // Which files of the folder an archive takes (path relative to the
    // folder); every file when unset.
    std::function<bool(const QString& file)> include;
};

// Writes every file under `folder` (subfolders included, paths relative to
// it) into a new archive `archive`, replacing it only once complete.
int archiveFolder(const QString& folder, const QString& archive, const Callbacks& callbacks = {});

// Extracts every file of `archive` into `folder` (created when missing).
// Entries whose name is absolute or climbs out of the folder are skipped.
int extractAll(const QString& archive, const QString& folder, const Callbacks& callbacks = {});

// True when `file` opens as a zip archive.
bool isArchive(const QString& file);

// Why libzip cannot be loaded, in French; empty when it can.
QString libraryError();

// Tests point the archive functions at another libzip (an absent one);
// nullptr gives them the system's back.
void setLibraryForTests(platformloader::LazyLibrary* library);

} // namespace platformzip
