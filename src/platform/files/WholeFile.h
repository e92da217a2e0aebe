#pragma once

#include <QByteArray>
#include <QString>

// Small files rewritten whole (settings, identity files): the new content
// replaces the old one completely or not at all.
namespace files {

enum class WriteError {
    None,
    Refused,   // read-only file, or a folder that is missing or takes no file
    DiskFull,  // no space (or quota) left for the new content
    Io,        // any other failure of the disk or the network
};

// What an errno of a failed write means for the user.
WriteError writeErrorOf(int error);

// Writes the content to a new file beside the old one, syncs it and renames
// it over the old one; a folder that takes no new file but holds a writable
// file gets the content in place, its space reserved first. On any failure
// the old file is left as it was. A read-only file is refused, as the
// platform's open refuses it.
WriteError replaceWholeFile(const QString& nativePath, const QByteArray& content);

// How a small file's read went.
enum class ReadResult {
    Read,
    Missing, // no such file (or a folder of its path is missing)
    Failed,  // there, but not readable
};

// Reads a small file whole with the least calls on it (open, read to its
// end, close): over a shared folder each call is a round trip, and Qt's
// file class adds looks at the file's attributes to each opening.
ReadResult readWholeFile(const QString& nativePath, QByteArray* content);

// Whether `fileName` is the hidden file replaceWholeFile writes the new
// content into before the rename (".Ste.ini.goSQx8"): another workstation's
// write under way, never a file of its own.
bool isReplacementUnderWay(const QString& fileName);

} // namespace files
