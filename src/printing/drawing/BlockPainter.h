#pragma once

#include "printing/layouts/Layout.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QStringList>

#include <functional>

namespace printing {

class DrawSurface;
class PrintEngine;
struct EmptySpace;

struct DrawingOptions {
    qreal scaleX = 1;           // device units per layout unit
    qreal scaleY = 1;
    bool barcodes = false;      // "Edition Codes barres" is not "NON"
    bool blackAndWhite = false; // fax, or the company's black-and-white printing
    bool whiteBackground = false;
    // Layout units of a text in an item's font, as the printer measures
    // it: multi-line texts then break at the same words on every output.
    std::function<int(const LayoutItem& font, const QString& text)> measure;
    // The item's font at a resolution, when not the printer's own.
    std::function<QFont(const LayoutItem& item, int dpi)> font;
};

// One block as the engine prints it.
struct BlockToDraw {
    const Layout* layout = nullptr;
    int block = 0;
    QList<int> items;
    QString positions;          // one letter per item: "X", "B", "H", "I"
    QPoint origin;              // layout units: where the block's top left goes
    int width = 0;              // the column's width
    QStringList values;         // of the items that carry one, in order
};

BlockToDraw blockToDraw(const PrintEngine& engine, int block, QPoint origin, const QStringList& values);

// Draws blocks on a surface: frames, lines, images, texts and barcodes.
class BlockPainter {
public:
    explicit BlockPainter(const DrawingOptions& options = {}) : options_(options) {}
    void setOptions(const DrawingOptions& options)
    {
        options_ = options;
        fonts_.clear();
    }
    const DrawingOptions& options() const { return options_; }
    void draw(DrawSurface& surface, const BlockToDraw& block);
    // The empty `area` (layout units) below `last`: white when asked, and
    // the vertical edges of its frames and lines that go on below it.
    void fillEmpty(DrawSurface& surface, const BlockToDraw& last, const QRect& area);
    // The same for the space the engine leaves above a bottom block.
    void fillEmpty(DrawSurface& surface, const PrintEngine& engine, const EmptySpace& space);

private:
    QRectF device(qreal left, qreal top, qreal right, qreal bottom) const;
    void drawFrame(DrawSurface& s, const LayoutItem& item, QRectF r, QChar position) const;
    void drawLine(DrawSurface& s, const LayoutItem& item, QRectF r) const;
    void drawPicture(DrawSurface& s, const QString& file, const QRectF& r);
    void drawValue(DrawSurface& s, const LayoutItem& item, const QRectF& r, const QString& value);
    void drawText(DrawSurface& s, const LayoutItem& item, const QRectF& r, QString text, qint32 colour) const;
    QFont fontOf(const LayoutItem& item, int dpi) const;
    bool drawBarcode(DrawSurface& s, const LayoutItem& item, const QRectF& r, const QString& value) const;
    const QImage& picture(const QString& file);
    // Clips to the block before drawing what reaches out of it; a clip
    // costs much on a printer page, so it is set only when needed.
    void keepInside(DrawSurface& s, const QRectF& extent) const;

    DrawingOptions options_;
    QRectF area_;
    mutable bool clipped_ = false;
    QHash<QString, QImage> pictures_;
    struct FontKey {
        QString name;
        int size = 0;
        int dpi = 0;
        int style = 0;
        bool operator==(const FontKey&) const = default;
        friend size_t qHash(const FontKey& k, size_t seed = 0) { return qHashMulti(seed, k.name, k.size, k.dpi, k.style); }
    };
    // Each face made once: every line of a list draws with the same few.
    mutable QHash<FontKey, QFont> fonts_;
};

} // namespace printing
