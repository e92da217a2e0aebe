#include "platform/dao/RowPool.h"

#include "platform/dao/Sqlite.h"

#include <vector>

namespace dao::detail {

namespace {

// Some pages of rows: paging on needs only the rows the window let go just
// before, and a list opened again the rows of the one closed.
constexpr std::size_t kPooled = 512;
// A longer text (a memo, say) is let go with its row rather than held here.
constexpr qsizetype kKeptChars = 256;

// A value that holds no memory of its own: kept as it stands, where
// clearing it would be a call for each value of each row let go.
bool holdsPlain(const QVariant& value)
{
    const QtPrivate::QMetaTypeInterface* type = value.data_ptr().typeInterface();
    return type == nullptr || type == QMetaType::fromType<double>().iface() || type == QMetaType::fromType<int>().iface();
}

} // namespace

std::vector<QVector<QVariant>>& RowPool::rows()
{
    thread_local std::vector<QVector<QVariant>> pooled;
    return pooled;
}

QVector<QVariant> RowPool::take(qsizetype columns)
{
    std::vector<QVector<QVariant>>& pooled = rows();
    if (pooled.empty())
        return QVector<QVariant>(columns);
    QVector<QVariant> row = std::move(pooled.back());
    pooled.pop_back();
    if (row.size() != columns)
        row.resize(columns);
    return row;
}

void RowPool::give(QVector<QVariant>&& row)
{
    std::vector<QVector<QVariant>>& pooled = rows();
    if (row.isEmpty() || !row.isDetached() || pooled.size() >= kPooled) {
        row = QVector<QVariant>();
        return;
    }
    for (QVariant& value : row) {
        if (holdsString(value)) {
            if (static_cast<const QString*>(value.constData())->capacity() > kKeptChars)
                value = QVariant();
        } else if (!holdsPlain(value)) {
            value = QVariant();
        }
    }
    if (pooled.capacity() == 0)
        pooled.reserve(kPooled);
    pooled.push_back(std::move(row));
}

qsizetype RowPool::size()
{
    return qsizetype(rows().size());
}

} // namespace dao::detail
