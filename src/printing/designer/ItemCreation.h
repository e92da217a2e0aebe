#pragma once

#include "printing/designer/DataEntries.h"
#include "printing/designer/DesignerState.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

// New items of the canvas: text zones, formulas, lines, frames and fields
// of the data panel, the text typed in a zone, and the multi-line flag of
// the zones of an opened layout.
namespace printing::designer {

// The canvas's tools; the selection is none.
enum Tool : int {
    kToolSelection = 0,
    kToolFrame = 1,
    kToolLine = 2,
    kToolField = 200,   // a field of the data panel being placed
    kToolText = 204,
    kToolFormula = 206,
};

inline constexpr int kNewZoneWidth = 100;
inline constexpr int kNewZoneRise = 10;     // a new zone's top above the pointer
inline constexpr int kNewItemHeight = 15;
inline constexpr int kFieldMargin = 5;      // a field's width past its sample
inline constexpr int kMinZoneWidth = 10;
// A format that gives no width sizes the field for this many characters.
inline constexpr int kUnsizedFieldCharacters = 10;

inline const QString kNoRoomMessage = QStringLiteral("!#Vous ne pouvez plus ajouter d'éléments...");
inline const QString kNoRoomTitle = QStringLiteral("Erreur");

// A text's width in an item's font, in canvas units.
using TextMeasure = std::function<int(const LayoutItem& font, const QString& text)>;
// The height of the letter "I" in an item's font, in canvas units.
using LineMeasure = std::function<int(const LayoutItem& font)>;

bool hasRoomForItem(const Layout& layout);

// The rectangle with corners `a` and `b`, whichever way it was dragged
// (QRect::normalized() pulls the edges of a reversed one in by a unit).
QRect spannedRect(QPoint a, QPoint b);

// A text zone (204) or formula (206) made where the pointer clicked: its
// top `kNewZoneRise` above the pointer, `kNewZoneWidth` wide, both held
// within the canvas.
LayoutItem newTextZone(int kind, QPoint pointer, const QRect& canvas);

// A frame (normalised, no fill) or a line (from its upper end to its
// lower one) drawn from `from` to `to`; pen width 1.
LayoutItem newShape(int kind, QPoint from, QPoint to);

// What a field's width is measured on: nines for a number, "< IMAGE >"
// for a picture, else as many "a" as the format's width.
QString fieldSample(const DataEntry& entry);

// The item of a data panel's entry placed at `at`: the entry's kind,
// name, list, heading and format, the statistic flags, and the text shown
// with its statistic; 15 units high, as wide as its sample plus 5, held
// within the canvas. Numbers right-aligned, pictures centred, single line.
LayoutItem newField(const DataEntry& entry, QPoint at, const QRect& canvas, int statistic,
                    const TextMeasure& measure);

// Appends `item` after the undo snapshot, marking the layout modified; its
// number, or -1 when the layout has no free slot left (nothing changed).
int addItem(DesignerState& state, const LayoutItem& item);

enum class ZoneTextChange { None, Replaced, Deleted };

// The text left in a zone's editor: line breaks at its end dropped, an
// empty text deletes the zone and packs the others, a zone narrower than
// `kMinZoneWidth` is widened to it. Marks the layout modified on a change.
ZoneTextChange applyZoneText(DesignerState& state, int index, const QString& text);

// Text zones and heading fields at least one and a half lines high wrap
// their text; the others lose the flag.
void markMultiLine(QList<LayoutItem>& items, const LineMeasure& lineHeight);

} // namespace printing::designer
