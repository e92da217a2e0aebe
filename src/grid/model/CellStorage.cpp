/*
 * Holds the values behind a grid, in memory or beside a recordset. MemoryStorage keeps one row per
 * line, counted from 1 by callers and from 0 inside; a row stays empty until written, and reading
 * past its end gives an invalid QVariant. Inserting or removing lines leaves the number of rows
 * unchanged. For RecordsetStorage, the cache and its loaded flags are sized and emptied together.
 */
#include "grid/model/CellStorage.h"

#include "platform/dao/Recordset.h"

#include <algorithm>

namespace grid {

void MemoryStorage::create(int lines, int slotCount)
{
    rows_ = QVector<QVector<QVariant>>(qMax(0, lines));
    slots_ = qMax(0, slotCount);
}

void MemoryStorage::growSlots(int slotCount)
{
    slots_ = qMax(slots_, slotCount);
}

QVariant MemoryStorage::value(int line, int slot) const
{
    if (line < 1 || line > rows_.size() || slot < 1)
        return {};
    const QVector<QVariant>& row = rows_[line - 1];
    return slot <= row.size() ? row[slot - 1] : QVariant();
}

void MemoryStorage::setValue(int line, int slot, const QVariant& value)
{
    if (line < 1 || slot < 1)
        return;
    if (line > rows_.size())
        rows_.resize(line);
    QVector<QVariant>& row = rows_[line - 1];
    // With slots_ at 5, writing slot 2 of an empty row makes 5 cells at once; slot 7 makes 7.
    if (slot > row.size())
        row.resize(qMax(slot, slots_));
    row[slot - 1] = value;
}

// The pointer is good only until the row is resized or cleared, or lines move.
QVariant* MemoryStorage::cellsForWrite(int line, int slotCount)
{
    if (line > rows_.size())
        rows_.resize(line);
    QVector<QVariant>& row = rows_[line - 1];
    if (slotCount > row.size())
        row.resize(qMax(slotCount, slots_));
    return row.data();
}

void MemoryStorage::clear()
{
    for (QVector<QVariant>& row : rows_)
        row.clear();
}

void MemoryStorage::insertLine(int at)
{
    if (at < 1 || at > rows_.size())
        return;
    rows_.insert(at - 1, QVector<QVariant>());
    rows_.removeLast();
}

void MemoryStorage::removeLine(int at)
{
    if (at < 1 || at > rows_.size())
        return;
    rows_.remove(at - 1);
    rows_.append(QVector<QVariant>());
}

void MemoryStorage::clearLines(int from, int to)
{
    for (int line = std::max(1, from); line <= to && line <= rows_.size(); ++line)
        rows_[line - 1].clear();
}

void MemoryStorage::removeLines(int from, int count)
{
    if (from < 1 || from > rows_.size() || count <= 0)
        return;
    const int n = std::min<int>(count, int(rows_.size()) - from + 1);
    rows_.remove(from - 1, n);
    rows_.resize(rows_.size() + n);
}

void MemoryStorage::reorder(const QList<int>& order)
{
    // Built apart, since a row may be needed after its own place has been overwritten.
    QVector<QVector<QVariant>> rebuilt;
    rebuilt.reserve(order.size());
    for (const int line : order)
        rebuilt.append(line >= 1 && line <= rows_.size() ? rows_[line - 1] : QVector<QVariant>());
    for (qsizetype i = 0; i < rebuilt.size() && i < rows_.size(); ++i)
        rows_[i] = rebuilt[i];
}

// Defined here, where Recordset.h gives the full type the unique_ptr needs to destroy its
// recordset.
RecordsetStorage::RecordsetStorage() = default;
RecordsetStorage::~RecordsetStorage() = default;

void RecordsetStorage::createCache(int slotCount)
{
    cache = QVector<QVariant>(slotCount);
    loaded = QVector<bool>(slotCount, false);
}

void RecordsetStorage::growSlots(int slotCount)
{
    if (slotCount > cache.size()) {
        cache.resize(slotCount);
        loaded.resize(slotCount);
    }
}

void RecordsetStorage::clearCache()
{
    cache.fill(QVariant());
    loaded.fill(false);
    line = 0;
}

} // namespace grid
