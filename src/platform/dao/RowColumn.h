#pragma once

#include <QtGlobal>

#include <vector>

// One plain value for each row a query cursor read (its key, whether it was
// deleted here), appended a row at a time as a page is stepped: a
// std::vector's append is a few inline instructions where QVector's is a
// call for each row. Sizes and positions are signed, as the cursor's are.
namespace dao::detail {

template <class T>
class RowColumn {
public:
    qsizetype size() const { return qsizetype(values_.size()); }
    bool isEmpty() const { return values_.empty(); }
    T& operator[](qsizetype at) { return values_[std::size_t(at)]; }
    const T& operator[](qsizetype at) const { return values_[std::size_t(at)]; }
    const T& last() const { return values_.back(); }
    void append(T value) { values_.push_back(value); }
    void reserve(qsizetype count) { values_.reserve(std::size_t(count)); }
    void clear() { values_.clear(); }
    auto begin() const { return values_.cbegin(); }
    auto end() const { return values_.cend(); }

private:
    std::vector<T> values_;
};

} // namespace dao::detail
