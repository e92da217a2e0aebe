#pragma once

#include <QString>

namespace printing {
class PageDevice;
}

// What the designer takes from its surroundings when it starts: the
// printer's page, the hint of the status bar, the pictures it accepts.
namespace printing::designer {

inline const QString kPartialMoveHint = QStringLiteral("Esp : modes déplacement partiel");
inline const QString kImageFilter = QStringLiteral(
    "*.cmp;*.jpg;*.jff;*.jtf;*.bmp;*.tif;*.gif;*.tga;*.pcx;*.ico;*.cur;*.cal;*.mac;*.img;*.msp;*.wpg;*.ras;*.pct;"
    "*.pcd;*.eps;*.wmf;*.png");
// Beyond this many canvas units apart, a layout no longer fits the printer.
inline constexpr int kPageWidthTolerance = 100;

// The page of the printer the graphic output prints on, which measures
// texts in canvas units; the engine's own page without one.
PageDevice& printerPageDevice();
int printerPageWidth();
// The printer the width was read from is let go when the designer closes.
void releasePrinterPage();

// Whether opening a layout saved for another page width is told.
bool pageWidthWarns(int printerWidth, int layoutWidth);
QString pageWidthWarning();
inline const QString kPageWidthTitle = QStringLiteral("Format du paramétrage");

} // namespace printing::designer
