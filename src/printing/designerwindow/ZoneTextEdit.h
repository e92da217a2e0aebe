#pragma once

#include "printing/layouts/Layout.h"

#include <QPlainTextEdit>

class DesignerCanvas;

// The text box laid over a text zone of the canvas, in the zone's font.
// The edit ends when the box loses the focus, when the canvas is pressed
// elsewhere, or when asked; the text then goes out with line breaks as
// "\r\n".
class ZoneTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ZoneTextEdit(DesignerCanvas* canvas);

    // Opens the box over item `item`; `fresh` tells a zone just made.
    void start(int item, const printing::LayoutItem& zone, bool fresh);
    bool editing() const { return item_ >= 0; }
    // Ends a pending edit; nothing when none is open.
    void finish();

signals:
    void finished(int item, const QString& text, bool fresh);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignerCanvas* canvas_;
    int item_ = -1;
    bool fresh_ = false;
};
