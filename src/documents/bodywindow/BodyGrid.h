#pragma once

#include "documents/editor/CellPaint.h"
#include "documents/editor/GridScreen.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>
#include <set>

namespace body {
class BodyDocument;
}

// The surface the body grid is drawn on: its image holds every row, a move
// shifts the image and paints only the rows that changed, then copies them
// to the screen.
class BodyGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeaderWidth = 14;

    explicit BodyGrid(QWidget* parent = nullptr);

    void setSources(body::BodyDocument* document, body::GridScreen* screen);
    void setRowHeight(int h) { rowHeight_ = std::max(h, 8); }
    int rowHeight() const { return rowHeight_; }
    // Rows that fit the surface.
    int rowsThatFit() const;
    void setReadOnly(bool on) { readOnly_ = on; }
    // The window is not the active one: its edit control is away, the
    // grid marks the current cell itself.
    void setInactive(bool on)
    {
        inactive_ = on;
        update();
    }
    // Computed page starts (by NumBuf) and whether they are confirmed.
    void setPageStarts(std::set<qint32> starts, bool confirmed);

    // Paints what the change asks and shows it.
    void apply(const body::ScreenChange& change);
    void repaintAll();
    // Shifts the drawn rows (positive: up) and clears what they left.
    void DefileZone(int rows);
    // Puts rows of the image on screen.
    void CopieImage(int firstRow, int lastRow);
    void paintRows(int firstRow, int lastRow);

    const QImage& image() const { return image_; }
    // Rows painted since the grid was made.
    int rowsPainted() const { return rowsPainted_; }
    QRect cellRect(int row, int position) const;
    int rowAt(int y) const;
    // -1 over the row header, the displayed position otherwise (-2 past the last).
    int positionAt(int x) const;
    int columnLeft(int position) const;

    QColor colour(qint64 value) const;
    // What every cell of a row is painted with.
    body::PaintContext paintContext() const;
    // The widest of the cell fonts a text is painted in.
    int textWidth(const QString& text) const;

    std::function<void(QMouseEvent*)> onMousePress;
    std::function<void(QWheelEvent*)> onWheel;
    std::function<void()> onResize;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void paintRow(QPainter& p, int row);
    void paintCellAt(QPainter& p, const QRect& r, const body::CellPaint& c);
    void paintConnector(QPainter& p, const QRect& r, body::Connector connector, const QColor& colour);
    void ensureImage();

    body::BodyDocument* document_ = nullptr;
    body::GridScreen* screen_ = nullptr;
    QImage image_;
    int rowHeight_ = 18;
    bool readOnly_ = false;
    bool inactive_ = false;
    std::set<qint32> pageStarts_;
    bool paginationConfirmed_ = false;
    std::array<QFont, 3> fonts_;
    int rowsPainted_ = 0;
};
