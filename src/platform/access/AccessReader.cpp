#include "platform/access/AccessReader.h"

#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

#include <mdbtools.h>

#include <vector>

namespace accessdb {

namespace {

Opener& opener()
{
    static Opener o;
    return o;
}

class MdbReader : public Reader {
public:
    explicit MdbReader(MdbHandle* mdb) : mdb_(mdb) {}
    ~MdbReader() override { mdb_close(mdb_); }
    MdbReader(const MdbReader&) = delete;
    MdbReader& operator=(const MdbReader&) = delete;

    void forEachRow(const QString& table, const std::function<bool(const QVariantMap& row)>& row) override
    {
        QByteArray name = table.toUtf8();
        MdbTableDef* def = mdb_read_table_by_name(mdb_, name.data(), MDB_TABLE);
        if (!def)
            throw runtime::RuntimeError(3078, QStringLiteral("Table '%1' introuvable.").arg(table));
        // The table definition is freed whatever the row callback throws.
        const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owned(def, mdb_free_tabledef);
        mdb_read_columns(def);
        mdb_rewind_table(def);
        const unsigned columns = def->num_cols;
        std::vector<std::vector<char>> values(columns, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lengths(columns, 0);
        QStringList names;
        for (unsigned i = 0; i < columns; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
            names << QString::fromUtf8(col->name);
            mdb_bind_column(def, int(i) + 1, values[i].data(), &lengths[i]);
        }
        while (mdb_fetch_row(def)) {
            QVariantMap map;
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
        if (!mdb_read_catalog(mdb_, MDB_TABLE))
            return names;
        for (unsigned i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entry->object_type == MDB_TABLE)
                names << QString::fromUtf8(entry->object_name);
        }
        return names;
    }

private:
    MdbHandle* mdb_;
};

} // namespace

std::unique_ptr<Reader> open(const QString& path)
{
    if (opener())
        return opener()(path);
    if (!QFileInfo(path).isFile())
        throw runtime::RuntimeError(3024, QStringLiteral("Fichier '%1' introuvable.").arg(path));
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb)
        throw runtime::RuntimeError(3343, QStringLiteral("Format de base de données '%1' non reconnu.").arg(path));
    return std::make_unique<MdbReader>(mdb);
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

} // namespace accessdb
