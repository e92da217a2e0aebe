#pragma once

#include "grid/model/GridCanvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace grid {

// The persistent image of a grid's surface (and header surface): drawing
// goes into it, and a copy to the screen asks the widget to repaint that
// region from it.
//
// Drawing is kept as a list of calls and done when the image is read (the
// widget's paint, a copy of its pixels, a scroll, a new size): a grid
// filled again before it is painted, as when the user pages quickly through
// records, draws only what is finally shown. A call whose pixels a later
// fill covers whole is dropped unplayed.
class ImageCanvas : public GridCanvas {
public:
    ImageCanvas(QWidget* surface, QWidget* header = nullptr);

    // The images follow the widgets' sizes; their content is kept where it
    // still fits.
    void resizeToWidgets();
    const QImage& image(Target target = Target::Surface) const;
    void setResourceStrip(const QImage& strip) { strip_ = strip; }
    // Regions asked to the screen since the last reset.
    int screenCopies() const { return copies_; }
    void resetScreenCopies() { copies_ = 0; }
    // Drawing calls kept, not yet drawn into the images.
    qsizetype pendingCalls() const { return qsizetype(pending_.size()); }

    QSize size(Target target = Target::Surface) const override;
    TitleFont surfaceFont() const override;
    void fill(const QRect& rect, quint32 colour, Target target = Target::Surface) override;
    void line(const QPoint& from, const QPoint& to, quint32 colour, Target target = Target::Surface) override;
    void frame(const QRect& rect, quint32 colour, int penStyle) override;
    void text(const QRect& rect, const QString& text, int flags, quint32 colour, const TitleFont* font = nullptr,
              Target target = Target::Surface) override;
    int textWidth(const QString& text, const TitleFont& font) const override;
    void invert(const QRect& rect, quint32 colour) override;
    void picture(int index, int count, const QRect& cell) override;
    void scroll(const QRect& rect, int dy) override;
    void copyToScreen(const QRect& rect, Target target = Target::Surface) override;
    void dragGhost(const QRect& title, int x) override;
    bool keepsImage() const override { return true; }
    quint64 imageSerial() const override { return serial_; }
    // The ghost of a dragged title and where it stands; a null image when none.
    const QImage& ghost() const { return ghost_; }
    QRect ghostRect() const { return ghostRect_; }

    static QColor colour(quint32 bgr);
    static quint32 bgr(const QColor& colour);
    static QFont font(const TitleFont& title, const QFont& base);

private:
    struct Call {
        enum class Kind : quint8 { Fill, Line, Frame, Text, Invert, Picture };
        Kind kind;
        Target target;
        QRect rect;
        QPoint to{};
        quint32 colour = 0;
        // The text's flags, the frame's pen style or the picture's index.
        int flags = 0;
        int count = 0;
        QString text{};
        QFont font{};
        QImage strip{};
        // What the call may paint, at most.
        QRect bounds() const;
    };
    void record(Call&& call);
    // Plays the calls kept so far into the images.
    void drawPending() const;
    void play(const Call& call);
    // The surface's font for cell texts, the title font over it.
    QFont textFont(const TitleFont* title, Target t);

    // The image a target draws on: the surface's when there is no header.
    Target drawnOn(Target t) const;
    QImage& target(Target t);
    QWidget* widget(Target t) const;
    // The painter stays open on its image from one drawing call to the
    // next: opening one costs more than most calls. It is closed before the
    // image is read, copied or resized.
    QPainter& painter(Target t);
    void endPainting() const;

    QPointer<QWidget> surface_;
    QPointer<QWidget> header_;
    QImage image_;
    QImage headerImage_;
    QImage strip_;
    int copies_ = 0;
    quint64 serial_ = 0;
    QImage ghost_;
    QRect ghostRect_;
    QFont painterFont_;
    mutable std::vector<Call> pending_;
    // Each pending call's target and bounds, side by side with it: a fill
    // looks through these alone, not through the calls' texts and fonts.
    struct Extent {
        QRect bounds;
        Target target;
    };
    mutable std::vector<Extent> extents_;
    QFont widgetFont_[2];
    QFont cellFont_[2];
    bool cellFontSet_[2] = {false, false};
    bool titleFontSet_ = false;
    TitleFont lastTitle_;
    QFont lastTitleBase_;
    QFont lastTitleFont_;
    // Last: closed before the images go.
    mutable QPainter painter_;
};

} // namespace grid
