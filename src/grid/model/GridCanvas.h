#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace grid {

// Colours are the platform's 0x00BBGGRR numbers, as hosts and saved
// settings give them.
inline constexpr quint32 kGris = 0x808080;
inline constexpr quint32 kBlanc = 0xFFFFFF;
inline constexpr quint32 kGrisClair = 0xC0C0C0;

struct TitleFont {
    QString name;
    double size = 8;
    quint32 colour = 0;
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool operator==(const TitleFont&) const = default;
};

// The persistent image of a grid's drawing surface (and of its separate
// header surface) and its copy to the screen. Rectangles given as (left,
// top, right, bottom) exclude their right and bottom edges, as the
// platform's did; lines include both ends.
class GridCanvas {
public:
    enum class Target { Surface, Header };

    virtual ~GridCanvas() = default;

    virtual QSize size(Target target = Target::Surface) const = 0;
    // The surface's own font, its colour the surface's text colour.
    virtual TitleFont surfaceFont() const = 0;
    virtual void fill(const QRect& rect, quint32 colour, Target target = Target::Surface) = 0;
    virtual void line(const QPoint& from, const QPoint& to, quint32 colour, Target target = Target::Surface) = 0;
    // A frame of one pixel; `penStyle` 0 solid, 1 dashes, 2 dots.
    virtual void frame(const QRect& rect, quint32 colour, int penStyle) = 0;
    // One line of text in the rectangle: `flags` 2084 left, 2086 right,
    // vertically centred; the surface's font unless a title font is given.
    virtual void text(const QRect& rect, const QString& text, int flags, quint32 colour,
                      const TitleFont* font = nullptr, Target target = Target::Surface) = 0;
    virtual int textWidth(const QString& text, const TitleFont& font) const = 0;
    // Paints the colour over the rectangle by exclusive or: twice gives the
    // image back.
    virtual void invert(const QRect& rect, quint32 colour) = 0;
    // Picture `index` (from 1) of the strip of `count` square pictures, at
    // the cell's left, centred on its height.
    virtual void picture(int index, int count, const QRect& cell) = 0;
    // Moves the pixels of the rectangle by `dy` (positive: down).
    virtual void scroll(const QRect& rect, int dy) = 0;
    virtual void copyToScreen(const QRect& rect, Target target = Target::Surface) = 0;
    // The ghost of a dragged title: the title's picture from `title`, in
    // inverted colours, with its left at `x`, on the screen only; x < 0
    // takes it away.
    virtual void dragGhost(const QRect& /*title*/, int /*x*/) {}
    // A canvas that keeps what was drawn into it need not be given the same
    // frame again; its serial changes whenever it loses it (a new size).
    virtual bool keepsImage() const { return false; }
    virtual quint64 imageSerial() const { return 0; }
};

} // namespace grid
