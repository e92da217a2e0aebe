#pragma once

#include <QString>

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
    const char* format;
};

// The line of `rows` whose id is `ident`; none when the grid asks for a
// column the window does not have.
const ColumnRow* findColumn(std::span<const ColumnRow> rows, const QString& ident);

// The identity, titles, width, format and field ("a" for column 1) of
// `row`; the type of entry, the style and the place are the window's.
void describeColumn(Colonne& c, const ColumnRow& row);

} // namespace grid
