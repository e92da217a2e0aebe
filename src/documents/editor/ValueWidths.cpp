/*
 * Raises the `least` width of right-aligned columns to fit the texts that lines paint in them.
 * Both entry points first pick those columns, then measure lines one at a time, keeping the larger
 * of the old and new need. The full measure starts again from zero over the whole store. The
 * partial one builds on the `least` values already in the layout, so what it reports depends on
 * earlier measures.
 */
#include "documents/editor/ValueWidths.h"

#include "documents/editor/LineStore.h"

#include <algorithm>

namespace body {

namespace {

// The grid draws a text 2 pixels in from each side of its cell, and the
// cell's last pixel is the rule between columns.
constexpr int kCellMargins = 2 + 2 + 1;

// The pointers aim into layout.columns, so they hold only while that vector is not resized.
// `numero` counts from 1: 3 reads columns[2], and a number outside the descriptions is skipped.
std::vector<DisplayedColumn*> figureColumns(ColumnLayout& layout, const std::vector<ColumnDescription>& columns)
{
    std::vector<DisplayedColumn*> figures;
    for (DisplayedColumn& d : layout.columns)
        if (d.numero >= 1 && d.numero <= int(columns.size()) && columns[size_t(d.numero - 1)].alignDroite)
            figures.push_back(&d);
    return figures;
}

void measureLine(const LigneDocument& ligne, const std::vector<DisplayedColumn*>& figures,
                 const std::vector<ColumnDescription>& columns, const PaintContext& context, const TextMeasure& measure)
{
    const CellValues values = ValeursCellules(ligne, context.cells);
    for (DisplayedColumn* d : figures) {
        const CellPaint p = paintCell(ligne, values, columns[size_t(d->numero - 1)], context, false, d->width);
        if (!p.text.isEmpty())
            d->least = std::max(d->least, measure.width(p.text) + kCellMargins + p.leftInset + p.rightInset);
    }
}

} // namespace

void measureValueWidths(ColumnLayout& layout, const std::vector<ColumnDescription>& columns, const LineStore& store,
                        const PaintContext& context, const TextMeasure& measure)
{
    for (DisplayedColumn& d : layout.columns)
        d.least = 0;
    const std::vector<DisplayedColumn*> figures = figureColumns(layout, columns);
    if (figures.empty())
        return;
    for (const LigneDocument& ligne : store.lines())
        measureLine(ligne, figures, columns, context, measure);
}

bool widenForLines(ColumnLayout& layout, const std::vector<ColumnDescription>& columns, const LineStore& store,
                   const std::set<int>& lignes, const PaintContext& context, const TextMeasure& measure)
{
    const std::vector<DisplayedColumn*> figures = figureColumns(layout, columns);
    for (const int n : lignes)
        if (n >= 1 && n <= store.count())
            measureLine(store.line(n), figures, columns, context, measure);
    // Looks at all the figure columns, so a column already too narrow before the call also gives
    // true.
    return std::any_of(figures.begin(), figures.end(), [](const DisplayedColumn* d) { return d->width < d->least; });
}

} // namespace body
