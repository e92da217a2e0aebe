/*
 * Answers TextMeasure's width queries in pixels from one font's metrics, which stay on the old
 * font until setFont replaces them.
 */
#pragma once

#include "documents/editor/TextMeasure.h"

#include <QFontMetrics>

namespace body {

// Texts measured in the grid's font.
class FontMeasure : public TextMeasure {
public:
    explicit FontMeasure(const QFont& font) : metrics_(font) {}
    void setFont(const QFont& font) { metrics_ = QFontMetrics(font); }
    int width(QStringView text) const override { return metrics_.horizontalAdvance(text.toString()); }

private:
    QFontMetrics metrics_;
};

} // namespace body
