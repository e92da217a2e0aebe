#pragma once

namespace platformprint {

// What a printer tells of its page, in device units: the resolution, the
// whole sheet and the part the printer prints on.
struct PrinterPage {
    double dpiX = 0;
    double dpiY = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int offsetLeft = 0;
    int offsetTop = 0;
};

} // namespace platformprint
