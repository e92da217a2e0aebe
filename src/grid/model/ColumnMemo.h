#pragma once

#include "grid/model/Colonne.h"

#include <vector>

namespace grid {

// A value derived from each column, kept until the column changes (its
// revision). Cells are drawn column after column, so each look-up starts
// where the last one ended: one comparison a cell, no hashing.
template <typename T>
class ColumnMemo {
public:
    // The value kept for `c`; null when none, or when `c` changed since.
    const T* find(const Colonne& c)
    {
        const size_t n = entries_.size();
        for (size_t k = 0, i = next_; k < n; ++k, ++i) {
            if (i >= n)
                i = 0;
            if (entries_[i].column != &c)
                continue;
            next_ = i + 1;
            return entries_[i].revision == c.revision() ? &entries_[i].value : nullptr;
        }
        return nullptr;
    }

    const T& store(const Colonne& c, T value)
    {
        for (Entry& e : entries_)
            if (e.column == &c) {
                e.revision = c.revision();
                e.value = std::move(value);
                return e.value;
            }
        // Columns come and go with the layouts: the memo starts over rather
        // than grow without end.
        if (entries_.size() >= kLimit)
            clear();
        entries_.push_back(Entry{&c, c.revision(), std::move(value)});
        return entries_.back().value;
    }

    void clear()
    {
        entries_.clear();
        next_ = 0;
    }

private:
    static constexpr size_t kLimit = 512;
    struct Entry {
        const Colonne* column;
        quint64 revision;
        T value;
    };
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

} // namespace grid
