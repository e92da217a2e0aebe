#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <vector>

namespace reorg {

// The values of one column of many rows, held by kind instead of one
// QVariant each: texts, numbers and dates take a few bytes a row, and a text
// equal to the one before it is held once. `at` gives back each value as it
// was appended, of the same type; a column whose values are of several kinds
// keeps them as they came.
class ValueColumn {
public:
    void reserve(std::size_t rows);
    void append(const QVariant& value);
    QVariant at(std::size_t row) const;
    std::size_t size() const { return size_; }

private:
    enum class Kind { None, Text, Double, Int, Date, Mixed };
    static Kind kindOf(const QVariant& value);
    void becomeMixed();

    Kind kind_ = Kind::None;
    std::size_t size_ = 0;
    std::size_t reserved_ = 0;
    std::vector<bool> null_;          // by row, until the first value tells the kind
    std::vector<std::int32_t> text_;  // by row, into texts_; -1 for Null
    QVector<QString> texts_;
    std::vector<double> double_;
    std::vector<int> int_;
    std::vector<QDateTime> date_;
    std::vector<QVariant> mixed_;
};

} // namespace reorg
