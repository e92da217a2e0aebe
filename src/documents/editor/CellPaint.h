#pragma once

#include "documents/editor/BodyColumns.h"
#include "documents/editor/BodySettings.h"
#include "documents/editor/CellValues.h"

#include <QString>

namespace body {

inline constexpr qint64 kRed = 255;
inline constexpr int kComponentIndent = 13;
inline constexpr int kSubComponentIndent = 23;

// What the grid's settings and the document give every cell.
struct PaintContext {
    const BodySettings* settings = nullptr;
    CellContext cells;
    int quantityDecimals = 2;
    int displayMode = 1;
    bool readOnly = false;
};

enum class CellFill { None, Section, Selection };
enum class TextStyle { Normal, NotPrinted, NotIncluded };
enum class Connector { None, Tree, TreeContinued, VerticalRule };
enum class PageRule { None, Solid, Dotted };

// How one cell of one line is drawn, decided without a painter.
struct CellPaint {
    CellFill fill = CellFill::None;
    int fillIndent = 0;  // pixels the section fill starts right of the cell
    qint64 textColour = 0;
    qint64 ruleColour = 0;
    PageRule pageRule = PageRule::None;
    bool subtotalRule = false;
    TextStyle style = TextStyle::Normal;
    QString text;
    bool alignRight = false;
    int leftInset = 0;
    int rightInset = 0;  // the quantity column's decimal alignment
    Connector connector = Connector::None;
    bool lineBreakSymbol = false;
};

// The text of a value in a column: the display format, the quantity
// decimals for column 14, nothing for a blank.
QString cellText(const QVariant& value, const ColumnDescription& column, int quantityDecimals);

// `firstDisplayed` marks the first displayed column (where sections step
// in by level), `columnWidth` its width; `pageStart` a computed page start
// on this line, `paginationConfirmed` whether it is confirmed.
CellPaint paintCell(const LigneDocument& ligne, const CellValues& valeurs, const ColumnDescription& column,
                    const PaintContext& contexte, bool firstDisplayed, int columnWidth, bool pageStart = false,
                    bool paginationConfirmed = false);

} // namespace body
