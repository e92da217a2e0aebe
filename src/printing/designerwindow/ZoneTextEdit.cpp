/*
 * Edits the text of a zone in place on the canvas. start fills and shows the box, and finish hides
 * it and sends the text out through the finished signal. item_ is -1 while no edit is open, which
 * lets finish be called from several places without ending an edit twice.
 */
#include "printing/designerwindow/ZoneTextEdit.h"

#include "printing/designer/ItemCreation.h"
#include "printing/designerwindow/DesignerCanvas.h"
#include "printing/drawing/ItemFont.h"

#include <QEvent>

#include <algorithm>

namespace {
// Canvas units are pixels of a 96 dpi screen.
constexpr int kCanvasDpi = 96;
} // namespace

ZoneTextEdit::ZoneTextEdit(DesignerCanvas* canvas) : QPlainTextEdit(canvas), canvas_(canvas)
{
    setObjectName(QStringLiteral("txtZone"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    hide();
    canvas_->installEventFilter(this);
}

void ZoneTextEdit::start(int item, const printing::LayoutItem& zone, bool fresh)
{
    // An edit still open goes out first, while item_ and the text still belong to the old zone.
    finish();
    item_ = item;
    fresh_ = fresh;
    setFont(printing::itemFont(zone, kCanvasDpi));
    setPlainText(QString(zone.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QRect r = zone.rect.normalized();
    const int width = std::max(r.width(), printing::designer::kMinZoneWidth);
    // At least one line high, so that a flat zone can still be typed in. The metrics are those of
    // the zone's font, which is why setFont comes earlier.
    const int height = std::max(r.height(), fontMetrics().height());
    setGeometry(QRect(canvas_->fromLayout(r.topLeft()), QSize(width, height)));
    moveCursor(QTextCursor::End);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void ZoneTextEdit::finish()
{
    if (item_ < 0)
        return;
    const int item = item_;
    const bool fresh = fresh_;
    // Hiding moves the focus away, which must not end the edit twice.
    item_ = -1;
    const QString text = toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    hide();
    // Emitted last, with copies taken before the reset, so a slot may call start for another zone.
    emit finished(item, text, fresh);
}

void ZoneTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A menu over the box, or another window, leaves the edit open.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        finish();
}

bool ZoneTextEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The press is not consumed: the edit ends first, then the canvas handles the press as usual.
    if (watched == canvas_ && event->type() == QEvent::MouseButtonPress)
        finish();
    return QPlainTextEdit::eventFilter(watched, event);
}
