/*
 * Builds the zoom factors offered for a page and window, and finds the neighbours of a given zoom
 * among them. zoomList returns them in ascending order, which keptInList, zoomBelow and zoomAbove
 * depend on. Factors are compared after rounding, so tiny differences do not count as separate
 * steps.
 */
#include "printing/preview/ZoomList.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

double rounded(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

void add(QList<double>& list, double factor)
{
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    for (double z : std::as_const(list))
        if (rounded(z, 3) == rounded(factor, 3))
            return;
    list << factor;
}

} // namespace

QList<double> zoomList(const ZoomFit& fit)
{
    QList<double> list{1.0};
    const QSizeF& page = fit.page;
    const QSizeF& window = fit.window;
    if (page.width() > 0 && page.height() > 0 && window.width() > 0 && window.height() > 0) {
        // A landscape page is fitted by width, any other by height; this may give a factor above
        // 1.
        if (!fit.listType)
            add(list, page.width() > page.height() ? window.width() / page.width() : window.height() / page.height());
        if (page.width() > window.width())
            add(list, window.width() / page.width());
        if (page.height() > window.height())
            add(list, window.height() / page.height());
    }
    std::sort(list.begin(), list.end());
    // Steps go only between existing factors. A page of 800 by 1000 in a window of 900 by 450
    // gives 0.45 and 1, then 0.6 and 0.8 are put between; 0.2 and 0.4 lie below the smallest and
    // are left out.
    for (double step : {0.2, 0.4, 0.6, 0.8}) {
        for (qsizetype i = 0; i + 1 < list.size(); ++i) {
            if (list[i] < step && step < list[i + 1] && rounded(list[i], 3) != step && rounded(list[i + 1], 3) != step) {
                list.insert(i + 1, step);
                break;
            }
        }
    }
    return list;
}

double keptInList(const QList<double>& list, double zoom)
{
    if (list.isEmpty())
        return zoom;
    // With 0.45 as smallest, 0.3 and 0.454 both become 0.45, while 0.7 stays even if not listed.
    return rounded(zoom, 2) <= rounded(list.first(), 2) ? list.first() : zoom;
}

std::optional<double> zoomBelow(const QList<double>& list, double zoom)
{
    std::optional<double> found;
    for (double z : list)
        if (rounded(z, 3) < rounded(zoom, 3))
            found = z;
    return found;
}

std::optional<double> zoomAbove(const QList<double>& list, double zoom)
{
    for (double z : list)
        if (rounded(z, 3) > rounded(zoom, 3))
            return z;
    return std::nullopt;
}

QString zoomLabel(double zoom) { return QString::number(std::lround(zoom * 100)) + QLatin1Char('%'); }

double startingZoom(const QString& stored)
{
    QString text = stored.trimmed();
    // Takes a decimal comma as well: "0,75" gives 0.75. Text that is no number, or a value outside
    // 0.3 to 1 such as "1.5", starts at 1.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double z = text.toDouble(&ok);
    return ok && z >= 0.3 && z <= 1 ? z : 1.0;
}

} // namespace printing
