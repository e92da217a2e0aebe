#pragma once

#include "platform/dao/RowPool.h"

#include <QVariant>
#include <QVector>
#include <algorithm>
#include <vector>

// The values of the rows a query cursor holds, by position: one run of
// positions, the others empty. A row placed next to the run lengthens it;
// one placed apart starts a new run, the old one let go. Trimming costs the
// rows it drops, not the rows read, so paging a million rows stays linear.
namespace dao::detail {

class RowWindow {
public:
    RowWindow() = default;
    RowWindow(const RowWindow&) = delete;
    RowWindow& operator=(const RowWindow&) = delete;
    // The rows held go to the pool, for the next cursor's rows.
    ~RowWindow() { clear(); }

    // The values at `at`; empty when not held.
    const QVector<QVariant>& at(qsizetype position) const
    {
        // One unsigned test covers both ends of the run.
        const auto i = std::size_t(position - first_);
        return i < count_ ? slots_[head_ + i] : none_;
    }

    bool holds(qsizetype position) const { return std::size_t(position - first_) < count_; }

    qsizetype size() const { return qsizetype(count_); }

    void set(qsizetype position, QVector<QVariant> values)
    {
        // A row read next to the run first, inline: the case of every row paged.
        if (position == first_ + size() && count_ > 0 && !values.isEmpty()) {
            slots_.push_back(std::move(values));
            ++count_;
        } else {
            setApart(position, std::move(values));
        }
    }

    void reserve(qsizetype rows) { slots_.reserve(head_ + std::size_t(rows)); }

    void drop(qsizetype position)
    {
        if (holds(position))
            RowPool::give(std::move(slots_[head_ + std::size_t(position - first_)]));
    }

    void dropAll()
    {
        for (std::size_t i = head_; i < slots_.size(); ++i)
            RowPool::give(std::move(slots_[i]));
    }

    void clear()
    {
        dropAll();
        slots_.clear();
        head_ = 0;
        count_ = 0;
        first_ = 0;
    }

    // Keeps the rows within `reach` of `position`.
    void keepAround(qsizetype position, qsizetype reach) { keepAround(position, reach, reach); }

    // Keeps the rows from `behind` rows above `position` to `ahead` below it.
    void keepAround(qsizetype position, qsizetype behind, qsizetype ahead)
    {
        while (size() > 0 && first_ < position - behind) {
            RowPool::give(std::move(slots_[head_++]));
            --count_;
            ++first_;
        }
        while (size() > 0 && first_ + size() - 1 > position + ahead) {
            RowPool::give(std::move(slots_.back()));
            slots_.pop_back();
            --count_;
        }
        if (size() == 0)
            clear();
        else if (head_ > kSpareFront && head_ > count_)
            closeFront();
    }

private:
    static constexpr std::size_t kSpareFront = 64;

    // Any other place: a row written over, one before the run, or a new run.
    // Out of line, so that set() stays small enough to inline in the loop
    // that takes a page's rows.
    [[gnu::noinline]] void setApart(qsizetype position, QVector<QVariant>&& values)
    {
        if (holds(position)) {
            QVector<QVariant>& slot = slots_[head_ + std::size_t(position - first_)];
            RowPool::give(std::move(slot));
            slot = std::move(values);
        } else if (values.isEmpty()) {
            // Nothing to hold outside the run.
        } else if (count_ == 0) {
            first_ = position;
            slots_.push_back(std::move(values));
            ++count_;
        } else if (position == first_ - 1) {
            if (head_ == 0)
                openFront();
            slots_[--head_] = std::move(values);
            ++count_;
            first_ = position;
        } else {
            clear();
            first_ = position;
            slots_.push_back(std::move(values));
            count_ = 1;
        }
    }

    // Room before the run, as much as it holds: walking back costs each
    // row once, not once per row held.
    void openFront()
    {
        const std::size_t room = std::max<std::size_t>(kSpareFront, slots_.size());
        slots_.insert(slots_.begin(), room, QVector<QVariant>());
        head_ = room;
    }

    // The slots let go at the front, once they outnumber the rows held.
    void closeFront()
    {
        slots_.erase(slots_.begin(), slots_.begin() + std::ptrdiff_t(head_));
        head_ = 0;
    }

    // The rows held are slots_[head_...]; those before are empty.
    std::vector<QVector<QVariant>> slots_;
    std::size_t head_ = 0;
    // slots_.size() - head_, kept: a page looks it up several times a row,
    // and the vector's size is a division.
    std::size_t count_ = 0;
    qsizetype first_ = 0;
    // What at() gives for a position not held: a member, not a local
    // static, whose guard a page would test at each row.
    const QVector<QVariant> none_{};
};

} // namespace dao::detail
