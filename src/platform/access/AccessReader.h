#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platformloader {
class LazyLibrary;
}

// Read-only access to the Access files of other publishers (tariff CD-ROMs,
// price libraries), on mdbtools' libmdb. Values come as the file's text of
// them; a caller converts what it needs.
namespace accessdb {

class Reader {
public:
    virtual ~Reader() = default;
    // Each row of the table in file order until `row` answers false. Throws
    // 3078 when the file has no such table.
    virtual void forEachRow(const QString& table, const std::function<bool(const QVariantMap& row)>& row) = 0;
    // The names of the file's tables, system tables included.
    virtual QStringList tables() { return {}; }
};

// What `open` throws when libmdb cannot be loaded; its text names it.
inline constexpr int kNoLibrary = 429;

// Throws 3024 when the file is missing, 3343 when it is not an Access file,
// kNoLibrary when libmdb cannot be loaded.
std::unique_ptr<Reader> open(const QString& path);

// Tests put a reader of their own in place of the file's.
using Opener = std::function<std::unique_ptr<Reader>(const QString& path)>;
void setOpener(Opener opener);
// Tests point the reading at another libmdb (an absent one); nullptr gives
// it the system's back.
void setLibraryForTests(platformloader::LazyLibrary* library);

} // namespace accessdb
