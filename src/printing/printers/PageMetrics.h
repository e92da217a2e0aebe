#pragma once

#include "platform/print/PrinterPage.h"

#include <QString>

#include <array>
#include <optional>

// A printer's page in device units and in layout units (96 a inch), with
// the user's margins of the "Marges ZUV" settings.
namespace printing {

// What the printer tells of its page, in device units; a resolution of 0
// reads as the screen's.
using DeviceFigures = platformprint::PrinterPage;

// The printer's figures, their resolution made the screen's where the
// printer gave none, and what follows from them.
struct PageMetrics : DeviceFigures {
    double ratioX = 1;          // layout units per device unit
    double ratioY = 1;
    int unprintableRight = 0;
    int unprintableBottom = 0;
    int marginLeft = 0;         // device units
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    int pageWidth = 0;          // layout units
    int pageHeight = 0;
};

// Without a printer: ratios 1, a physical page of 1020 x 1728 with 960 x
// 1602 printable and 30 unprintable on each side.
PageMetrics deviceLessMetrics();
// The printer's page without margins.
PageMetrics measuredMetrics(const DeviceFigures& figures);
// Left, top, right, bottom in millimetres; none when the text does not
// hold four numbers.
std::optional<std::array<double, 4>> parseMargins(const QString& text);
// Each margin in device units less what the printer cannot print on that
// side, never below 0; the printable size and the page height follow.
void applyMargins(PageMetrics& metrics, const std::array<double, 4>& millimetres);

} // namespace printing
