#pragma once

#include "printing/layouts/Layout.h"

#include <QChar>
#include <QString>

// Page metrics and text measurement in layout units. Without a printer the
// engine uses the device-less defaults; the printer outputs replace them.
namespace printing {

class PageDevice {
public:
    virtual ~PageDevice() = default;
    // The printable page of a printer-less workstation: 960 x 1602.
    virtual int pageWidth() const { return 960; }
    virtual int pageHeight() const { return 1602; }
    virtual int leftMargin() const { return 0; }
    virtual int topMargin() const { return 0; }
    // A printer may force the graphic or text output; null when not.
    virtual QChar forcedOutput() const { return {}; }
    virtual void setLandscape(bool) {}
    virtual void release() {}
    // Width of a text, and height of the letter "I", in the item's font.
    virtual int textWidth(const LayoutItem& font, const QString& text) const;
    virtual int lineHeight(const LayoutItem& font) const;
    // Whether a printer stands behind these measures.
    virtual bool isPrinter() const { return false; }
    // The average character width of the item's font on the printer, in
    // layout units; 0 when the printer does not know the face.
    virtual double averageCharWidth(const LayoutItem&) const { return 0; }
};

PageDevice& defaultPageDevice();

} // namespace printing
