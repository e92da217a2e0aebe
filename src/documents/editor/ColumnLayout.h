#pragma once

#include <QString>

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
};

struct ColumnLayout {
    QString name;
    std::vector<DisplayedColumn> columns;
};

// Reads "name;count; 2P0T7,2; ..."; false when the text is damaged.
bool parseLayout(const QString& text, int columnCount, ColumnLayout& layout);
// In euro calculation mode the franc and euro columns trade places.
void swapCurrencyColumns(ColumnLayout& layout);
// Pixel widths from the percents, each above its minimum; the last
// column takes what is left, borrowing from its left neighbours.
void layoutWidths(ColumnLayout& layout, int gridWidth);

// The workstation's default layout of a document kind; a missing or
// damaged one says so and falls back on the standard layout.
ColumnLayout readDefaultLayout(bool devis, bool calculEuro, int columnCount);

} // namespace body
