/*
 * Draws an item's text inside a box in device units, either wrapped over several lines or on a
 * single one. Line breaks and tabs are replaced first, then a leading correction marker may narrow
 * the box and force right alignment. The surface must already have the item's font, since heights
 * and widths are measured with it.
 */
#include "printing/drawing/BlockPainter.h"

#include "printing/drawing/ColourReduction.h"
#include "printing/drawing/DrawSurface.h"
#include "printing/engine/TextWrap.h"
#include "printing/engine/ValueMarkers.h"

#include <cmath>

namespace printing {

namespace {

// The two low bits hold the alignment; a value other than centre or right means left.
Qt::Alignment alignmentOf(const LayoutItem& item)
{
    switch (item.displayFlags & 3) {
    case kAlignCentre: return Qt::AlignHCenter;
    case kAlignRight: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

} // namespace

// `r` in device units.
void BlockPainter::drawText(DrawSurface& s, const LayoutItem& item, const QRectF& r, QString text, qint32 ink) const
{
    const QColor colour = ink == kNoColour ? QColor(Qt::black) : toQColor(ink);
    text.replace(QLatin1Char('\t'), QString(12, QLatin1Char(' ')));
    if (item.displayFlags & kMultiLine) {
        // Each typed line break starts a line, as the engine counted it.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    } else {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    Qt::Alignment alignment = alignmentOf(item);
    QRectF box = r;
    // The character after the marker is a count, not text: with a count of 2 and a zero 8 wide,
    // the right edge moves in by 16. The size test makes sure that it is there.
    if (text.startsWith(correctionMarker()) && text.size() > correctionMarker().size()) {
        const int digits = text.at(correctionMarker().size()).unicode();
        text = text.mid(correctionMarker().size() + 1);
        box.setRight(box.right() - digits * s.textWidth(QStringLiteral("0")));
        alignment = Qt::AlignRight;
    }
    if (item.displayFlags & kMultiLine) {
        // Both widths below add one layout unit: a box of 250 at a scale of 2.5 is wrapped at 101
        // units.
        const qreal height = s.lineHeight();
        // The width the engine cut continued texts to: edges included.
        const int width = int(std::floor(box.width() + options_.scaleX));
        // In layout units, the same whatever the surface's scale: a width
        // rounded down from device units lost a unit on the printer.
        const QStringList lines =
            options_.measure
                ? wrapText(text, int(std::lround(box.width() / options_.scaleX)) + 1,
                           [&](const QString& t) { return options_.measure(item, t); })
                : wrapText(text, width, [&](const QString& t) { return int(std::ceil(s.textWidth(t))); });
        keepInside(s, QRectF(box.left(), box.top(), box.width(), height * lines.size()));
        qreal top = box.top();
        for (const QString& line : lines) {
            s.drawText(QRectF(box.left(), top, box.width(), height), alignment, line, colour, false);
            top += height;
        }
        return;
    }
    // A typed "\r\n" has become "\r " by now, so a single space is left.
    text.remove(QLatin1Char('\r'));
    keepInside(s, box);
    // "Total:" is drawn as "Total" on the left and ":" at the right edge, which lines up the
    // colons of labels stacked in equal boxes.
    if ((item.kind == kItemText || item.kind == kItemFormula) && alignment == Qt::AlignLeft
        && text.endsWith(QLatin1Char(':'))) {
        text.chop(1);
        s.drawText(box, Qt::AlignLeft, text, colour, true);
        s.drawText(box, Qt::AlignRight, QStringLiteral(":"), colour, true);
        return;
    }
    s.drawText(box, alignment, text, colour, true);
}

} // namespace printing
