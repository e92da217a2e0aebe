/*
 * Measures text by adding up the raw font's glyph advances, and falls back on QFontMetricsF when
 * no raw face was kept or the text does not map to one glyph per UTF-16 unit.
 */
#include "printing/drawing/FaceMetrics.h"

namespace printing {

FaceMetrics::FaceMetrics(const QFont& font, const QPaintDevice* device)
    : font_(font), metrics_(font, device)
{
    QRawFont raw = QRawFont::fromFont(font);
    // A face the system has to make bold or slanted itself is left to the
    // painter.
    if (raw.isValid() && (raw.weight() >= QFont::DemiBold) == (font.weight() >= QFont::DemiBold)
        && (raw.style() != QFont::StyleNormal) == font.italic())
        raw_ = raw;
}

bool FaceMetrics::glyphs(const QString& text, QList<quint32>& indexes, QList<qreal>& ends) const
{
    if (!raw_.isValid())
        return false;
    indexes = raw_.glyphIndexesForString(text);
    // Callers use `ends` by character position, so the counts must agree. Glyph 0 is the font's
    // missing glyph.
    if (indexes.size() != text.size() || indexes.contains(0))
        return false;
    const QList<QPointF> advances = raw_.advancesForGlyphIndexes(indexes);
    ends.resize(advances.size());
    qreal x = 0;
    // Advances of 5, 6 and 4 give ends of 5, 11 and 15, so the last entry is the whole width.
    for (qsizetype i = 0; i < advances.size(); ++i)
        ends[i] = x += advances[i].x();
    return true;
}

qreal FaceMetrics::width(const QString& text) const
{
    QList<quint32> indexes;
    QList<qreal> ends;
    if (glyphs(text, indexes, ends))
        return ends.isEmpty() ? 0 : ends.last();
    return metrics_.horizontalAdvance(text);
}

} // namespace printing
