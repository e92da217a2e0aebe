#pragma once

#include "printing/drawing/FaceMetrics.h"
#include "printing/engine/PageDevice.h"

#include <QHash>
#include <QPrinter>

#include <functional>
#include <memory>

namespace printing {

// Page size and text measures of a printer, in layout units (96 a inch).
// The printer is made on first need and kept until released.
class PrinterPages : public PageDevice {
public:
    using Factory = std::function<std::unique_ptr<QPrinter>()>;
    explicit PrinterPages(Factory factory);
    int pageWidth() const override;
    int pageHeight() const override;
    int textWidth(const LayoutItem& font, const QString& text) const override;
    int lineHeight(const LayoutItem& font) const override;
    void release() override;

    QPrinter& printer() const;
    bool hasPrinter() const { return bool(printer_); }
    // Device units per layout unit.
    qreal scaleX() const;
    qreal scaleY() const;
    // Called before the printer goes.
    std::function<void()> beforeRelease;

private:
    const FaceMetrics& metrics(const LayoutItem& font) const;

    Factory factory_;
    mutable std::unique_ptr<QPrinter> printer_;
    mutable QHash<QString, std::shared_ptr<FaceMetrics>> metrics_;
};

} // namespace printing
