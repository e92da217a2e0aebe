/*
 * Reads the tables of Access files through libmdb, whose functions are looked up at run time.
 * open() gives the path to the installed opener if there is one; otherwise it checks the file,
 * finds the functions, opens a handle and passes it to an MdbReader, which closes it when
 * destroyed. The opener and the replacement library are shared by the whole process and must be
 * set before the open() they are meant to affect.
 */
#include "platform/access/AccessReader.h"

#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

#include "platform/loader/LazyLibrary.h"

#include <mdbtools.h>

#include <vector>

namespace accessdb {

namespace {

// Built on first use, so it is ready even for a call made during static initialisation. It starts
// empty, which sends open() to libmdb.
Opener& opener()
{
    static Opener o;
    return o;
}

// libmdb's functions, found in the library at each file opened.
#define FIND(fn) fn(VELMAROT_LAZY(lib, ::fn))
struct Mdb {
    explicit Mdb(platformloader::LazyLibrary& lib)
        : FIND(mdb_bind_column),
          FIND(mdb_close),
          FIND(mdb_fetch_row),
          FIND(mdb_free_tabledef),
          FIND(mdb_open),
          FIND(mdb_read_catalog),
          FIND(mdb_read_columns),
          FIND(mdb_read_table_by_name),
          FIND(mdb_rewind_table),
          found(lib.error().isEmpty())
    {
    }
    decltype(&::mdb_bind_column) mdb_bind_column;
    decltype(&::mdb_close) mdb_close;
    decltype(&::mdb_fetch_row) mdb_fetch_row;
    decltype(&::mdb_free_tabledef) mdb_free_tabledef;
    decltype(&::mdb_open) mdb_open;
    decltype(&::mdb_read_catalog) mdb_read_catalog;
    decltype(&::mdb_read_columns) mdb_read_columns;
    decltype(&::mdb_read_table_by_name) mdb_read_table_by_name;
    decltype(&::mdb_rewind_table) mdb_rewind_table;
    // Kept after the function pointers because members are initialised in declaration order:
    // error() must be read once the lookups have been made.
    bool found;
};
#undef FIND

platformloader::LazyLibrary* mdbReplacement = nullptr;

platformloader::LazyLibrary& mdbLibrary()
{
    static auto installed = platformloader::LazyLibrary::system(LIBMDB_SONAME);
    // Tested at each call, so a replacement set or removed later counts from the next open().
    return mdbReplacement ? *mdbReplacement : installed;
}

class MdbReader : public Reader {
public:
    MdbReader(const Mdb& functions, MdbHandle* mdb) : lib_(functions), mdb_(mdb) {}
    ~MdbReader() override { lib_.mdb_close(mdb_); }
    // A copy would close the same handle a second time.
    MdbReader(const MdbReader&) = delete;
    MdbReader& operator=(const MdbReader&) = delete;

    void forEachRow(const QString& table, const std::function<bool(const QVariantMap& row)>& row) override
    {
        // libmdb takes a non-const char*, hence a local buffer that can be modified.
        QByteArray name = table.toUtf8();
        MdbTableDef* def = lib_.mdb_read_table_by_name(mdb_, name.data(), MDB_TABLE);
        if (!def)
            throw runtime::RuntimeError(3078, QStringLiteral("Table '%1' introuvable.").arg(table));
        // The table definition is freed whatever the row callback throws.
        const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owned(def, lib_.mdb_free_tabledef);
        lib_.mdb_read_columns(def);
        lib_.mdb_rewind_table(def);
        const unsigned columns = def->num_cols;
        // libmdb writes each fetched row into these buffers and lengths at the addresses bound
        // below, so neither vector may be resized before the last fetch.
        std::vector<std::vector<char>> values(columns, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lengths(columns, 0);
        QStringList names;
        for (unsigned i = 0; i < columns; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
            names << QString::fromUtf8(col->name);
            // Bound columns are numbered from 1, while the array of columns starts at 0.
            lib_.mdb_bind_column(def, int(i) + 1, values[i].data(), &lengths[i]);
        }
        while (lib_.mdb_fetch_row(def)) {
            QVariantMap map;
            // A length of 0 becomes a null QVariant, not an empty string. Other values are passed
            // as text, whatever the column's type.
            for (unsigned i = 0; i < columns; ++i)
                map.insert(names[int(i)], lengths[i] > 0 ? QVariant(QString::fromUtf8(values[i].data(), lengths[i]))
                                                         : QVariant());
            if (!row(map))
                break;
        }
    }

    QStringList tables() override
    {
        QStringList names;
        // An unreadable catalog gives an empty list, where forEachRow throws for a table it cannot
        // find.
        if (!lib_.mdb_read_catalog(mdb_, MDB_TABLE))
            return names;
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type == MDB_TABLE)
                names << QString::fromUtf8(entry->object_name);
        }
        return names;
    }

private:
    // Held by value, since the Mdb built in open() is a local that ends with that call.
    Mdb lib_;
    MdbHandle* mdb_;
};

} // namespace

std::unique_ptr<Reader> open(const QString& path)
{
    // Comes before the file check, so an installed opener also receives paths that do not exist on
    // disk.
    if (opener())
        return opener()(path);
    if (!QFileInfo(path).isFile())
        throw runtime::RuntimeError(3024, QStringLiteral("Fichier '%1' introuvable.").arg(path));
    const Mdb functions(mdbLibrary());
    // Must precede the first call through these pointers.
    if (!functions.found)
        throw runtime::RuntimeError(kNoLibrary, mdbLibrary().error());
    MdbHandle* mdb = functions.mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        throw runtime::RuntimeError(3343, QStringLiteral("Format de base de données '%1' non reconnu.").arg(path));
    return std::make_unique<MdbReader>(functions, mdb);
}

void setOpener(Opener o)
{
    // An empty Opener brings back reading through libmdb.
    opener() = std::move(o);
}

void setLibraryForTests(platformloader::LazyLibrary* library)
{
    // Only the pointer is kept, so the library must outlive its use here; null returns to the
    // installed one.
    mdbReplacement = library;
}

} // namespace accessdb
