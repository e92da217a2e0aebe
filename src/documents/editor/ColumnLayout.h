#pragma once

#include "documents/editor/BodyColumns.h"

#include <QString>

#include <algorithm>

#include <vector>

namespace body {

inline constexpr int kMaxDisplayedColumns = 18;
inline constexpr int kMinColumnWidth = 35;
inline constexpr int kMinDesignationWidth = 150;

// One displayed position of the grid.
struct DisplayedColumn {
    int numero = 0;
    bool skipped = false; // never a tab stop
    double percent = 0;   // of the grid width, as the layout stores it
    int width = 0;        // pixels
    int least = 0;        // pixels its widest value needs (valueWidths)
};

struct ColumnLayout {
    int numero = 0; // the setting it was read from, "Colonnage " + numero
    QString name;
    std::vector<DisplayedColumn> columns;
    // The progress column was put there for an invoice that bills progress,
    // not read from the layout (see followProgress).
    bool progressAdded = false;
};

inline int minimumWidth(int numero) { return numero == kDesignationColumn ? kMinDesignationWidth : kMinColumnWidth; }
// A column is never narrower than the values it shows.
inline int minimumWidth(const DisplayedColumn& c) { return std::max(minimumWidth(c.numero), c.least); }

// Reads "name;count; 2P0T7,2; ..."; false when the text is damaged.
bool parseLayout(const QString& text, int columnCount, ColumnLayout& layout);
// In euro calculation mode the franc and euro columns trade places.
void swapCurrencyColumns(ColumnLayout& layout);
// "name;count; 2P0T7,208388; ..." with the widths in percent of their sum
// (the grid's width once laid out) and the decimal comma; in euro
// calculation mode the franc numbers are written back.
QString formatLayout(const ColumnLayout& layout, bool calculEuro);
// A percent as the layout text keeps it: seven significant digits, ",".
QString percentText(double percent);
// A layout name that the text can hold.
QString layoutName(const QString& typed);

// Pixel widths from the percents, each above its minimum; the last
// column takes what is left, borrowing from its left neighbours.
void layoutWidths(ColumnLayout& layout, int gridWidth);

// Percents from the pixel widths, then the widths on the grid again: the
// last column takes what the others leave.
void refitWidths(ColumnLayout& layout, int gridWidth);

} // namespace body
