#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// The zoom factors the preview offers for a page in a window.
namespace printing {

struct ZoomFit {
    QSizeF page;        // layout units
    QSizeF window;      // pixels the page is shown in
    bool listType = false;
};

// 1, the whole-page factor (not for list types), the factors fitting the
// width and the height when the page passes the window, ascending, with
// 0.2, 0.4, 0.6 and 0.8 wherever they fall between two neighbours.
QList<double> zoomList(const ZoomFit& fit);

// A zoom at or below the smallest entry (to 2 decimals) becomes it.
double keptInList(const QList<double>& list, double zoom);
// The entry just below and just above `zoom` (to 3 decimals).
std::optional<double> zoomBelow(const QList<double>& list, double zoom);
std::optional<double> zoomAbove(const QList<double>& list, double zoom);

// "85%".
QString zoomLabel(double zoom);

// The stored "EditVisu" text: below 0.3, above 1, missing or not a number
// gives 1.
double startingZoom(const QString& stored);

} // namespace printing
