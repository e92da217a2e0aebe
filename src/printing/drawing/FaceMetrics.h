#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRawFont>
#include <QString>

class QPaintDevice;

namespace printing {

// The measures of a font on a device, with its glyphs placed one by one
// when the font allows it: the printer's page measures and the drawing
// then agree on where texts break.
class FaceMetrics {
public:
    FaceMetrics(const QFont& font, const QPaintDevice* device);
    const QFont& font() const { return font_; }
    const QFontMetricsF& metrics() const { return metrics_; }
    const QRawFont& raw() const { return raw_; }
    // The glyphs of a text and the pen position after each; false when the
    // text needs shaping (a missing glyph, surrogates, a made-up face).
    bool glyphs(const QString& text, QList<quint32>& indexes, QList<qreal>& ends) const;
    qreal width(const QString& text) const;

private:
    QFont font_;
    QFontMetricsF metrics_;
    QRawFont raw_;
};

} // namespace printing
