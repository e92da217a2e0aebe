#pragma once

#include "platform/files/TempFiles.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

namespace printing {

// Kinds of the items of a layout; kinds above 200 carry data.
enum ItemKind : int {
    kItemImage = 0,
    kItemFrame = 1,
    kItemLine = 2,
    kItemText = 204,
    kItemHeading = 205,
    kItemFormula = 206,
    kItemObjectField = 207,
};
inline bool isDataItem(int kind) { return kind > 200; }

// Display flags of an item: alignment in the low two bits (0 left).
inline constexpr int kAlignCentre = 1;
inline constexpr int kAlignRight = 2;
inline constexpr int kAlignSingleLine = 4;
// Worked out when the layout is loaded, so never stored.
inline constexpr int kMultiLine = 16;
// Set on every item read from a stored layout.
inline constexpr int kItemRead = 64;

// Value flags of an item.
inline constexpr int kRoundedCorners = 1;
inline constexpr int kPrintEmpty = 2;
inline constexpr int kStatisticSum = 4 | 8;
inline constexpr int kStatisticCount = 16;
inline constexpr int kStatisticAverage = 32;
inline constexpr int kStatisticMinimum = 64;
inline constexpr int kStatisticMaximum = 128;
inline constexpr int kStatistics = kStatisticSum | kStatisticCount | kStatisticAverage | kStatisticMinimum | kStatisticMaximum;
// The text runs on in the block printed again below it, over the next
// pages when it must.
inline constexpr int kContinues = 256;
// Printed with the last part of a continued block.
inline constexpr int kWithLastPart = 512;

struct LayoutItem {
    int kind = kItemText;
    QRect rect;                 // left, top, right, bottom in layout units
    QString text;               // a text's words, or a heading's name
    QString fontName = QStringLiteral("Arial");
    bool italic = false;
    int fontSize = 10;          // points
    bool bold = false;
    bool underline = false;
    qint32 fill = -1;           // RGB value, -1 none
    qint32 lineColour = 0;      // of lines, frames and text
    QString format;
    QString name;               // an object field's list, or the name told to the form
    int heading = 0;
    int displayFlags = 0;
    bool selected = false;
    int lineWidth = 1;
    int valueFlags = 0;
    QString imageFile;          // an image item's picture
    files::SharedTemporaryFile picture; // the picture file, when it is a copy of ours
    int occurrence = 0;
    QString expression;         // a formula, or an object field's field
    QString barcode;            // empty: plain text
    bool currency = false;

    bool operator==(const LayoutItem&) const = default;
};

// A band of the page; an item belongs to the block holding its top.
struct LayoutBlock {
    QString name;               // as the script's "IMPRIMER" names it
    QString shortTitle;
    int top = 0;                // worked out from the heights at load
    int height = 0;
    bool atBottom = false;      // printed at the foot of the page
    bool breakBefore = false;
    bool breakAfter = false;
    bool hidden = false;
    QByteArray itemList;        // item numbers, two bytes each, high byte first
    QByteArray positions;       // one letter per listed item
    bool empty = false;         // its data items print empty once

    int bottom() const { return top + height; }
    bool operator==(const LayoutBlock&) const = default;
};

// A stored print layout ("paramétrage") of an edition type.
struct Layout {
    QString type;
    int number = 0;
    QString name;
    bool modifiable = true;
    QString script;
    int pageWidth = 0;          // at the time of saving
    bool labels = false;        // a label sheet
    int orientation = 0;
    int labelWidth = 0;
    int labelHeight = 0;
    int labelGapAcross = 0;
    int labelGapDown = 0;
    int labelsAcross = 0;
    QList<LayoutBlock> blocks;
    QList<LayoutItem> items;
    QString sortOrder;          // comma-separated fields the script requires
};

} // namespace printing
