#pragma once

#include <QVariant>
#include <QVector>
#include <vector>

// Rows of values a query cursor let go, kept for the next rows read on this
// thread: a row taken from here comes with its values, and a text read into
// a string of its own with room enough takes no allocation. Paging a long
// list, or opening a list again, then reads into the rows of the pages left
// behind instead of asking the allocator for each row and each text.
namespace dao::detail {

class RowPool {
public:
    // A row of `columns` values, as it was let go when the pool holds one.
    static QVector<QVariant> take(qsizetype columns);
    // Kept when nothing else holds the row and the pool has room.
    static void give(QVector<QVariant>&& row);
    static qsizetype size();

    // The pool of this thread for a run of rows taken one after the other,
    // looked up once for the run: a row of the width last let go is taken
    // inline.
    class Run {
    public:
        Run() : rows_(rows()) {}
        QVector<QVariant> take(qsizetype columns)
        {
            if (rows_.empty() || rows_.back().size() != columns)
                return RowPool::take(columns);
            QVector<QVariant> row = std::move(rows_.back());
            rows_.pop_back();
            return row;
        }

    private:
        std::vector<QVector<QVariant>>& rows_;
    };

private:
    static std::vector<QVector<QVariant>>& rows();
};

} // namespace dao::detail
