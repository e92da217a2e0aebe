#pragma once

#include <QString>

#include <cstddef>
#include <span>

namespace grid {

class Colonne;

// One line of a window's table of grid columns.
struct ColumnRow {
    const char* id;
    int numero;
    const char* longTitle;
    const char* shortTitle;
    int width;
    const char* format = nullptr;
    int style = 0;
};

bool isColumn(const ColumnRow& row, const QString& ident);

// The line of `rows` whose id is `ident`; none when the grid asks for a
// column the window does not have.
const ColumnRow* findColumn(std::span<const ColumnRow> rows, const QString& ident);

// `c` named, numbered, titled, sized, formatted and styled as `row` says,
// its field the letter of its number, shown in the grid; the type of entry
// and anything else are the window's.
void describeColumn(Colonne& c, const ColumnRow& row);

// The row of `rows` (each with its `column`) for `ident`, `c` described as
// it says; none when no row is.
template <class Row, std::size_t N>
const Row* describeColumn(Colonne& c, const Row (&rows)[N], const QString& ident)
{
    for (const Row& row : rows) {
        if (isColumn(row.column, ident)) {
            describeColumn(c, row.column);
            return &row;
        }
    }
    return nullptr;
}

} // namespace grid
