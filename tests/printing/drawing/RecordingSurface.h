/*
 * Stands in for a printer or a screen by storing drawing calls in a list, in the order they
 * arrive, so that tests can compare places, colours and texts without rendering. Text measures are
 * fixed numbers instead of real font metrics. setFont draws nothing: it changes the current font,
 * which each later text call copies into its record.
 */
#pragma once

#include "printing/drawing/DrawSurface.h"

#include <QList>

#include <ostream>

namespace drawingtest {

// One drawing call as the surface received it.
struct Drawn {
    // Tells which of the fields below were filled: a call sets those it received and the others
    // keep their defaults.
    enum Kind { Clip, Fill, Rect, Line, Image, Text } kind = Text;
    QRectF rect;
    qreal radius = 0;
    QPen pen;
    QBrush brush;
    QColor colour;
    QLineF line;
    QString text;
    Qt::Alignment alignment;
    bool clip = false;
    QFont font;
    // The size of the source picture, whose pixels are not kept; where it is drawn is in `rect`.
    QSize imageSize;
};

// Records what is drawn; every character is 6 units wide and lines are 12
// units high, so places can be checked exactly.
class RecordingSurface : public printing::DrawSurface {
public:
    static constexpr int kCharWidth = 6;
    static constexpr int kLineHeight = 12;
    QList<Drawn> drawn;
    // The font last set, still in force for the next text.
    QFont font;

    static Drawn make(Drawn::Kind kind, const QRectF& rect = QRectF())
    {
        Drawn d;
        d.kind = kind;
        d.rect = rect;
        return d;
    }

    int resolution() const override { return 96; }
    // Clips are stored among the drawings, so a test can check which ones came before a given
    // call.
    void setClip(const QRectF& area) override { drawn.append(make(Drawn::Clip, area)); }
    void fill(const QRectF& area, const QColor& colour) override
    {
        Drawn d = make(Drawn::Fill, area);
        d.colour = colour;
        drawn << d;
    }
    void drawRect(const QRectF& rect, qreal radius, const QPen& pen, const QBrush& brush) override
    {
        Drawn d = make(Drawn::Rect, rect);
        d.radius = radius;
        d.pen = pen;
        d.brush = brush;
        drawn << d;
    }
    void drawLine(const QLineF& line, const QPen& pen) override
    {
        Drawn d = make(Drawn::Line);
        d.line = line;
        d.pen = pen;
        drawn << d;
    }
    void drawImage(const QRectF& target, const QImage& image) override
    {
        Drawn d = make(Drawn::Image, target);
        d.imageSize = image.size();
        drawn << d;
    }
    void setFont(const QFont& f) override { font = f; }
    // Counts UTF-16 units whatever the font: "abc" is 18 wide and an empty text 0.
    qreal textWidth(const QString& text) const override { return kCharWidth * text.size(); }
    qreal lineHeight() const override { return kLineHeight; }
    void drawText(const QRectF& box, Qt::Alignment alignment, const QString& text, const QColor& colour,
                  bool clip) override
    {
        Drawn d = make(Drawn::Text, box);
        d.alignment = alignment;
        d.text = text;
        d.colour = colour;
        d.clip = clip;
        d.font = font;
        drawn << d;
    }

    // Keeps the order of drawing within the kind asked for.
    QList<Drawn> of(Drawn::Kind kind) const
    {
        QList<Drawn> out;
        for (const Drawn& d : drawn)
            if (d.kind == kind)
                out << d;
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Drawn& d : of(Drawn::Text))
            out << d.text;
        return out;
    }
};

} // namespace drawingtest
