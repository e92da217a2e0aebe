#pragma once

#include <QVariant>
#include <QVector>
#include <deque>

// The values of the rows a query cursor holds, by position: one run of
// positions, the others empty. A row placed next to the run lengthens it;
// one placed apart starts a new run, the old one let go. Trimming costs the
// rows it drops, not the rows read, so paging a million rows stays linear.
namespace dao::detail {

class RowWindow {
public:
    // The values at `at`; empty when not held.
    const QVector<QVariant>& at(qsizetype position) const
    {
        return holds(position) ? rows_[std::size_t(position - first_)] : none_;
    }

    bool holds(qsizetype position) const
    {
        return position >= first_ && position < first_ + qsizetype(rows_.size());
    }

    qsizetype size() const { return qsizetype(rows_.size()); }

    void set(qsizetype position, QVector<QVariant> values)
    {
        if (holds(position)) {
            rows_[std::size_t(position - first_)] = std::move(values);
        } else if (values.isEmpty()) {
            // Nothing to hold outside the run.
        } else if (rows_.empty() || position == first_ + size()) {
            if (rows_.empty())
                first_ = position;
            rows_.push_back(std::move(values));
        } else if (position == first_ - 1) {
            rows_.push_front(std::move(values));
            first_ = position;
        } else {
            rows_.clear();
            first_ = position;
            rows_.push_back(std::move(values));
        }
    }

    void drop(qsizetype position)
    {
        if (holds(position))
            rows_[std::size_t(position - first_)].clear();
    }

    void dropAll()
    {
        for (auto& row : rows_)
            row.clear();
    }

    void clear()
    {
        rows_.clear();
        first_ = 0;
    }

    // Keeps the rows within `reach` of `position`.
    void keepAround(qsizetype position, qsizetype reach)
    {
        while (!rows_.empty() && first_ < position - reach) {
            rows_.pop_front();
            ++first_;
        }
        while (!rows_.empty() && first_ + size() - 1 > position + reach)
            rows_.pop_back();
    }

private:
    std::deque<QVector<QVariant>> rows_;
    qsizetype first_ = 0;
    // What at() gives for a position not held: a member, not a local
    // static, whose guard a page would test at each row.
    const QVector<QVariant> none_;
};

} // namespace dao::detail
