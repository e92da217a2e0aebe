#pragma once

#include "grid/model/Colonne.h"

#include <QString>

#include <cstddef>

namespace grid {

// What a window's table of grid columns says of each column.
struct ColumnRow {
    const char* id;
    int numero;
    const char* longTitle;
    const char* shortTitle;
    int width;
    int style;
};

// `c` named, numbered, titled, sized and styled as `row` says, its field the
// letter of its number, shown in the grid.
void describeColumn(Colonne& c, const ColumnRow& row);

// The row of `rows` (each with its `column`) for `ident`, case ignored, `c`
// described as it says; none when no row is.
template <class Row, std::size_t N>
const Row* describeColumn(Colonne& c, const Row (&rows)[N], const QString& ident)
{
    for (const Row& row : rows) {
        if (ident.compare(QLatin1String(row.column.id), Qt::CaseInsensitive) == 0) {
            describeColumn(c, row.column);
            return &row;
        }
    }
    return nullptr;
}

} // namespace grid
