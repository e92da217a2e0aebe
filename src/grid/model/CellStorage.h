#pragma once

#include "grid/model/ColumnMemo.h"
#include "platform/dao/Forward.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace grid {

// Values held in memory: lines 1 to the maximum by storage slotCount 1 to the
// number of slotCount. Lines get their slotCount when first written.
class MemoryStorage {
public:
    void create(int lines, int slotCount);
    void growSlots(int slotCount);
    int slotCount() const { return slots_; }
    int lines() const { return int(rows_.size()); }
    QVariant value(int line, int slot) const;
    void setValue(int line, int slot, const QVariant& value);
    // The cells of a line (1 or more), at least `slotCount` of them, to write into.
    QVariant* cellsForWrite(int line, int slotCount);
    void clear();
    // Lines from `at` move one place down (the last held line is lost) and
    // `at` is emptied; or lines after `at` move one place up.
    void insertLine(int at);
    void removeLine(int at);
    // Lines `from` to `to` emptied; or removed, the lines below moving up.
    void clearLines(int from, int to);
    void removeLines(int from, int count);
    // The lines 1 to the list's size rebuilt from the lines listed.
    void reorder(const QList<int>& order);

private:
    QVector<QVector<QVariant>> rows_;
    int slots_ = 0;
};

// Values held in a recordset: one bookmark per line (empty for a new line
// not written yet) and the current line's values by slot.
struct RecordsetStorage {
    RecordsetStorage();
    ~RecordsetStorage();
    RecordsetStorage(const RecordsetStorage&) = delete;
    RecordsetStorage& operator=(const RecordsetStorage&) = delete;

    std::unique_ptr<dao::Recordset> recordset;
    QList<QByteArray> bookmarks;
    QVector<QVariant> cache;
    QVector<bool> loaded;
    bool lineModified = false;
    bool holdsLines = false;
    bool bookmarkFailed = false;
    // The line the cache holds; 0 when none.
    int line = 0;
    // For drawing: each field's place and type, by lower-case name, and the
    // values of the record last read whole.
    QHash<QString, int> fieldIndex;
    QVector<int> fieldTypes;
    // Each column's place in fieldIndex: kNoField when it names none,
    // kFieldMissing when the recordset has no such field.
    static constexpr int kNoField = -2;
    static constexpr int kFieldMissing = -1;
    ColumnMemo<int> fieldOf;
    QVector<QVariant> rowValues;
    int rowLine = 0;
    // While lines are drawn: the records of lines pageFirst on, read
    // together (an empty row for a record gone).
    QVector<QVector<QVariant>> pageRows;
    int pageFirst = 0;

    // Null when the line is not in the page.
    const QVector<QVariant>* pageRow(int line) const
    {
        const int i = line - pageFirst;
        return pageFirst > 0 && i >= 0 && i < pageRows.size() ? &pageRows[i] : nullptr;
    }

    void createCache(int slotCount);
    void growSlots(int slotCount);
    void clearCache();
};

} // namespace grid
