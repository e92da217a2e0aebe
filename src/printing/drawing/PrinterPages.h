#pragma once

#include "printing/drawing/FaceMetrics.h"
#include "printing/drawing/PrinterFaces.h"
#include "platform/print/Printer.h"
#include "printing/engine/PageDevice.h"
#include "printing/printers/PageMetrics.h"

#include <QHash>

#include <array>
#include <functional>
#include <optional>
#include <memory>

namespace printing {

// Page size and text measures of a printer, in layout units (96 a inch).
// The printer is made on first need and kept until released. Without the
// print plugin there is none: the page is then the device-less one.
class PrinterPages : public PageDevice {
public:
    using Factory = std::function<std::unique_ptr<platformprint::Printer>()>;
    explicit PrinterPages(Factory factory);
    int pageWidth() const override;
    int pageHeight() const override;
    QChar forcedOutput() const override { return forced ? forced() : QChar(); }
    int leftMargin() const override;
    int topMargin() const override;
    int textWidth(const LayoutItem& font, const QString& text) const override;
    int lineHeight(const LayoutItem& font) const override;
    bool isPrinter() const override { return true; }
    double averageCharWidth(const LayoutItem& font) const override;
    void release() override;

    // Null when no printer can be made.
    platformprint::Printer* printer() const;
    bool hasPrinter() const { return bool(printer_); }
    // Device units per layout unit.
    qreal scaleX() const;
    qreal scaleY() const;
    // Called before the printer goes.
    std::function<void()> beforeRelease;
    // The user's margins of the printer ("Marges ZUV"), in millimetres.
    std::function<std::optional<std::array<double, 4>>()> margins;
    // "I" or "R" when the printer forces an output.
    std::function<QChar()> forced;

private:
    const FaceMetrics& metrics(const LayoutItem& font) const;
    const PageMetrics& page() const;

    Factory factory_;
    mutable std::unique_ptr<platformprint::Printer> printer_;
    mutable QHash<QString, std::shared_ptr<FaceMetrics>> metrics_;
    mutable std::optional<PageMetrics> page_;
    mutable std::optional<PrinterFaces> faces_;
};

} // namespace printing
